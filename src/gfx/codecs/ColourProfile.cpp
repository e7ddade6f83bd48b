#include "gfx/codecs/ColourProfile.h"
#include "base/UniqueHandle.h"

#ifdef IX_HAVE_LCMS2
#include <lcms2.h>

#include <cmath>
#include <memory>
#endif

namespace ix::gfx::codecs {

#ifdef IX_HAVE_LCMS2

namespace {

// A context of our own, so that LittleCMS reports a damaged profile to nobody instead of
// through its process-wide handler.
void IgnoreErrors(cmsContext, cmsUInt32Number, const char*) {}

// A matrix-and-curves profile maps RGB to XYZ by its three colorants; when they do not
// span the space (a zeroed or garbage matrix, which LittleCMS opens all the same) every
// colour collapses onto a plane or a corner, so the profile is damaged, not a colour
// space. Profiles of tables are taken as they are.
bool HasDegenerateMatrix(cmsHPROFILE profile)
{
    if (!cmsIsMatrixShaper(profile)) return false;
    const cmsTagSignature tags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    double m[3][3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[i]));
        if (xyz == nullptr) return true;
        m[i][0] = xyz->X;
        m[i][1] = xyz->Y;
        m[i][2] = xyz->Z;
    }
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Real colorants (each of them under 2 in every coordinate) span a volume of about
    // 0.1 to 0.3; a thousandth of that is no colour space any more.
    return !(std::fabs(determinant) > 1e-4);
}

} // namespace

bool ConvertsColourProfiles() { return true; }

bool ConvertToSrgb(Picture& picture, ByteView profile)
{
    if (profile.empty() || picture.IsEmpty() || picture.Format() != PixelFormat::Bgr24) return false;
    const base::UniqueHandle<_cmsContext_struct, cmsDeleteContext> context(cmsCreateContext(nullptr, nullptr));
    if (!context) return false;
    cmsSetLogErrorHandlerTHR(context.get(), IgnoreErrors);
    const base::UniqueHandle<void, cmsCloseProfile> source(
        cmsOpenProfileFromMemTHR(context.get(), profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData || HasDegenerateMatrix(source.get())) return false;
    const base::UniqueHandle<void, cmsCloseProfile> srgb(cmsCreate_sRGBProfileTHR(context.get()));
    if (!srgb) return false;
    const base::UniqueHandle<void, cmsDeleteTransform> transform(
        cmsCreateTransformTHR(context.get(), source.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0));
    if (!transform) return false;
    for (int y = 0; y < picture.Height(); ++y)
        cmsDoTransform(transform.get(), picture.Row(y), picture.Row(y), static_cast<cmsUInt32Number>(picture.Width()));
    return true;
}

#else

bool ConvertsColourProfiles() { return false; }

bool ConvertToSrgb(Picture&, ByteView) { return false; }

#endif

} // namespace ix::gfx::codecs
