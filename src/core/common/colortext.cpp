/*
 * Turns colour texts from the settings file into 32-bit colour values and back. Both directions
 * scan one name table in order, so a name reads case-insensitively as its value and a value writes
 * as its first name. A value without a name reads as a "$" or "0x" hexadecimal number or a signed
 * decimal one, and writes as "$" with eight uppercase hexadecimal digits.
 */
#include "colortext.h"

#include <array>

namespace {

struct NamedColor
{
    const char *name;
    quint32 value;
};

// A system colour value has the flag in the top byte and the index in the low byte, so
// sys(ColorValue::Highlight) is 0xFF00000D.
constexpr quint32 sys(int index) { return ColorValue::systemFlag | quint32(index); }

// Where two names share a value, the first one is the one written.
constexpr std::array<NamedColor, 54> kNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clNone", ColorValue::none},
    {"clDefault", ColorValue::standard},
    {"clScrollBar", sys(ColorValue::ScrollBar)},
    {"clBackground", sys(ColorValue::Background)},
    {"clActiveCaption", sys(ColorValue::ActiveCaption)},
    {"clInactiveCaption", sys(ColorValue::InactiveCaption)},
    {"clMenu", sys(ColorValue::Menu)},
    {"clWindow", sys(ColorValue::Window)},
    {"clWindowFrame", sys(ColorValue::WindowFrame)},
    {"clMenuText", sys(ColorValue::MenuText)},
    {"clWindowText", sys(ColorValue::WindowText)},
    {"clCaptionText", sys(ColorValue::CaptionText)},
    {"clActiveBorder", sys(ColorValue::ActiveBorder)},
    {"clInactiveBorder", sys(ColorValue::InactiveBorder)},
    {"clAppWorkSpace", sys(ColorValue::AppWorkSpace)},
    {"clHighlight", sys(ColorValue::Highlight)},
    {"clHighlightText", sys(ColorValue::HighlightText)},
    {"clBtnFace", sys(ColorValue::BtnFace)},
    {"clBtnShadow", sys(ColorValue::BtnShadow)},
    {"clGrayText", sys(ColorValue::GrayText)},
    {"clBtnText", sys(ColorValue::BtnText)},
    {"clInactiveCaptionText", sys(ColorValue::InactiveCaptionText)},
    {"clBtnHighlight", sys(ColorValue::BtnHighlight)},
    {"cl3DDkShadow", sys(ColorValue::DkShadow3D)},
    {"cl3DLight", sys(ColorValue::Light3D)},
    {"clInfoText", sys(ColorValue::InfoText)},
    {"clInfoBk", sys(ColorValue::InfoBk)},
    {"clHotLight", sys(ColorValue::HotLight)},
    {"clGradientActiveCaption", sys(ColorValue::GradientActiveCaption)},
    {"clGradientInactiveCaption", sys(ColorValue::GradientInactiveCaption)},
    {"clMenuHighlight", sys(ColorValue::MenuHighlight)},
    {"clMenuBar", sys(ColorValue::MenuBar)},
}};

} // namespace

std::optional<quint32> colorFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The names are scanned, case-insensitively, before any number is parsed, so " clyellow "
    // reads as 0x00FFFF once it is trimmed.
    for (const NamedColor &c : kNames)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    bool ok = false;
    qint64 value = 0;
    // "$" and "0x" both parse the rest in base 16; anything else is parsed in base 10, so "FF"
    // alone fails.
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // A colour is 32 bits; negative decimals are how system colours read as signed numbers.
    if (!ok || value > qint64(0xFFFFFFFFu) || value < qint64(INT32_MIN))
        return std::nullopt;
    // Negative values wrap into the top of the unsigned range: -16777211 becomes 0xFF000005, the
    // system colour Window.
    return quint32(value);
}

QString colorToText(quint32 value)
{
    // The first match wins, so 0xC0C0C0 writes as "clSilver" and never as "clLtGray", and 65535
    // read as a decimal writes back as "clYellow".
    for (const NamedColor &c : kNames)
        if (c.value == value)
            return QLatin1String(c.name);
    // The value is zero-padded to eight digits and uppercased, so 0x00E1FFFF gives "$00E1FFFF".
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}
