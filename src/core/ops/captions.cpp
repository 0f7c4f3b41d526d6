/*
 * Builds the grid's column captions: for each column either a generic caption of a prefix and a
 * number, or the start row's field, optionally trimmed of blanks and led by the column's number
 * counted from 1.
 */
#include "captions.h"

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Code 32 and below covers the space, tabs, line breaks and the other control characters.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString genericCaption(const QString &prefix, int column, int colstart)
{
    // Prefix "Column", column 0 and colstart 1 give "Column 1"; with colstart 0 they give "Column
    // 0".
    return prefix + QLatin1Char(' ') + QString::number(column + colstart);
}

QString startRowCaption(const QString &field, int column, bool numberPrefix, CaptionTrim trim)
{
    const QString text = trim == CaptionTrim::Trim ? trimBlanks(field) : field;
    // The number prefix ignores colstart: column 2 with field "name" gives "3_name".
    return numberPrefix ? QString::number(column + 1) + QLatin1Char('_') + text : text;
}

QStringList columnCaptions(const CaptionOptions &options, const std::vector<std::string_view> &fields,
                           int columns, CaptionTrim trim)
{
    QStringList captions;
    captions.reserve(columns);
    for (int k = 0; k < columns; ++k) {
        if (!options.useStartRow) {
            captions << genericCaption(options.prefix, k, options.colstart);
        } else if (std::size_t(k) < fields.size()) {
            const std::string_view f = fields[std::size_t(k)];
            captions << startRowCaption(QString::fromUtf8(f.data(), qsizetype(f.size())), k,
                                        options.numberPrefix, trim);
        } else {
            captions << QString();
        }
    }
    return captions;
}
