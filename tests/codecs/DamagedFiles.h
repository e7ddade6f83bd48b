// DamagedFiles: every damaged copy of a good file (support/DamagedCopies.h) is refused
// with GfxError or decodes to at least one picture; nothing else escapes (the sanitizer
// runs check memory safety on the way).
#pragma once

#include "support/DamagedCopies.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"

#include <gtest/gtest.h>

namespace ix::gfx::codecs::testing {

inline void ExpectDamagedCopiesHarmless(const Bytes& whole, std::size_t steps)
{
    ixtest::ForEachDamagedCopy(whole, steps, [](const Bytes& damaged, std::size_t cut) {
        try {
            const auto pictures = DecodePictures(damaged);
            if (pictures) {
                EXPECT_FALSE(pictures->empty()) << cut;
            }
        } catch (const GfxError&) {
        }
    });
}

} // namespace ix::gfx::codecs::testing
