/*
 * Decodes a JPEG-LS (T.87) stream into a SampleImage. FrameDecoder walks the marker segments,
 * reading the frame header, preset coding parameters and restart interval, and decodes a scan when
 * its start-of-scan segment comes. Scan completes the parameters, then drives a ScanDecoder line
 * by line over a BitReader that drops the stuffed bit after each 0xFF byte. The ScanDecoder's 365
 * regular and 2 run contexts adapt as samples are decoded, so lines must be decoded in order, and
 * contexts are reset at each restart marker. The walk stops once the scans have covered as many
 * components as the frame declares.
 */
#include "gfx/codecs/lossless/JpegLs.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/lossless/LosslessStream.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG-LS";

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string(kName) + ": " + what); }

// Run lengths grow with the run index: 2^J[index] samples a one-bit.
constexpr int kJ[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  3,  3,
                        4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The coding parameters of a scan (T.87 annex C).
struct Parameters {
    // Zero thresholds mean "use the defaults" and are filled in by Complete; reset starts at 64.
    int maxval = 0, t1 = 0, t2 = 0, t3 = 0, reset = 64, near = 0;
    // Derived by Complete from maxval and near; they are meaningless before it runs.
    int range = 0, qbpp = 0, limit = 0;
};

// Smallest n with 2^n >= v: 256 gives 8, 257 gives 9, and any v up to 1 gives 0.
int Bits(int v)
{
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

// T.87's CLAMP: a threshold outside [low, maxval] becomes low.
int Clamp(int v, int low, int maxval) { return v > maxval || v < low ? low : v; }

// Fills in the thresholds the stream leaves zero and the values derived from MAXVAL and
// NEAR.
void Complete(Parameters& p, int precision)
{
    // With 8-bit precision, a zero MAXVAL becomes 255.
    if (p.maxval == 0) p.maxval = (1 << precision) - 1;
    // NEAR may not exceed half of MAXVAL or 255: for MAXVAL 255 the largest allowed is 127.
    if (p.near < 0 || p.near > std::min(255, p.maxval / 2)) Fail("bad NEAR");
    const int n = p.near;
    int t1, t2, t3;
    if (p.maxval >= 128) {
        // For MAXVAL 255 and NEAR 0: factor = (255 + 128) >> 8 = 1, so the defaults are t1 = 3, t2
        // = 7, t3 = 21.
        const int factor = (std::min(p.maxval, 4095) + 128) >> 8;
        t1 = Clamp(factor * (3 - 2) + 2 + 3 * n, n + 1, p.maxval);
        t2 = Clamp(factor * (7 - 3) + 3 + 5 * n, t1, p.maxval);
        t3 = Clamp(factor * (21 - 4) + 4 + 7 * n, t2, p.maxval);
    } else {
        // For MAXVAL 15: factor = 16, and the integer divisions give 0, so the defaults are 2, 3
        // and 4.
        const int factor = 256 / (p.maxval + 1);
        t1 = Clamp(std::max(2, 3 / factor + 3 * n), n + 1, p.maxval);
        t2 = Clamp(std::max(3, 7 / factor + 5 * n), t1, p.maxval);
        t3 = Clamp(std::max(4, 21 / factor + 7 * n), t2, p.maxval);
    }
    // Only thresholds the stream left zero take defaults; thresholds it gave are kept and checked
    // in the next test.
    if (p.t1 == 0) p.t1 = t1;
    if (p.t2 == 0) p.t2 = t2;
    if (p.t3 == 0) p.t3 = t3;
    if (p.t1 < n + 1 || p.t2 < p.t1 || p.t3 < p.t2 || p.t3 > p.maxval || p.reset < 3) Fail("bad coding parameters");
    // RANGE counts the quantized error values: NEAR 0 gives MAXVAL + 1 = 256, while MAXVAL 255
    // with NEAR 2 gives 259 / 5 + 1 = 52.
    p.range = (p.maxval + 2 * n) / (2 * n + 1) + 1;
    p.qbpp = Bits(p.range);
    const int bpp = std::max(2, Bits(p.maxval + 1));
    // For MAXVAL 255: bpp = 8, qbpp = 8, so a code word holds at most 2 * (8 + 8) = 32 bits.
    p.limit = 2 * (bpp + std::max(8, bpp));
}

// The scan's bits: after a 0xFF byte the next byte brings seven bits; a 0xFF followed by
// a byte with its top bit set is a marker, where the bits end.
class BitReader : public ScanBits<BitReader> {
public:
    using ScanBits::ScanBits;
    // Drops the rest of the byte and reads a restart marker.
    void Restart()
    {
        // Discards the bits left in the current byte.
        DropBits();
        // The 0xFF that begins the marker was consumed as data, so the position steps back onto
        // it.
        if (previousFf_ && at_ < data_.size() && data_[at_] >= 0x80) --at_; // the marker's 0xFF was read
        previousFf_ = false;
        // Any RSTn marker (0xD0 to 0xD7) is accepted; their sequence numbers are not checked.
        if (at_ + 1 >= data_.size() || data_[at_] != 0xFF || data_[at_ + 1] < 0xD0 || data_[at_ + 1] > 0xD7)
            Fail("restart marker missing");
        at_ += 2;
        ended_ = false;
    }
    // Where the marker after the scan's bits starts: past the bits read, and the padding
    // an encoder may add after a last 0xFF byte.
    std::size_t End() const
    {
        // A last 0xFF byte read as data may be the first byte of the marker, so the search starts
        // on it.
        std::size_t at = previousFf_ ? at_ - 1 : at_;
        while (at + 1 < data_.size() && !(data_[at] == 0xFF && data_[at + 1] >= 0x80)) ++at;
        return at;
    }

    void Fill()
    {
        // Past the end or at a marker, zero bytes are fed so the last code words can be completed;
        // more than 64 of them mean the data is cut short.
        if (ended_ || at_ >= data_.size() || (previousFf_ && data_[at_] >= 0x80)) {
            ended_ = true;
            if (++padding_ > 64) Fail("data ends early");
            Append(0, 8);
            return;
        }
        const std::uint8_t byte = data_[at_++];
        // A byte that follows 0xFF contributes seven bits instead of eight.
        Append(byte, previousFf_ ? 7 : 8);
        previousFf_ = byte == 0xFF;
    }

private:
    // Zero bytes supplied past the end; Restart does not clear it, so the limit covers the whole
    // scan.
    int padding_ = 0;
    bool previousFf_ = false;
    bool ended_ = false;
};

// a sums error magnitudes, b sums the signed errors scaled by 2*NEAR+1 (the bias), c is the
// correction added to the prediction, and n counts samples coded in the context.
struct RegularContext {
    int a = 0, b = 0, c = 0, n = 1;
};
struct RunContext {
    // nn counts the negative errors the run context has seen.
    int a = 0, n = 1, nn = 0;
};

// With Ra = 10 and Rb = 20: Rc = 25 gives 10, Rc = 5 gives 20, and Rc = 15 gives 10 + 20 - 15 =
// 15.
int Predict(int ra, int rb, int rc)
{
    if (rc >= std::max(ra, rb)) return std::min(ra, rb);
    if (rc <= std::min(ra, rb)) return std::max(ra, rb);
    return ra + rb - rc;
}

// Decodes the lines of one scan: `components` of the frame's, interleaved by sample
// (`sampleInterleaved`) or line by line.
class ScanDecoder {
public:
    // Keeps references to the parameters and the bit reader, which must outlive the decoder; in
    // Scan both are locals declared before it.
    ScanDecoder(const Parameters& p, BitReader& bits, int width) : p_(p), bits_(bits), width_(width)
    {
        // One entry per possible difference: 511 for MAXVAL 255.
        quantized_.resize(2 * static_cast<std::size_t>(p.maxval) + 1);
        // Differences of two samples lie in [-maxval, maxval]: their regions looked up.
        for (int d = -p.maxval; d <= p.maxval; ++d)
            quantized_[static_cast<std::size_t>(d + p.maxval)] = static_cast<std::int8_t>(Quantize(d));
        Reset();
    }

    void Reset()
    {
        // Initial A for RANGE 256 is max(2, 288 / 64) = 4.
        const int a = std::max(2, (p_.range + 32) / 64);
        regular_.fill(RegularContext{a, 0, 0, 1});
        run_.fill(RunContext{a, 1, 0});
        runIndex_.fill(0);
    }

    // Decodes a line of one component: `current` and `previous` hold width + 2 values
    // (the edges at 0 and width + 1).
    void Line(int* previous, int* current, int component)
    {
        // Only the left edge is set here; the right edge of previous is set by EdgeRight, which
        // Scan calls before each line.
        Edges(previous, current);
        for (int x = 1; x <= width_;) {
            // Ra is the left neighbour, Rb above, Rc above-left and Rd above-right.
            const int ra = current[x - 1], rb = previous[x], rc = previous[x - 1], rd = previous[x + 1];
            // q lies in [-364, 364]; zero means all three gradients are within NEAR, which
            // switches to run mode.
            const int q = Context(rd - rb, rb - rc, rc - ra);
            if (q != 0) {
                current[x++] = Regular(q, ra, rb, rc);
                continue;
            }
            x += Run(&previous, &current, 1, x, component, false);
        }
    }

    // Decodes a line of pixels of n components interleaved by sample: lines[c] are the
    // component lines as for Line.
    void SampleLine(int* const* previous, int* const* current, int n)
    {
        for (int c = 0; c < n; ++c) Edges(previous[c], current[c]);
        std::array<int, 4> q{};
        for (int x = 1; x <= width_;) {
            bool run = true;
            for (int c = 0; c < n; ++c) {
                const int* pr = previous[c];
                const int* cu = current[c];
                // The same three gradients as in Line, for each component at the same position.
                q[c] = Context(pr[x + 1] - pr[x], pr[x] - pr[x - 1], pr[x - 1] - cu[x - 1]);
                // Run mode needs every component of the pixel to be flat.
                run = run && q[c] == 0;
            }
            if (!run) {
                for (int c = 0; c < n; ++c)
                    current[c][x] = Regular(q[c], current[c][x - 1], previous[c][x], previous[c][x - 1]);
                ++x;
                continue;
            }
            // A sample-interleaved run uses the run index of slot 0 for all components.
            x += Run(previous, current, n, x, 0, true);
        }
    }

private:
    // The left edge of a line is the sample above its first pixel.
    static void Edges(int* previous, int* current) { current[0] = previous[1]; }
    // Copies the last sample of the line above so Rd exists for x = width.
    void EdgeRight(int* previous) const { previous[width_ + 1] = previous[width_]; }

    // With thresholds 3, 7, 21 and NEAR 0: d = 5 gives 2, d = -25 gives -4 and d = 0 gives 0.
    int Quantize(int d) const
    {
        if (d <= -p_.t3) return -4;
        if (d <= -p_.t2) return -3;
        if (d <= -p_.t1) return -2;
        if (d < -p_.near) return -1;
        if (d <= p_.near) return 0;
        if (d < p_.t1) return 1;
        if (d < p_.t2) return 2;
        if (d < p_.t3) return 3;
        return 4;
    }
    // d must lie in [-maxval, maxval], which holds because every reconstructed sample is clamped
    // to [0, maxval].
    int Region(int d) const { return quantized_[static_cast<std::size_t>(d + p_.maxval)]; }
    // Regions (1, 0, -1) give (9 + 0) * 9 - 1 = 80.
    int Context(int d1, int d2, int d3) const { return (Region(d1) * 9 + Region(d2)) * 9 + Region(d3); }

    // A unary count of zeros, then k low bits; once the zeros reach limit - (qbpp + 1), the value
    // is an escape of qbpp raw bits plus one. For example k = 2, three zeros and bits 01 give 13.
    int MappedError(int k, int limit)
    {
        const int zeros = bits_.Zeros(limit, kName);
        if (zeros >= limit - (p_.qbpp + 1)) return bits_.Bits(p_.qbpp) + 1;
        return k == 0 ? zeros : (zeros << k) + bits_.Bits(k);
    }

    // The error is scaled by 2*NEAR+1 and wrapped modulo RANGE steps: with MAXVAL 255 and NEAR 0,
    // prediction 250 and error 10 give 260, which wraps to 4.
    int Reconstruct(int prediction, int error) const
    {
        const int step = 2 * p_.near + 1;
        int v = prediction + error * step;
        if (v < -p_.near)
            v += p_.range * step;
        else if (v > p_.maxval + p_.near)
            v -= p_.range * step;
        return std::clamp(v, 0, p_.maxval);
    }

    int Regular(int q, int ra, int rb, int rc)
    {
        // Negative contexts are folded onto their mirror, and the error sign is flipped with them,
        // so 365 contexts serve all 729 region triples.
        const int sign = q < 0 ? -1 : 1;
        RegularContext& cx = regular_[static_cast<std::size_t>(q * sign)];
        const int prediction = std::clamp(Predict(ra, rb, rc) + sign * cx.c, 0, p_.maxval);
        int k = 0;
        while ((cx.n << k) < cx.a && k < 24) ++k;
        const int mapped = MappedError(k, p_.limit);
        // Odd mapped values are negative errors: 0, 1, 2, 3 become 0, -1, 1, -2.
        int error = mapped % 2 == 0 ? mapped / 2 : -(mapped + 1) / 2;
        if (k == 0 && p_.near == 0 && 2 * cx.b + cx.n - 1 < 0) error = -(error + 1);
        // The context's statistics.
        cx.a += std::abs(error);
        cx.b += error * (2 * p_.near + 1);
        // When n reaches RESET (64 by default), a, b and n are halved, so older statistics weigh
        // less.
        if (cx.n == p_.reset) {
            cx.a >>= 1;
            cx.b >>= 1;
            cx.n >>= 1;
        }
        ++cx.n;
        // Keeps b in (-n, 0] and moves c by one step toward the bias, within [-128, 127].
        if (cx.b + cx.n <= 0) {
            cx.b += cx.n;
            if (cx.b + cx.n <= 0) cx.b = -cx.n + 1;
            if (cx.c > -128) --cx.c;
        } else if (cx.b > 0) {
            cx.b -= cx.n;
            if (cx.b > 0) cx.b = 0;
            if (cx.c < 127) ++cx.c;
        }
        return Reconstruct(prediction, sign * error);
    }

    // The error of a run interruption sample, in context 0 (Ra and Rb differ) or 1.
    int InterruptionError(int type, int runIndex)
    {
        // Type 1 is used when Ra and Rb are within NEAR of each other.
        RunContext& cx = run_[static_cast<std::size_t>(type)];
        const int temp = cx.a + (cx.n >> 1) * type;
        int k = 0;
        while ((cx.n << k) < temp && k < 24) ++k;
        // The code limit shrinks by J[runIndex] + 1, the bits already spent on the run.
        const int mapped = MappedError(k, p_.limit - kJ[runIndex] - 1);
        const int t = mapped + type;
        const bool map = (t & 1) != 0;
        const int magnitude = (t + (map ? 1 : 0)) / 2;
        const int error = (k != 0 || 2 * cx.nn >= cx.n) == map ? -magnitude : magnitude;
        if (error < 0) ++cx.nn;
        // a grows by about half the mapped error; the +1 - type rounds it differently for the two
        // contexts.
        cx.a += (mapped + 1 - type) >> 1;
        if (cx.n == p_.reset) {
            cx.a >>= 1;
            cx.n >>= 1;
            cx.nn >>= 1;
        }
        ++cx.n;
        return error;
    }

    // A run from x on (n components together), then the sample that interrupts it unless
    // the run reaches the end of the line. Returns the pixels done.
    int Run(int* const* previous, int* const* current, int n, int x, int component, bool sampleMode)
    {
        // A reference: changes to the run index persist for the next run of the same component.
        int& index = runIndex_[static_cast<std::size_t>(component)];
        // Pixels from x to the end of the line, x included.
        const int left = width_ - x + 1;
        int length = 0;
        // Each 1 bit is a run segment of 2^J samples, cut short at the end of the line; only full
        // segments advance the index.
        while (bits_.Bit() == 1) {
            const int count = std::min(1 << kJ[index], left - length);
            length += count;
            if (count == (1 << kJ[index])) index = std::min(31, index + 1);
            if (length == left) break;
        }
        // A 0 bit ends the run: J more bits give its remaining length. At index 4, J = 1, so one
        // bit is read.
        if (length != left && kJ[index] > 0) length += bits_.Bits(kJ[index]);
        if (length > left) Fail("run past the line");
        // A run repeats each component's left neighbour.
        for (int c = 0; c < n; ++c) std::fill(current[c] + x, current[c] + x + length, current[c][x - 1]);
        // A run that reaches the end of the line has no interruption sample.
        if (length == left) return length;
        const int at = x + length;
        for (int c = 0; c < n; ++c) {
            const int ra = current[c][at - 1], rb = previous[c][at];
            // In sample-interleaved mode every component uses context 0 and predicts from Rb.
            if (sampleMode) {
                const int error = InterruptionError(0, index);
                current[c][at] = Reconstruct(rb, error * (rb - ra < 0 ? -1 : 1));
            } else if (std::abs(ra - rb) <= p_.near) {
                current[c][at] = Reconstruct(ra, InterruptionError(1, index));
            } else {
                current[c][at] = Reconstruct(rb, InterruptionError(0, index) * (rb - ra < 0 ? -1 : 1));
            }
        }
        // The run index drops by one after each interruption.
        index = std::max(0, index - 1);
        // The interruption sample counts as one more pixel done.
        return length + 1;
    }

    const Parameters& p_;
    BitReader& bits_;
    int width_;
    std::array<RegularContext, 365> regular_;
    std::array<RunContext, 2> run_;
    // Line always uses slot 0; Scan swaps in the saved index of each component around the call.
    std::array<int, 4> runIndex_{};
    std::vector<std::int8_t> quantized_;

    // Lets FrameDecoder call EdgeRight and swap run indexes in and out.
    friend class FrameDecoder;
};

class FrameDecoder {
public:
    // Keeps references only: the stream bytes and the limits must outlive the decoder.
    FrameDecoder(ByteView stream, const DecodeLimits& limits) : stream_(stream), limits_(limits) {}

    SampleImage Decode()
    {
        // 0xF7 is the JPEG-LS frame header, 0xF8 the LSE preset segment, 0xDD the restart interval
        // and 0xDA the start of a scan.
        WalkSegments(stream_, 0xF7, kName, [&](std::uint8_t marker, ByteReader& segment, std::size_t after) {
            switch (marker) {
            case 0xF7: ReadLosslessFrame(segment, frame_, limits_, kName); break;
            case 0xF8: ReadPreset(segment); break;
            case 0xDD: restartInterval_ = segment.U16BE(); break;
            case 0xDA:
                // Scan returns the position of the marker after its data, where the walk resumes.
                after = Scan(segment, after);
                // Returning no position ends the walk once every component has been decoded.
                if (done_ == frame_.image.components) return std::optional<std::size_t>();
                break;
            default: break;
            }
            return std::optional<std::size_t>(after);
        });
        if (frame_.ids.empty() || done_ < frame_.image.components) Fail("no complete scan");
        return std::move(frame_.image);
    }

private:
    // Only ID 1 (coding parameters) is read; its values apply to the scans that follow it.
    void ReadPreset(ByteReader& s)
    {
        if (s.U8() != 1) Fail("mapping tables and extended parameters are not supported");
        preset_.maxval = s.U16BE();
        preset_.t1 = s.U16BE();
        preset_.t2 = s.U16BE();
        preset_.t3 = s.U16BE();
        const int reset = s.U16BE();
        // A zero RESET means the default of 64.
        preset_.reset = reset == 0 ? 64 : reset;
    }

    std::size_t Scan(ByteReader& s, std::size_t at)
    {
        if (frame_.ids.empty()) Fail("scan before the frame");
        SampleImage& image = frame_.image;
        const int count = s.U8();
        if (count < 1 || count > image.components) Fail("bad scan components");
        std::vector<int> components;
        for (int i = 0; i < count; ++i) {
            // Each scan component must name a frame component, and its mapping table selector must
            // be 0.
            components.push_back(ComponentIndex(frame_, s.U8(), kName));
            if (s.U8() != 0) Fail("mapping tables are not supported");
        }
        Parameters p = preset_;
        p.near = s.U8();
        const int interleave = s.U8();
        // The low four bits hold the point transform, which must be zero.
        if ((s.U8() & 15) != 0) Fail("point transform not supported");
        // Interleave 0 is none, 1 is by line and 2 is by sample; a scan of several components
        // cannot use 0.
        if (interleave > 2 || (count > 1 && interleave == 0)) Fail("bad interleave mode");
        Complete(p, image.precision);
        if (p.maxval >= (1 << image.precision) && image.precision < 16) Fail("bad MAXVAL");
        done_ += count;

        // Reading starts at `at`, just past the start-of-scan header.
        BitReader bits(stream_, at);
        ScanDecoder decoder(p, bits, image.width);
        // Two extra slots hold the left and right edges.
        const std::size_t lineLength = static_cast<std::size_t>(image.width) + 2;
        // Two lines (previous, current) for each component of the scan.
        std::vector<int> lines(lineLength * 2 * static_cast<std::size_t>(count), 0);
        // Component c's two lines sit at slots 2c and 2c + 1; with width 100, c = 1 and which = 1
        // the offset is 3 * 102 = 306.
        const auto line = [&](int c, int which) {
            return lines.data() + (2 * static_cast<std::size_t>(c) + which) * lineLength;
        };
        // Alternates each row, so the line just decoded becomes the previous one without copying.
        int previousIndex = 0;
        const int stride = image.components;
        for (int y = 0; y < image.height; ++y) {
            // At each restart the contexts, run indexes and both lines are cleared, so the next
            // line decodes against zeros as the first line of a scan does.
            if (restartInterval_ != 0 && y != 0 && y % restartInterval_ == 0) {
                bits.Restart();
                decoder.Reset();
                runIndexes_.fill(0);
                std::fill(lines.begin(), lines.end(), 0);
            }
            std::array<int*, 4> previous{}, current{};
            for (int c = 0; c < count; ++c) {
                previous[static_cast<std::size_t>(c)] = line(c, previousIndex);
                current[static_cast<std::size_t>(c)] = line(c, 1 - previousIndex);
                decoder.EdgeRight(previous[static_cast<std::size_t>(c)]);
            }
            if (interleave == 2 && count > 1) {
                decoder.SampleLine(previous.data(), current.data(), count);
            } else {
                for (int c = 0; c < count; ++c) {
                    decoder.runIndex_[0] = runIndexes_[static_cast<std::size_t>(c)];
                    decoder.Line(previous[static_cast<std::size_t>(c)], current[static_cast<std::size_t>(c)], 0);
                    runIndexes_[static_cast<std::size_t>(c)] = decoder.runIndex_[0];
                }
            }
            for (int c = 0; c < count; ++c) {
                const int* cu = current[static_cast<std::size_t>(c)];
                // Samples are interleaved by component: with 3 components at y = 0, component 2 of
                // pixel 1 lands at index 5.
                std::uint16_t* out =
                    image.samples.data() + static_cast<std::size_t>(y) * image.width * stride + components[c];
                for (int x = 0; x < image.width; ++x)
                    out[static_cast<std::size_t>(x) * stride] = static_cast<std::uint16_t>(cu[x + 1]);
            }
            previousIndex = 1 - previousIndex;
        }
        // Run indexes start from zero in the next scan.
        runIndexes_.fill(0);
        return bits.End();
    }

    ByteView stream_;
    const DecodeLimits& limits_;
    LosslessFrame frame_;
    Parameters preset_;
    // Lines between restart markers; 0 means none.
    int restartInterval_ = 0;
    // Components decoded by the scans so far; decoding stops when this reaches the frame's count.
    int done_ = 0;
    // Saved run index of each component across lines in line-interleaved and non-interleaved
    // scans.
    std::array<int, 4> runIndexes_{};
};

} // namespace

// Each call builds a fresh FrameDecoder, so no context state carries over between streams.
SampleImage DecodeJpegLs(ByteView stream, const DecodeLimits& limits) { return FrameDecoder(stream, limits).Decode(); }

} // namespace ix::gfx::codecs
