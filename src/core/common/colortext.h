#pragma once

#include <QString>

#include <optional>

// Colours are kept the way the settings file writes them: 0x00BBGGRR (red in the low
// byte). A value whose top byte is 0xFF names a system colour by its number in the low
// byte (window, window text, highlight, ...), resolved against the desktop's palette when
// painting.
namespace ColorValue {
constexpr quint32 systemFlag = 0xFF000000u;
constexpr quint32 none = 0x1FFFFFFFu;    // "clNone"
constexpr quint32 standard = 0x20000000u; // "clDefault": the control's own colour

constexpr bool isSystem(quint32 value) { return (value & 0xFF000000u) == systemFlag; }
constexpr int systemIndex(quint32 value) { return int(value & 0xFFu); }
constexpr quint32 rgb(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}
constexpr int red(quint32 value) { return int(value & 0xFF); }
constexpr int green(quint32 value) { return int((value >> 8) & 0xFF); }
constexpr int blue(quint32 value) { return int((value >> 16) & 0xFF); }

// System colour numbers the painter resolves.
enum SystemColor : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};
} // namespace ColorValue

// Reads a colour text: a colour name such as "clYellow" or "clWindow" (any case), a
// dollar sign and hexadecimal digits ("$00E1FFFF"), or a decimal number. nullopt when the
// text is none of these.
std::optional<quint32> colorFromText(const QString &text);
// The text a colour is written as: its name when it has one, else "$" and eight
// hexadecimal digits.
QString colorToText(quint32 value);
