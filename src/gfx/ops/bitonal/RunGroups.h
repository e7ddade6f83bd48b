// RunGroups: 8-connected groups of pixels found from their horizontal runs, row by row.
//
// Each row's runs are added in order from left to right; a run joins every run of the
// row above that touches it, diagonals included. Groups carry the sum of their runs'
// weights (a pixel count, a count of strong pixels). Union-find over runs: memory and
// time grow with the number of runs, not of pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ix::gfx {

class RunGroups {
public:
    struct Run {
        int x0 = 0; // first pixel
        int x1 = 0; // one past the last
        std::uint32_t group = 0;
    };

    // Starts the next row; the runs added before it form the row above.
    void NextRow()
    {
        above_ = rowStart_.empty() ? 0 : rowStart_.back();
        rowStart_.push_back(runs_.size());
        cursor_ = above_;
    }

    void Add(int x0, int x1, std::int64_t weight)
    {
        const std::size_t here = rowStart_.back();
        Run run{x0, x1, static_cast<std::uint32_t>(parent_.size())};
        parent_.push_back(run.group);
        weight_.push_back(weight);
        rank_.push_back(0);
        // Runs above that end before this one's reach cannot touch later runs either.
        while (cursor_ < here && runs_[cursor_].x1 < x0) ++cursor_;
        for (std::size_t b = cursor_; b < here && runs_[b].x0 <= x1; ++b) Join(run.group, runs_[b].group);
        runs_.push_back(run);
    }

    int Rows() const { return static_cast<int>(rowStart_.size()); }
    // The runs of row i (0 for the first row started).
    std::pair<std::size_t, std::size_t> RowRuns(int i) const
    {
        const auto k = static_cast<std::size_t>(i);
        return {rowStart_[k], k + 1 < rowStart_.size() ? rowStart_[k + 1] : runs_.size()};
    }
    const Run& At(std::size_t i) const { return runs_[i]; }
    std::int64_t GroupWeight(const Run& run) { return weight_[Find(run.group)]; }

private:
    std::uint32_t Find(std::uint32_t g)
    {
        while (parent_[g] != g) {
            parent_[g] = parent_[parent_[g]];
            g = parent_[g];
        }
        return g;
    }
    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b) return;
        if (rank_[a] < rank_[b]) std::swap(a, b);
        if (rank_[a] == rank_[b]) ++rank_[a];
        parent_[b] = a;
        weight_[a] += weight_[b];
    }

    std::vector<Run> runs_;
    std::vector<std::size_t> rowStart_;
    std::vector<std::uint32_t> parent_;
    std::vector<std::int64_t> weight_;
    std::vector<std::uint8_t> rank_; // union by rank keeps the trees shallow
    std::size_t above_ = 0;
    std::size_t cursor_ = 0;
};

} // namespace ix::gfx
