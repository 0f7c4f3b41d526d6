/*
 * Maps separators between their settings text, the user's five choices and the status bar text,
 * and guesses a separator from a sample line. Tab is the only value with a distinct stored form.
 */
#include "separator.h"

namespace {
const QString kTab = QStringLiteral("\t");
const QString kTabIni = QStringLiteral("_TAB_");
} // namespace

QString separatorForIni(const QString &separator) { return separator == kTab ? kTabIni : separator; }

// Any stored text other than "_TAB_" is returned as it is, so a raw tab also comes back as tab.
QString separatorFromIni(const QString &stored) { return stored == kTabIni ? kTab : stored; }

SeparatorChoice separatorChoice(const QString &separator)
{
    if (separator == QLatin1String(","))
        return SeparatorChoice::Comma;
    if (separator == QLatin1String(";"))
        return SeparatorChoice::Semicolon;
    if (separator == QLatin1String("|"))
        return SeparatorChoice::Pipe;
    // Accepting "_TAB_" here lets a value read from the settings but not yet passed through
    // separatorFromIni still select Tab.
    if (separator == kTab || separator == kTabIni)
        return SeparatorChoice::Tab;
    return SeparatorChoice::Other;
}

QString separatorValue(SeparatorChoice choice, const QString &otherText)
{
    switch (choice) {
    case SeparatorChoice::Comma:
        return QStringLiteral(",");
    case SeparatorChoice::Semicolon:
        return QStringLiteral(";");
    case SeparatorChoice::Tab:
        return kTab;
    case SeparatorChoice::Pipe:
        return QStringLiteral("|");
    case SeparatorChoice::Other:
        break;
    }
    // Other returns otherText unchanged, even when it is empty.
    return otherText;
}

QString separatorStatusText(SeparatorChoice choice, const QString &otherText)
{
    switch (choice) {
    case SeparatorChoice::Comma:
        return QStringLiteral(" comma , ");
    case SeparatorChoice::Semicolon:
        return QStringLiteral(" semi colon ; ");
    case SeparatorChoice::Tab:
        return QStringLiteral(" tab ");
    case SeparatorChoice::Pipe:
        return QStringLiteral(" pipe | ");
    case SeparatorChoice::Other:
        break;
    }
    return QStringLiteral(" other ") + otherText;
}

std::optional<QString> DetectSeparator(std::string_view line)
{
    // The list order decides: "a,b;c" gives ";" because ';' is tried before ','. A line with none
    // of these characters, the empty line included, gives nullopt.
    for (char c : {'\t', ';', ',', '|', ':', '^'})
        if (line.find(c) != std::string_view::npos)
            return QString(QLatin1Char(c));
    return std::nullopt;
}
