// VideoSignature: what the platform video readers (FFmpeg on Linux, Media Foundation on
// Windows) take: AVI, MPEG program and elementary streams, MPEG transport streams and
// Windows Media (ASF), recognised by their first bytes; and their extensions.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

bool IsVideoFile(ByteView data);
std::span<const std::string_view> VideoExtensions();

} // namespace ix::gfx::codecs
