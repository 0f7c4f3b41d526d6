/*
 * Replaces each line break in a text with one space, both in UTF-8 byte strings and in QStrings;
 * every other character is copied unchanged.
 */
#include "linebreaks.h"

void flattenLineBreaks(std::string_view text, std::string &out)
{
    out.clear();
    // The output never grows, since each break of one to three bytes becomes one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, so "a\r\nb" gives "a b" while "a\n\nb" gives "a  b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back(' ');
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // E2 80 A8 and E2 80 A9 are the UTF-8 forms of U+2028 and U+2029; their two
            // continuation bytes are skipped.
            i += 2;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
}

std::string withoutLineBreaks(std::string_view text)
{
    std::string out;
    flattenLineBreaks(text, out);
    return out;
}

QString withoutLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out.append(QLatin1Char(' '));
        } else if (c == QChar(0x2028) || c == QChar(0x2029)) {
            out.append(QLatin1Char(' '));
        } else {
            out.append(c);
        }
    }
    return out;
}
