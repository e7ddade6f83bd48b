/*
 * Maps a file name to a SaveTarget by its lower-cased last extension. The fixed layer and private
 * extensions are checked first, then every pattern of the save dialog's picture filters.
 */
#include "gfx/codecs/SaveTarget.h"

#include "base/AsciiCase.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileFilters.h"

#include <string>

namespace ix::gfx::codecs {

namespace {

// Whether a pattern list ("*.tif;*.tiff") names the extension (lower case, with its dot).
bool PatternsName(std::string_view patterns, std::string_view extension)
{
    while (!patterns.empty()) {
        const std::size_t end = patterns.find(';');
        std::string_view pattern = patterns.substr(0, end);
        // Only a pattern made of a star followed by the extension counts, so "*.tif" names ".tif".
        // A pattern without a leading star never matches.
        if (pattern.starts_with('*') && pattern.substr(1) == extension) return true;
        if (end == std::string_view::npos) break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

SaveTarget SaveTargetFor(std::string_view fileName)
{
    const std::string extension = base::AsciiLowered(ExtensionOf(fileName));
    if (extension.empty()) return SaveTarget::OtherPicture;
    if (extension == ".lyr") return SaveTarget::LayerFile;
    if (extension == ".iev" || extension == ".all") return SaveTarget::PrivateFormat;
    for (const FileFilter& filter : SavePictureFilters())
        if (PatternsName(filter.patterns, extension)) return SaveTarget::OfferedPicture;
    return SaveTarget::OtherPicture;
}

} // namespace ix::gfx::codecs
