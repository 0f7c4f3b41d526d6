#pragma once

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// Where the grid's column captions come from.
struct CaptionOptions
{
    bool useStartRow = false;  // "Use Start Row as Column Captions"
    bool numberPrefix = false; // "with Number Prefix"
    QString prefix = QStringLiteral("Column");
    int colstart = 1; // the number of the first generic caption: 1 or 0
};

// Whether start-row fields lose their surrounding blanks. The grid build trims them; a
// later caption refresh shows the fields as they stand.
enum class CaptionTrim
{
    Trim,
    Keep
};

// The text without the characters of code 32 and below at both ends.
QString trimBlanks(const QString &text);

// prefix + " " + (column + colstart): "Column 1", "Column 2", ...
QString genericCaption(const QString &prefix, int column, int colstart);
// A start-row field as caption, "3_" in front with the number prefix (column counted from 1).
QString startRowCaption(const QString &field, int column, bool numberPrefix, CaptionTrim trim);

// The captions of columns 0 .. columns-1. fields are the start row's values; with
// start-row captions a column beyond them gets no caption.
QStringList columnCaptions(const CaptionOptions &options, const std::vector<std::string_view> &fields,
                           int columns, CaptionTrim trim);
