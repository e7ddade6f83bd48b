// DamagedFiles: what the codecs make of the damaged copies of a good file
// (DamagedCopies.h). Every copy must be refused with GfxError or decode to at least one
// picture; anything else thrown escapes to the test, and the sanitizer runs check memory
// safety on the way. The Linux tests and the Windows cases check the outcome with their
// own assertions: the harmless decodes everywhere, and on Windows, where the system's
// readers stand in for some libraries, that damage is noticed at all.
#pragma once

#include "support/DamagedCopies.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"

#include <cstddef>
#include <vector>

namespace ixtest {

struct DamagedOutcome {
    int refused = 0;                           // copies refused with GfxError
    std::vector<std::size_t> decodedToNothing; // the cuts of copies that decoded to no picture

    bool Harmless() const { return decodedToNothing.empty(); }
};

inline DamagedOutcome DecodeDamagedCopies(const ix::gfx::codecs::Bytes& whole, std::size_t steps)
{
    DamagedOutcome outcome;
    ForEachDamagedCopy(whole, steps, [&](const ix::gfx::codecs::Bytes& damaged, std::size_t cut) {
        try {
            const auto pictures = ix::gfx::codecs::DecodePictures(damaged);
            if (pictures && pictures->empty()) outcome.decodedToNothing.push_back(cut);
        } catch (const ix::gfx::GfxError&) {
            ++outcome.refused;
        }
    });
    return outcome;
}

} // namespace ixtest
