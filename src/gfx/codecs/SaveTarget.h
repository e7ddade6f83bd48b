// SaveTarget: what a file name asks for when a picture is saved under it.
//
// The last extension decides (case-insensitive):
// - LayerFile: ".lyr", our layered-picture file (LayerFile.h);
// - PrivateFormat: ".iev" and ".all", formats of vector objects that this library does not
//   have, so nothing is written and that is not an error (docs/file-formats.md);
// - OfferedPicture: an extension the save dialog's filters list (".tif", ".jp2", ".avi",
//   ...): a codec must write it, and a build without that codec must say so;
// - OtherPicture: anything else; written when some codec knows the extension (".ppm"),
//   otherwise nothing is written and that is not an error.
#pragma once

#include <string_view>

namespace ix::gfx::codecs {

enum class SaveTarget { OfferedPicture, LayerFile, PrivateFormat, OtherPicture };

SaveTarget SaveTargetFor(std::string_view fileName);

} // namespace ix::gfx::codecs
