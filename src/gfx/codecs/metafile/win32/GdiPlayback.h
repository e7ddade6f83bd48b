// GdiPlayback: an enhanced metafile handle played by GDI into a picture of a given size,
// on white (a 32-bit DIB section, read back as 24-bit). The metafile's frame is
// stretched over the whole picture. Throws GfxError when GDI cannot play it.
#pragma once

#include "base/UniqueHandle.h"
#include "gfx/Picture.h"

#include <windows.h>

#include <memory>

namespace ix::gfx::codecs {

using EnhMetafileHandle = base::UniqueHandle<HENHMETAFILE__, DeleteEnhMetaFile>;

Picture PlayIntoPicture(HENHMETAFILE metafile, Size size, const char* format);

} // namespace ix::gfx::codecs
