// ColourProfile: pictures brought to sRGB from the ICC profile their file embeds.
//
// The canvas, its blends and every save are sRGB, so a photo whose file says its colours
// are Display P3 or Adobe RGB is converted once, at load, as a colour-managed viewer
// shows it (perceptual intent, LittleCMS on Linux). A picture without a profile is left
// alone, and so is one whose profile is damaged (a degenerate colorant matrix included),
// is not an RGB profile, or cannot be
// converted: the profile comes from the file and is never trusted to work. The alpha
// plane is not touched; 1-bit pictures have no colours to convert.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

// Whether this build converts at all (it does when LittleCMS was found).
bool ConvertsColourProfiles();

// Converts the picture's colours from `profile` (the bytes of an ICC profile) to sRGB.
// True when it did; false, with the picture unchanged, for anything else.
bool ConvertToSrgb(Picture& picture, ByteView profile);

} // namespace ix::gfx::codecs
