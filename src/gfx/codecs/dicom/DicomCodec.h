// DicomCodec: medical pictures in DICOM files (".dcm"), our own reader on every target.
//
// Reads the first frame of explicit and implicit VR little endian files, uncompressed,
// RLE Lossless or JPEG baseline (decoded by the platform's JPEG codec), with or without
// the preamble.
// Monochrome pictures (MONOCHROME1 shows low values white, MONOCHROME2 black) of up to
// 16 bits a sample go through the file's rescale (slope, intercept) and its first
// window (center, width), as a viewer shows them; a file without a window is stretched
// over its own range of values, except 8-bit samples, which are shown as they are. RGB
// (samples together or in planes) and YBR_FULL give colour pictures. Read only.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

// Which files the codec claims: only those with "DICM" after the preamble (a signature
// more specific than any other format's, so tried first: the preamble may hold another
// format's header), or also those without a preamble whose first elements read as DICOM
// (no signature at all, so tried after every format that has one).
enum class DicomRecognition { Preamble, PreambleOrElements };

class DicomCodec final : public Codec {
public:
    explicit DicomCodec(DicomRecognition recognition = DicomRecognition::PreambleOrElements) : recognition_(recognition)
    {
    }
    Format Kind() const override { return Format::Dicom; }
    std::string_view Name() const override { return "DICOM"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;

private:
    DicomRecognition recognition_;
};

} // namespace ix::gfx::codecs
