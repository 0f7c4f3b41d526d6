#include "colourtext.h"

#include <array>

namespace {

struct NamedColour
{
    const char *name;
    int value;
};

constexpr int systemColour(int index)
{
    return int(0xFF000000u | unsigned(index));
}

// The colour constants a settings file may name, in 00BBGGRR. Where two names share a
// value, the first one is the one written. The system colours (window, highlight, ...)
// carry 0xFF in the top byte and their number in the low byte; the grid resolves them
// against the desktop's palette.
constexpr std::array<NamedColour, 54> kNamedColours{{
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
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", systemColour(0)},
    {"clBackground", systemColour(1)},
    {"clActiveCaption", systemColour(2)},
    {"clInactiveCaption", systemColour(3)},
    {"clMenu", systemColour(4)},
    {"clWindow", systemColour(5)},
    {"clWindowFrame", systemColour(6)},
    {"clMenuText", systemColour(7)},
    {"clWindowText", systemColour(8)},
    {"clCaptionText", systemColour(9)},
    {"clActiveBorder", systemColour(10)},
    {"clInactiveBorder", systemColour(11)},
    {"clAppWorkSpace", systemColour(12)},
    {"clHighlight", systemColour(13)},
    {"clHighlightText", systemColour(14)},
    {"clBtnFace", systemColour(15)},
    {"clBtnShadow", systemColour(16)},
    {"clGrayText", systemColour(17)},
    {"clBtnText", systemColour(18)},
    {"clInactiveCaptionText", systemColour(19)},
    {"clBtnHighlight", systemColour(20)},
    {"cl3DDkShadow", systemColour(21)},
    {"cl3DLight", systemColour(22)},
    {"clInfoText", systemColour(23)},
    {"clInfoBk", systemColour(24)},
    {"clHotLight", systemColour(26)},
    {"clGradientActiveCaption", systemColour(27)},
    {"clGradientInactiveCaption", systemColour(28)},
    {"clMenuHighlight", systemColour(29)},
    {"clMenuBar", systemColour(30)},
}};

} // namespace

std::optional<int> colourFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (const NamedColour &c : kNamedColours)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    bool ok = false;
    qlonglong value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Eight hexadecimal digits may set the top byte ($FF000000 and above are the system
    // colours); they are kept as the same 32 bits.
    if (!ok || value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return int(quint32(value));
}

QString colourToText(int colour)
{
    for (const NamedColour &c : kNamedColours)
        if (c.value == colour)
            return QLatin1String(c.name);
    return u'$' + QStringLiteral("%1").arg(quint32(colour), 8, 16, QLatin1Char('0')).toUpper();
}
