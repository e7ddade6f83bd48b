#pragma once
// NumberSpec: the settings of a number field and how it takes its parameter.
#include <optional>

namespace ix::editors {

// How a number field takes its parameter: D shows any digits-only text, P also treats a
// digits-only 0 as no number.
enum class NumberRule { D, P };

struct NumberSpec {
    int min = 0;
    int max = 0;
    int start = 0;
    int maxLength = 0;
    NumberRule rule = NumberRule::D;
    std::optional<int> otherwise; // the value for a parameter the rule does not show

    constexpr NumberSpec Else(int value) const
    {
        NumberSpec spec = *this;
        spec.otherwise = value;
        return spec;
    }
};

constexpr NumberSpec Range(int min, int max, int start, int maxLength, NumberRule rule = NumberRule::D)
{
    NumberSpec spec{};
    spec.min = min;
    spec.max = max;
    spec.start = start;
    spec.maxLength = maxLength;
    spec.rule = rule;
    return spec;
}

} // namespace ix::editors
