#pragma once

namespace zorel::ui {

// Whether a change of look runs its animation or shows its end at once.
enum class Transition { Animated, Immediate };

} // namespace zorel::ui
