/*
 * Decodes a lossless JPEG stream into a SampleImage. Decoder walks the marker segments, keeping
 * the frame, up to four Huffman tables and the restart interval as they appear, so tables and the
 * interval must come before the scans that use them. Each scan reads a Huffman-coded difference
 * size per sample through BitReader, then that many extra bits, and adds the difference to a
 * prediction from neighbours that are already decoded. The walk stops once the scans have covered
 * as many components as the frame declares.
 */
#include "gfx/codecs/lossless/LosslessJpeg.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/lossless/LosslessStream.h"

#include <array>
#include <optional>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "lossless JPEG";

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string(kName) + ": " + what); }

// A canonical Huffman table: for each code length the largest code and where its values
// start.
struct HuffmanTable {
    std::array<std::int32_t, 17> maxCode{};
    std::array<std::int32_t, 17> valueOffset{};
    std::vector<std::uint8_t> values;
};

// Builds the canonical code from the 16 per-length counts. For counts {length 2: 2, length 3: 1},
// codes 0 and 1 get length 2, and code 4 gets length 3 with valueOffset -2, so it maps to value
// index 2.
HuffmanTable ReadHuffmanTable(ByteReader& r)
{
    HuffmanTable t;
    std::array<int, 17> counts{};
    int total = 0;
    for (int length = 1; length <= 16; ++length) total += counts[length] = r.U8();
    const ByteView values = r.Bytes(static_cast<std::size_t>(total));
    t.values.assign(values.begin(), values.end());
    std::int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        t.valueOffset[length] = index - code;
        code += counts[length];
        index += counts[length];
        t.maxCode[length] = counts[length] ? code - 1 : -1;
        // More codes at one length than that length can hold (code above 2^length) means the
        // counts are over-subscribed.
        if (code > (1 << length)) Fail("bad Huffman table");
        code <<= 1;
    }
    return t;
}

// The entropy-coded bits of a scan: stuffed zero bytes dropped; at a marker the bits end
// (reads give zero bits and the marker is left for the caller).
class BitReader : public ScanBits<BitReader> {
public:
    using ScanBits::ScanBits;
    // Extends the code one bit at a time and stops at the first length whose maxCode reaches it.
    // Lengths with no codes have maxCode -1, so they never match.
    int Decode(const HuffmanTable& t)
    {
        std::int32_t code = 0;
        for (int length = 1; length <= 16; ++length) {
            code = code << 1 | Bit();
            if (code <= t.maxCode[length]) {
                const std::int32_t index = code + t.valueOffset[length];
                // Guards the lookup, since the offsets alone do not bound the index by the stored
                // values.
                if (index < 0 || static_cast<std::size_t>(index) >= t.values.size()) Fail("bad Huffman code");
                return t.values[static_cast<std::size_t>(index)];
            }
        }
        Fail("bad Huffman code");
    }
    // Drops the bits left of the current byte and reads the restart marker expected.
    void Restart()
    {
        // Buffered bits are discarded because a restart marker is byte-aligned. A marker that Fill
        // already met is used directly; otherwise the search skips stuffed 0xFF 00 pairs and 0xFF
        // fill bytes.
        DropBits();
        if (marker_ < 0) {
            // Past the bits read so far: find the marker.
            while (at_ + 1 < data_.size() && !(data_[at_] == 0xFF && data_[at_ + 1] != 0 && data_[at_ + 1] != 0xFF))
                ++at_;
            if (at_ + 1 >= data_.size()) Fail("restart marker missing");
            marker_ = data_[at_ + 1];
            at_ += 2;
        }
        // Any of RST0 to RST7 is accepted, without checking the sequence.
        if (marker_ < 0xD0 || marker_ > 0xD7) Fail("restart marker missing");
        // Clearing the marker lets Fill read data again after the restart.
        marker_ = -1;
    }
    // Where the next marker starts, once the scan's bits are done.
    std::size_t End() const { return marker_ >= 0 ? at_ - 2 : at_; }

    // 0xFF followed by 0x00 yields a 0xFF data byte. 0xFF followed by anything else records that
    // marker, and from then on only zero bytes are supplied.
    void Fill()
    {
        if (marker_ >= 0 || at_ >= data_.size()) {
            if (++padding_ > 64) Fail("data ends early");
            Append(0, 8);
            return;
        }
        const std::uint8_t byte = data_[at_++];
        if (byte == 0xFF) {
            while (at_ < data_.size() && data_[at_] == 0xFF) ++at_; // fill bytes
            if (at_ < data_.size() && data_[at_] == 0) {
                ++at_;
            } else {
                marker_ = at_ < data_.size() ? data_[at_++] : 0;
                Append(0, 8);
                return;
            }
        }
        Append(byte, 8);
    }

private:
    // Counts the zero bytes supplied past the data; more than 64 means the stream ended early.
    int padding_ = 0;
    int marker_ = -1; // the marker that ended the bits, once met
};

// The T.81 predictors from left (a), above (b) and above-left (c). With a=100, b=110, c=90,
// predictor 4 gives 120, 5 gives 110, 6 gives 115 and 7 gives 105; default covers 7 because Scan
// allows only 1 to 7.
int Predict(int predictor, int a, int b, int c)
{
    switch (predictor) {
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return a + b - c;
    case 5: return a + ((b - c) >> 1);
    case 6: return b + ((a - c) >> 1);
    default: return (a + b) >> 1;
    }
}

class Decoder {
public:
    Decoder(ByteView stream, const DecodeLimits& limits) : stream_(stream), limits_(limits) {}

    SampleImage Decode()
    {
        // The visitor returns where the walk resumes, or nothing to stop it.
        WalkSegments(stream_, 0xC3, kName, [&](std::uint8_t marker, ByteReader& segment, std::size_t after) {
            switch (marker) {
            case 0xC3: ReadLosslessFrame(segment, frame_, limits_, kName); break;
            case 0xC4:
                while (!segment.AtEnd()) {
                    const std::uint8_t id = segment.U8();
                    // Only table class 0 with destinations 0 to 3 is accepted; a later table with
                    // the same id replaces the earlier one for later scans.
                    if ((id >> 4) != 0 || (id & 15) > 3) Fail("bad Huffman table id");
                    tables_[id & 15] = ReadHuffmanTable(segment);
                }
                break;
            // The interval counts pixels, since no component is subsampled; 0 turns restarts off.
            case 0xDD: restartInterval_ = segment.U16BE(); break;
            case 0xDA:
                after = Scan(segment, after);
                // Stopping here leaves any data after the last needed scan unread.
                if (scansDone_ == frame_.image.components) return std::optional<std::size_t>();
                break;
            default: break;
            }
            return std::optional<std::size_t>(after);
        });
        if (frame_.ids.empty() || scansDone_ < frame_.image.components) Fail("no complete scan");
        return std::move(frame_.image);
    }

private:
    // Decodes one scan whose header is `s` and whose data start at `at`; returns where
    // the data end.
    std::size_t Scan(ByteReader& s, std::size_t at)
    {
        if (frame_.ids.empty()) Fail("scan before the frame");
        const int count = s.U8();
        if (count < 1 || count > frame_.image.components) Fail("bad scan components");
        std::vector<int> components;
        std::vector<const HuffmanTable*> tables;
        for (int i = 0; i < count; ++i) {
            components.push_back(ComponentIndex(frame_, s.U8(), kName));
            // The high nibble selects the table; the low nibble is not used.
            const int table = s.U8() >> 4;
            if (table > 3 || !tables_[table]) Fail("scan table unknown");
            tables.push_back(&*tables_[table]);
        }
        // Scan header order: predictor (Ss), one skipped byte (Se), then the point transform in
        // the low nibble.
        const int predictor = s.U8();
        s.Skip(1);
        const int transform = s.U8() & 15;
        SampleImage& image = frame_.image;
        // transform < precision keeps the shift for initial non-negative.
        if (predictor < 1 || predictor > 7 || transform >= image.precision) Fail("bad predictor");
        scansDone_ += count;

        BitReader bits(stream_, at);
        const int stride = image.components, width = image.width, height = image.height;
        // Half the range of shifted samples: precision 12 with transform 2 gives 1 << 9 = 512.
        const int initial = 1 << (image.precision - transform - 1);
        const std::uint32_t mask = (1u << image.precision) - 1;
        std::uint16_t* samples = image.samples.data();
        // Neighbours are stored shifted left by the transform, so they are shifted back before
        // predicting.
        const auto sample = [&](int x, int y, int c) -> int {
            return samples[(static_cast<std::size_t>(y) * width + x) * stride + c] >> transform;
        };
        long long untilRestart = restartInterval_;
        bool firstRow = true;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool restarted = false;
                // With interval 4, the counter runs 4, 3, 2, 1 for pixels 0 to 3 and reaches 0 at
                // pixel 4, which triggers a restart and resets it to 3, so every fourth pixel
                // restarts.
                if (restartInterval_ != 0 && untilRestart-- == 0) {
                    bits.Restart();
                    untilRestart = restartInterval_ - 1;
                    // After a restart the rest of the row predicts like the first row.
                    firstRow = restarted = true;
                }
                for (int i = 0; i < count; ++i) {
                    const int c = components[i];
                    int prediction;
                    // The first sample and a restarted one use initial; first-row samples use the
                    // left neighbour (or the one above at x=0); column 0 uses the one above.
                    if ((y == 0 && x == 0) || restarted)
                        prediction = initial;
                    else if (firstRow)
                        prediction = x > 0 ? sample(x - 1, y, c) : sample(x, y - 1, c);
                    else if (x == 0)
                        prediction = sample(x, y - 1, c);
                    else
                        prediction =
                            Predict(predictor, sample(x - 1, y, c), sample(x, y - 1, c), sample(x - 1, y - 1, c));
                    // The decoded value is the bit size of the difference.
                    const int size = bits.Decode(*tables[i]);
                    if (size > 16) Fail("bad difference size");
                    int difference = 0;
                    // Size 16 carries no extra bits and always means 32768.
                    if (size == 16) {
                        difference = 32768;
                    } else if (size > 0) {
                        difference = bits.Bits(size);
                        // Extra bits below half their range are negative: size 3 with bits 2 gives
                        // 2 - 7 = -5, while bits 5 give 5.
                        if (difference < (1 << (size - 1))) difference -= (1 << size) - 1;
                    }
                    // The sum wraps modulo 2^16: 65000 + 1000 gives 464. It is then shifted back
                    // and masked to the precision.
                    const std::uint32_t value = static_cast<std::uint32_t>(prediction + difference) & 0xFFFF;
                    samples[(static_cast<std::size_t>(y) * width + x) * stride + c] =
                        static_cast<std::uint16_t>((value << transform) & mask);
                }
            }
            // Only the first row of the scan, or the row where a restart happened, predicts from
            // the left alone.
            firstRow = false;
        }
        return bits.End();
    }

    ByteView stream_;
    const DecodeLimits& limits_;
    LosslessFrame frame_;
    // Indexed by table destination; empty until a DHT defines it.
    std::array<std::optional<HuffmanTable>, 4> tables_;
    int restartInterval_ = 0;
    // Sums the component counts of the scans read so far.
    int scansDone_ = 0;
};

} // namespace

// A new Decoder per call, so no state carries over between streams.
SampleImage DecodeLosslessJpeg(ByteView stream, const DecodeLimits& limits) { return Decoder(stream, limits).Decode(); }

} // namespace ix::gfx::codecs
