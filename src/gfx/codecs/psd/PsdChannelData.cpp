#include "gfx/codecs/psd/PsdChannelData.h"

#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/PackBits.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "PSD";

// Inflates the zlib stream `packed` until `out` is full; the stream may hold more (the
// composite's later channels). Fails when it ends early or is damaged.
void Inflate(ByteView packed, std::span<std::uint8_t> out, ByteReader& in)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) in.Fail("cannot start inflating");
    std::size_t done = 0;
    std::size_t read = 0;
    int status = Z_OK;
    // zlib counts in 32 bits: large planes go through in slices.
    constexpr std::size_t kSlice = std::numeric_limits<uInt>::max() / 2;
    while (done < out.size() && status == Z_OK) {
        const std::size_t inSlice = std::min(packed.size() - read, kSlice);
        const std::size_t outSlice = std::min(out.size() - done, kSlice);
        stream.next_in = const_cast<Bytef*>(packed.data() + read); // zlib only reads it
        stream.avail_in = static_cast<uInt>(inSlice);
        stream.next_out = out.data() + done;
        stream.avail_out = static_cast<uInt>(outSlice);
        status = inflate(&stream, Z_NO_FLUSH);
        read += inSlice - stream.avail_in;
        done += outSlice - stream.avail_out;
        if (status == Z_BUF_ERROR && read < packed.size()) status = Z_OK; // a slice border
    }
    inflateEnd(&stream);
    if (done < out.size()) in.Fail(status == Z_STREAM_END || status == Z_BUF_ERROR ? "truncated" : "damaged ZIP data");
}

// Undoes the row-wise differences of compression 3.
void Unpredict(std::vector<std::uint8_t>& plane, std::size_t rowBytes, int depth, ByteReader& in)
{
    const std::size_t rows = rowBytes == 0 ? 0 : plane.size() / rowBytes;
    std::vector<std::uint8_t> grouped(depth == 32 ? rowBytes : 0);
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = plane.data() + y * rowBytes;
        switch (depth) {
        case 8:
            for (std::size_t i = 1; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - 1]);
            break;
        case 16:
            for (std::size_t i = 2; i + 1 < rowBytes; i += 2) {
                const unsigned sum = (row[i] << 8 | row[i + 1]) + (row[i - 2] << 8 | row[i - 1]);
                row[i] = static_cast<std::uint8_t>(sum >> 8);
                row[i + 1] = static_cast<std::uint8_t>(sum);
            }
            break;
        case 32: {
            for (std::size_t i = 1; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - 1]);
            // Bytes of a row are grouped by their place in the sample: b0 of every sample,
            // then b1, ...; put each sample's four bytes back together.
            const std::size_t width = rowBytes / 4;
            std::memcpy(grouped.data(), row, rowBytes);
            for (std::size_t x = 0; x < width; ++x)
                for (std::size_t b = 0; b < 4; ++b) row[4 * x + b] = grouped[b * width + x];
            break;
        }
        default: in.Fail("prediction needs 8, 16 or 32 bits");
        }
    }
}

float FloatAt(const std::uint8_t* p)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                               static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void StoreFloat(std::uint8_t* p, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    p[0] = static_cast<std::uint8_t>(bits >> 24);
    p[1] = static_cast<std::uint8_t>(bits >> 16);
    p[2] = static_cast<std::uint8_t>(bits >> 8);
    p[3] = static_cast<std::uint8_t>(bits);
}

// sRGB's encoding of a linear intensity in [0, 1].
double EncodeSrgb(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The linear intensities where the 8-bit sRGB level changes: level n covers
// [bounds[n - 1], bounds[n]), so a sample's level is the number of bounds at or below it.
const std::array<float, 255>& SrgbLevelBounds()
{
    static const std::array<float, 255> bounds = [] {
        std::array<float, 255> b{};
        for (std::size_t n = 0; n < b.size(); ++n) {
            // Bisect the level's upper edge, (n + 0.5) / 255 in encoded terms.
            double lo = 0, hi = 1;
            const double edge = (static_cast<double>(n) + 0.5) / 255;
            for (int i = 0; i < 60; ++i) ((EncodeSrgb((lo + hi) / 2) < edge) ? lo : hi) = (lo + hi) / 2;
            b[n] = static_cast<float>(hi);
        }
        return b;
    }();
    return bounds;
}

std::uint8_t FloatToLevel(float value, bool linear, const std::array<float, 255>& bounds)
{
    if (!(value > 0)) return 0; // also NaN
    if (value >= 1) return 255;
    if (linear) return static_cast<std::uint8_t>(std::lround(value * 255));
    return static_cast<std::uint8_t>(std::upper_bound(bounds.begin(), bounds.end(), value) - bounds.begin());
}

} // namespace

std::vector<std::uint8_t> ReadPsdPlane(ByteReader& in, int compression, std::size_t rowBytes, int rows, int depth,
                                       const std::uint32_t* counts)
{
    if (compression < kPsdRaw || compression > kPsdZipPredicted) in.Fail("unsupported compression");
    const std::size_t size = CheckedProduct(rowBytes, static_cast<std::uint64_t>(rows), kName);
    // What the remaining bytes can hold at most, checked before anything is allocated:
    // deflate expands a byte to at most 1032 (its longest run per code), PackBits to 128.
    const std::uint64_t most = compression == kPsdRaw        ? in.Remaining()
                               : compression == kPsdPackBits ? std::uint64_t{in.Remaining()} * 128
                                                             : std::uint64_t{in.Remaining()} * 1032 + 1024;
    if (size > most) in.Fail("truncated");
    std::vector<std::uint8_t> plane(size);
    switch (compression) {
    case kPsdRaw: {
        ByteView raw = in.Bytes(plane.size());
        std::memcpy(plane.data(), raw.data(), plane.size());
        break;
    }
    case kPsdPackBits:
        for (int y = 0; y < rows; ++y)
            UnpackBits(in.Bytes(counts[y]),
                       std::span<std::uint8_t>(plane.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes), kName);
        break;
    case kPsdZip:
    case kPsdZipPredicted:
        Inflate(in.Bytes(in.Remaining()), plane, in);
        if (compression == kPsdZipPredicted) Unpredict(plane, rowBytes, depth, in);
        break;
    default: in.Fail("unsupported compression");
    }
    return plane;
}

std::vector<std::uint8_t> PsdPlaneToEightBits(std::vector<std::uint8_t> plane, int depth, bool linear)
{
    if (depth == 16) {
        for (std::size_t i = 0, o = 0; i + 1 < plane.size(); i += 2, ++o) {
            const std::uint32_t wide = static_cast<std::uint32_t>(plane[i] << 8 | plane[i + 1]);
            plane[o] = static_cast<std::uint8_t>((wide * 255 + 32767) / 65535);
        }
        plane.resize(plane.size() / 2);
    } else if (depth == 32) {
        const auto& bounds = SrgbLevelBounds();
        for (std::size_t i = 0, o = 0; i + 3 < plane.size(); i += 4, ++o)
            plane[o] = FloatToLevel(FloatAt(plane.data() + i), linear, bounds);
        plane.resize(plane.size() / 4);
    }
    return plane;
}

void RemovePsdFloatMatte(std::vector<std::vector<std::uint8_t>*> colour, const std::vector<std::uint8_t>& alpha)
{
    for (std::size_t i = 0; i + 3 < alpha.size(); i += 4) {
        const float a = FloatAt(alpha.data() + i);
        if (!(a > 0) || a >= 1) continue;
        for (auto* plane : colour)
            if (i + 3 < plane->size()) StoreFloat(plane->data() + i, (FloatAt(plane->data() + i) - (1 - a)) / a);
    }
}

} // namespace ix::gfx::codecs
