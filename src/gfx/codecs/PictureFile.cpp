/*
 * Connects file names to the codecs. Loads read the whole file and let its content choose a
 * decoder. Saves encode in memory and write the file only when there are bytes to write.
 * SaveByFileName sends a name to a layer file, a picture file or nowhere, according to what
 * SaveTargetFor says of it.
 */
#include "gfx/codecs/PictureFile.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/SaveTarget.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <string>

namespace ix::gfx::codecs {

std::optional<std::vector<Picture>> LoadPictureFiles(std::string_view cp1251Name, const DecodeOptions& options)
{
    const Bytes bytes = ReadWholeFile(cp1251Name);
    return DecodePictures(bytes, options);
}

std::optional<Picture> LoadPictureFile(std::string_view cp1251Name, const DecodeOptions& options)
{
    const Bytes bytes = ReadWholeFile(cp1251Name);
    return DecodePicture(bytes, options);
}

std::optional<std::vector<Layer>> LoadLayeredPictureFile(std::string_view cp1251Name, const DecodeLimits& limits)
{
    const Bytes bytes = ReadWholeFile(cp1251Name);
    const Codec* codec = CodecForContent(bytes);
    if (!codec) return std::nullopt;
    // Photoshop files keep their layers. Any other known format is decoded with the given limits,
    // and its first picture becomes the only layer, with its other fields left at their defaults.
    if (codec->Kind() == Format::Psd) return DecodePsdLayers(bytes, limits);
    DecodeOptions options;
    options.limits = limits;
    std::vector<Layer> layers(1);
    layers[0].picture = std::move(codec->Decode(bytes, options).front());
    return layers;
}

bool SavePictureFile(std::string_view cp1251Name, const Picture& picture, const EncodeOptions& options)
{
    const auto bytes = EncodePicture(cp1251Name, picture, options);
    // When no codec handles the extension, the result is false and no file is created.
    if (!bytes) return false;
    WriteWholeFile(cp1251Name, *bytes);
    return true;
}

bool SaveByFileName(std::string_view cp1251Name, const Picture& picture, const EncodeOptions& options)
{
    switch (SaveTargetFor(cp1251Name)) {
    case SaveTarget::LayerFile: {
        Layer layer;
        layer.picture = picture;
        SaveLayerFile(cp1251Name, std::span<const Layer>(&layer, 1), 0);
        return true;
    }
    // Private formats are not written here, and the caller gets false.
    case SaveTarget::PrivateFormat: return false;
    case SaveTarget::OfferedPicture:
        if (!SavePictureFile(cp1251Name, picture, options))
            throw GfxError("no writer for " + std::string(ExtensionOf(cp1251Name)) + " files in this build");
        return true;
    // Other pictures go through SavePictureFile, whose false for an unknown extension is passed on
    // instead of thrown.
    case SaveTarget::OtherPicture: break;
    }
    return SavePictureFile(cp1251Name, picture, options);
}

std::optional<LayerDocument> LoadLayerFile(std::string_view cp1251Name, const DecodeLimits& limits)
{
    const Bytes bytes = ReadWholeFile(cp1251Name);
    if (!HasLayerFileSignature(bytes)) return std::nullopt;
    return ReadLayerFile(bytes, limits);
}

void SaveLayerFile(std::string_view cp1251Name, std::span<const Layer> layers, int currentIndex)
{
    WriteWholeFile(cp1251Name, WriteLayerFile(layers, currentIndex));
}

} // namespace ix::gfx::codecs
