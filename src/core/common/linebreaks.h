#pragma once

#include <QString>

#include <string>
#include <string_view>

// A value the user gives an operation (typed, pasted, or on the command line) never splits
// a record: the loader ends a line at every line break, quoted or not, so a break written into
// a field would turn one record into two on the next load. Each line break (CR LF, CR, LF,
// U+2028, U+2029) becomes one space, as in the record edit window.
void flattenLineBreaks(std::string_view text, std::string &out);
std::string withoutLineBreaks(std::string_view text);
QString withoutLineBreaks(const QString &text);

