#pragma once

#include <cstdint>

namespace zorel::ui::graph {

// A linear congruential generator that each layout owns and never reseeds, so the same
// data always settles into the same picture.
class LayoutRandom {
public:
    double next() {
        state_ = 1664525u * state_ + 1013904223u; // wraps modulo 2^32
        return state_ / 4294967296.0;
    }

    // A tiny nonzero offset that stands in for an exactly zero coordinate difference, so
    // that coincident nodes are pushed apart in some direction instead of dividing by 0.
    double jiggle() { return (next() - 0.5) * 1e-6; }

private:
    std::uint32_t state_ = 1;
};

} // namespace zorel::ui::graph
