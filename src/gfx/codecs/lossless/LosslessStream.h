// LosslessStream: the marker structure that lossless JPEG (T.81 process 14) and JPEG-LS
// (T.87) streams share, for our decoders of both: the segments from the start of image
// to its end, and the frame header naming the size, precision and components.
//
// Only full-size components are accepted (no subsampling), 1 to 4 of them, 2 to 16 bits;
// a frame beyond `limits` is refused before its samples are allocated. Every failure
// throws GfxError("<name>: ...").
#pragma once

#include "gfx/GfxError.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/SampleImage.h"

#include <bit>
#include <functional>
#include <optional>

namespace ix::gfx::codecs {

struct LosslessFrame {
    std::vector<int> ids; // the components' identifiers, in the frame's order
    SampleImage image;    // allocated by the frame header, filled by the scans
};

// Reads a frame header (the body of the SOF segment) into `frame`.
void ReadLosslessFrame(ByteReader& segment, LosslessFrame& frame, const DecodeLimits& limits, const char* name);
// The index in the frame of the component with identifier `id`.
int ComponentIndex(const LosslessFrame& frame, int id, const char* name);

// Calls `segment` for each marker segment of the stream after its start of image, with
// the marker, a reader of the segment's body and the position after the segment; it
// returns where the next marker is (after a scan's data). Stops at the end of image or
// when `segment` returns nothing. Frame markers other than `frameMarker` are refused.
// Reading a scan's entropy-coded bits, most significant first, for both decoders:
// Derived::Fill() appends the next byte of data_ (from at_) to buffer_ with Append (the
// two formats stuff bits after 0xFF differently, so a byte brings 7 or 8 bits).
template <class Derived>
class ScanBits {
public:
    ScanBits(ByteView data, std::size_t at) : data_(data), at_(at) {}

    int Bit() { return Bits(1); }
    // The next n bits (at most 24).
    int Bits(int n)
    {
        while (count_ < n) static_cast<Derived*>(this)->Fill();
        count_ -= n;
        return static_cast<int>((buffer_ >> count_) & ((std::uint64_t{1} << n) - 1));
    }
    // Zero bits up to the next one-bit (consumed too): more than `most` throws GfxError.
    int Zeros(int most, const char* name)
    {
        int zeros = 0;
        for (;;) {
            if (count_ == 0) static_cast<Derived*>(this)->Fill();
            const std::uint64_t window = buffer_ & ((std::uint64_t{1} << count_) - 1);
            if (window == 0) {
                zeros += count_;
                count_ = 0;
            } else {
                const int high = 63 - std::countl_zero(window); // the first one-bit
                zeros += count_ - 1 - high;
                count_ = high;
            }
            if (zeros > most) throw GfxError(std::string(name) + ": bad code");
            if (window != 0) return zeros;
        }
    }

protected:
    void Append(std::uint32_t byte, int bits)
    {
        buffer_ = buffer_ << bits | byte;
        count_ += bits;
    }
    void DropBits() { count_ = 0; }

    ByteView data_;
    std::size_t at_;

private:
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

using SegmentVisitor = std::function<std::optional<std::size_t>(std::uint8_t, ByteReader&, std::size_t)>;
void WalkSegments(ByteView stream, std::uint8_t frameMarker, const char* name, const SegmentVisitor& segment);

} // namespace ix::gfx::codecs
