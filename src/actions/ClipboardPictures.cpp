/*
 * Moves pictures between a ui::Clipboard and a gfx::Picture. Each function works in three steps:
 * register the format names, open a ClipboardSession, then act while the session is open. A copy
 * encodes the picture both as a DIB and in the raw picture format, empties the clipboard and sets
 * both. The check and the paste look for the same formats in one order of preference. The paste
 * copies out the bytes of a single format while the session is open and decodes them only after
 * the session's scope ends, so bad contents throw or fail with the clipboard already released.
 */
#include "actions/ClipboardPictures.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/RawPictureCodec.h"
#include "gfx/codecs/metafile/EnhMetafile.h"

#include <cstring>

namespace ix::actions {

bool CopyPictureToClipboard(ui::Clipboard& clipboard, const gfx::Picture& picture)
{
    // Encode before opening, so that a picture that cannot be encoded leaves the
    // clipboard as it was.
    std::vector<std::uint8_t> dib = gfx::codecs::EncodeDib(picture, false);
    std::vector<std::uint8_t> raw = gfx::codecs::EncodeRawPicture(picture);
    // The name is registered before the session opens. A zero id means there is no raw format; the
    // copy then carries the DIB alone and still returns true.
    const unsigned rawFormat = clipboard.RegisterFormat(kRawPictureFormat);
    ui::ClipboardSession session(clipboard);
    if (!session.IsOpen()) return false;
    session->Empty();
    session->Set(ui::Clipboard::kDib, std::move(dib));
    if (rawFormat != 0) session->Set(rawFormat, std::move(raw));
    return true;
}

bool ClipboardHasPicture(ui::Clipboard& clipboard)
{
    const unsigned rawFormat = clipboard.RegisterFormat(kRawPictureFormat);
    const unsigned pngFormat = clipboard.RegisterFormat("PNG");
    ui::ClipboardSession session(clipboard);
    if (!session.IsOpen()) return false;
    return (rawFormat != 0 && session->Has(rawFormat)) || (pngFormat != 0 && session->Has(pngFormat)) ||
           session->Has(ui::Clipboard::kDib) || session->Has(ui::Clipboard::kEnhMetafile);
}

std::optional<gfx::Picture> PasteFromClipboard(ui::Clipboard& clipboard, ClipboardSource source)
{
    const unsigned rawFormat = clipboard.RegisterFormat(kRawPictureFormat);
    // With RawOrDib the PNG id stays zero and the metafile branch is skipped, so only the raw
    // format and the DIB can be read.
    const unsigned pngFormat = source == ClipboardSource::Any ? clipboard.RegisterFormat("PNG") : 0;
    std::optional<std::vector<std::uint8_t>> raw, png, dib, emf;
    {
        // Only the bytes are taken while the clipboard is open; decoding happens after
        // it is closed again.
        ui::ClipboardSession session(clipboard);
        if (!session.IsOpen()) return std::nullopt;
        // The else chain takes exactly one format, the first present in the order raw, PNG, DIB,
        // metafile, even when later ones are also there.
        if (rawFormat != 0 && session->Has(rawFormat))
            raw = session->Get(rawFormat);
        else if (pngFormat != 0 && session->Has(pngFormat))
            png = session->Get(pngFormat);
        else if (session->Has(ui::Clipboard::kDib))
            dib = session->Get(ui::Clipboard::kDib);
        else if (source == ClipboardSource::Any && session->Has(ui::Clipboard::kEnhMetafile))
            emf = session->Get(ui::Clipboard::kEnhMetafile);
    }
    if (raw) return gfx::codecs::DecodeRawPicture(*raw);
    if (png) {
        const gfx::codecs::Codec* codec = gfx::codecs::CodecForContent(*png);
        // The bytes under the "PNG" name must themselves be recognised as PNG content; anything
        // else is rejected rather than decoded by another codec.
        if (codec == nullptr || codec->Kind() != gfx::codecs::Format::Png)
            throw gfx::GfxError("clipboard picture: PNG format without a PNG");
        auto picture = gfx::codecs::DecodePicture(*png);
        if (!picture) throw gfx::GfxError("clipboard picture: bad PNG");
        return picture;
    }
    if (dib) return gfx::codecs::DecodeDib(*dib, gfx::codecs::DecodeLimits{}, false);
    if (emf) return gfx::codecs::PlayEnhMetafile(*emf);
    // Reached when the clipboard opened but held none of the formats this source accepts.
    return std::nullopt;
}

} // namespace ix::actions
