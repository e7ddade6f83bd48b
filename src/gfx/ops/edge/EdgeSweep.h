// EdgeSweep: the word loops of the edge map's spreading, on rows of 64-bit words in
// which a row's pixel x is bit (x + 1) % 64 of word (x + 1) / 64 and a spare word of
// nothing follows the row's last word.
//
// A sweep row joins, in one row, the runs of joinable pixels that hold an edge or touch
// one in the row swept before. Leftwards the marks spread in doubling steps inside each
// word, every word on its own (so the words' steps overlap and vector registers take
// several words at once), and only the joining across words is a chain, one AND and one
// OR a word; rightwards an addition then carries each run's marks through the run.
// Rows are read from the word before their first: that word holds nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ix::gfx::edgesweep {

// One row of a sweep: `edge` becomes every joinable pixel of a run that holds an edge or
// touches one of `prev` (diagonals included). `words` words of each row are used, and
// as many of `tops`, the scratch of the leftward step.
void SweepRow(const std::uint64_t* joinable, std::uint64_t* edge, const std::uint64_t* prev, std::uint64_t* tops,
              std::size_t words);

// Each word's marks (its edges and the neighbours of the edges of `prev`, diagonals
// included, that are joinable) spread down, towards bit 0, through the word's runs of
// joinable bits; no word's runs reach into another. tops[k] becomes the run of joinable
// bits that ends word k at bit 63 (nothing when that bit is clear).
void SpreadDown(const std::uint64_t* joinable, std::uint64_t* edge, const std::uint64_t* prev, std::uint64_t* tops,
                std::size_t words);

// The row grown by one pixel to each side: the neighbours of its edges in the row
// (`words` words of `out`).
void Widen(const std::uint64_t* row, std::uint64_t* out, std::size_t words);

} // namespace ix::gfx::edgesweep
