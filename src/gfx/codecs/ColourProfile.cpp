#include "gfx/codecs/ColourProfile.h"
#include "base/UniqueHandle.h"

#ifdef IX_HAVE_LCMS2
#include <lcms2.h>

#include <memory>
#endif

namespace ix::gfx::codecs {

#ifdef IX_HAVE_LCMS2

namespace {

// A context of our own, so that LittleCMS reports a damaged profile to nobody instead of
// through its process-wide handler.
void IgnoreErrors(cmsContext, cmsUInt32Number, const char*) {}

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
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData) return false;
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
