#pragma once

#include <QString>

#include <optional>
#include <string_view>

// The five separator choices the user picks from.
enum class SeparatorChoice { Comma, Semicolon, Tab, Pipe, Other };

// The text a separator is stored under in the settings: a tab becomes "_TAB_" because a
// raw tab would not survive in a settings value.
QString separatorForIni(const QString &separator);
// The separator a stored text stands for ("_TAB_" and a raw tab both mean tab).
QString separatorFromIni(const QString &stored);
// The choice a separator value selects: ",", ";" and "|" their own; tab (or "_TAB_") Tab;
// anything else, the empty text included, Other.
SeparatorChoice separatorChoice(const QString &separator);
// The separator value of a choice; otherText is the Other field's text.
QString separatorValue(SeparatorChoice choice, const QString &otherText);
// The status bar text of a choice, e.g. " comma , " or " other :".
QString separatorStatusText(SeparatorChoice choice, const QString &otherText);

// Picks the separator of a line: the first of tab, ";", ",", "|", ":", "^" that occurs
// anywhere in it (quoted values included). The order decides, not the count.
std::optional<QString> DetectSeparator(std::string_view line);
