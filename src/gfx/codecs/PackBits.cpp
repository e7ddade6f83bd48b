/*
 * Reads and writes PackBits, a byte-wise run-length scheme in which each header byte says whether
 * a literal block or a repeated byte follows. UnpackBits fills an output row of fixed size from
 * the input. PackBits appends the encoding of one row to a buffer that may already hold data.
 */
#include "gfx/codecs/PackBits.h"

#include "gfx/codecs/ByteReader.h"

#include <cstring>

namespace ix::gfx::codecs {

void UnpackBits(ByteView packed, std::span<std::uint8_t> out, const char* format)
{
    ByteReader in(packed, format);
    std::size_t at = 0;
    while (at < out.size()) {
        // A header n of 0..127 copies the next n + 1 bytes, and -1..-127 repeats the next byte 1 -
        // n times (2..128). A header of -128 does nothing. Decoding stops once the row is full,
        // and any later bytes stay unread.
        const auto n = static_cast<std::int8_t>(in.U8());
        if (n >= 0) {
            const std::size_t count = static_cast<std::size_t>(n) + 1;
            if (count > out.size() - at) in.Fail("run past the row");
            ByteView literal = in.Bytes(count);
            std::memcpy(out.data() + at, literal.data(), count);
            at += count;
        } else if (n != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - n);
            if (count > out.size() - at) in.Fail("run past the row");
            std::memset(out.data() + at, in.U8(), count);
            at += count;
        }
    }
}

void PackBits(ByteView row, Bytes& out)
{
    std::size_t i = 0;
    const std::size_t n = row.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
        // Example: AA AA AA 01 02 gives FE AA (a run of 3, header 1 - 3), then 01 01 02 (a literal
        // of 2).
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(1 - static_cast<int>(run))));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // A literal stops before two equal bytes, so that they can start a run of their own.
        while (i + literal < n && literal < 128 && !(i + literal + 1 < n && row[i + literal] == row[i + literal + 1]))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(i),
                   row.begin() + static_cast<std::ptrdiff_t>(i + literal));
        i += literal;
    }
}

} // namespace ix::gfx::codecs
