#pragma once

namespace zorel::ui::graph {

// The two settings a view gives its layout; fixed for the layout's lifetime.
struct LayoutSettings {
    double manyBodyStrength; // the charge of every node; negative repels
    double linkDistance;     // the rest length of every spring

    // The full graph pane spreads the graph wide; the small sidebar copy packs it tighter.
    static constexpr LayoutSettings fullPane() { return {-200.0, 100.0}; }
    static constexpr LayoutSettings mini() { return {-60.0, 40.0}; }
};

} // namespace zorel::ui::graph
