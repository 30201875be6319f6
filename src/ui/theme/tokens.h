#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace zorel::ui::theme {

// The named values of the one dark theme. Views use them by name through these constants;
// the style sheet refers to them as @name.
struct Token {
    const char* name;
    const char* value;
};

// Every token, in the order the theme lists them.
const QList<Token>& allTokens();

// The value of a token by name ("bg-0", "radius-sm", ...); empty when unknown.
QString tokenValue(QStringView name);

// Base font size: 1 rem.
inline constexpr int remPx = 14;
inline constexpr int rem(double factor) { return int(factor * remPx + 0.5); }

namespace color {
inline const QColor bg0{0x16, 0x16, 0x16};
inline const QColor bg1{0x1e, 0x1e, 0x1e};
inline const QColor bg2{0x25, 0x25, 0x25};
inline const QColor bg3{0x2d, 0x2d, 0x2d};
inline const QColor bg4{0x36, 0x36, 0x36};
inline const QColor tx1{0xe8, 0xe8, 0xe8};
inline const QColor tx2{0xa8, 0xa8, 0xa8};
inline const QColor tx3{0x68, 0x68, 0x68};
inline const QColor accent{0x7c, 0x6d, 0xff};
inline const QColor accentDim{124, 109, 255, 31}; // 12 %
inline const QColor gold{0xf0, 0xa5, 0x00};
inline const QColor border{0x2a, 0x2a, 0x2a};
inline const QColor borderLight{0x33, 0x33, 0x33};
inline const QColor graphNode{0xa7, 0x8b, 0xfa};
inline const QColor rowHover{255, 255, 255, 10}; // white at 4 %
} // namespace color

namespace size {
inline constexpr int iconW = 48;
inline constexpr int sidebarW = 260;
inline constexpr int radiusSm = 4;
inline constexpr int radiusMd = 8;
inline constexpr int radiusLg = 12;
} // namespace size

// Stacking order of the layers that float over the workspace, lowest first.
namespace layer {
inline constexpr int sidebar = 90;
inline constexpr int dock = 100;
inline constexpr int popover = 9999;
inline constexpr int palette = 20000;
inline constexpr int settings = 30000;
inline constexpr int linkDialog = 50000;
} // namespace layer

} // namespace zorel::ui::theme
