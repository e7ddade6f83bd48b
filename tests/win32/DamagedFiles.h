// DamagedFiles: how many damaged copies of a good file (support/DamagedCopies.h) the
// codecs refuse; every copy they do not refuse must decode to at least one picture.
#pragma once

#include "support/DamagedCopies.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"

namespace ixwin {

inline int RefusedDamagedCopies(const ix::gfx::codecs::Bytes& whole, std::size_t steps)
{
    int refused = 0;
    ixtest::ForEachDamagedCopy(whole, steps, [&](const ix::gfx::codecs::Bytes& damaged, std::size_t) {
        try {
            const auto pictures = ix::gfx::codecs::DecodePictures(damaged);
            IX_CHECK(!pictures || !pictures->empty());
        } catch (const ix::gfx::GfxError&) {
            ++refused;
        }
    });
    return refused;
}

} // namespace ixwin
