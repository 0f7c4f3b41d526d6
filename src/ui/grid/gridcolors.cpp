#include "gridcolors.h"

namespace {

constexpr quint32 kNone = 0x1FFFFFFF;
constexpr quint32 kDefault = 0x20000000;

// The system colours by their number.
QColor systemColor(int index, const QPalette &palette)
{
    switch (index) {
    case 5:  // window
    case 4:  // menu
    case 30: // menu bar
        return palette.color(QPalette::Base);
    case 8: // window text
    case 7: // menu text
    case 9: // caption text
        return palette.color(QPalette::Text);
    case 13: // highlight
    case 29: // menu highlight
    case 2:  // active caption
    case 27: // gradient of the active caption
    case 26: // hot light
        return palette.color(QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 16: // button shadow
        return palette.color(QPalette::Mid);
    case 21: // dark 3D shadow
    case 6:  // window frame
        return palette.color(QPalette::Shadow);
    case 20: // button highlight
    case 22: // 3D light
        return palette.color(QPalette::Light);
    case 17: // grey text
    case 19: // inactive caption text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 23: // tool tip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tool tip background
        return palette.color(QPalette::ToolTipBase);
    default: // button face, background, work space, borders, inactive captions, scroll bar
        return palette.color(QPalette::Button);
    }
}

} // namespace

QColor paintColor(int value, const QPalette &palette, const QColor &fallback)
{
    const auto v = quint32(value);
    if (v == kNone || v == kDefault)
        return fallback;
    if ((v & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(v & 0xFFu), palette);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int storedColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
