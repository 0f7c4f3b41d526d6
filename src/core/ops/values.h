#pragma once

#include "linepass.h"

#include "document/recordwriter.h"

#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// ---- Value functions: the text of one field in, its new text out ----
//
// Texts are UTF-8. Positions, lengths and counts are Unicode characters (code points), so
// "Zürich" is 6 characters long. Bytes that are not valid UTF-8 are kept as they are and
// count with the character before them. A function whose result can be the value itself,
// or a part of it, returns a view into the value; the others build the result in scratch
// and return a view of it.

// The number of characters of text.
qint64 characterCount(std::string_view text);
// The first n characters of text: all of it when n is at least its length, none when n <= 0.
std::string_view firstCharacters(std::string_view text, qint64 n);
// The last n characters of text, by the same rule.
std::string_view lastCharacters(std::string_view text, qint64 n);

// prefix, value, suffix.
std::string_view addAffix(std::string_view value, std::string_view prefix, std::string_view suffix,
                          std::string &scratch);
// text inserted before character position (from 1): 1 or less puts it in front, one past
// the last character or more appends it.
std::string_view insertText(std::string_view value, std::string_view text, qint64 position,
                            std::string &scratch);

enum class SignMove
{
    FrontToBack, // "-12" becomes "12 -"
    BackToFront, // "12-" becomes "- 12"
};
// The value without blanks at its ends and without spaces inside; when its sign (+ or -) is
// at the end the move starts from, the sign goes to the other end with gap spaces between
// (none when gap <= 0). A value without a sign there, or with nothing but blanks, stays as it
// was.
std::string_view moveSign(std::string_view value, SignMove move, qint64 gap, std::string &scratch);

enum class CharacterEnd
{
    First,
    Last,
};
// The value without its first (or last) count characters: empty when count reaches its
// length, unchanged when count <= 0.
std::string_view deleteCharacters(std::string_view value, qint64 count, CharacterEnd end);

// "0"s in front of a value shorter than width characters, up to width; an empty value
// becomes width zeros. A leading "+" or "-" stays in front, the zeros go after it
// ("-316.63" to width 10 is "-000316.63"). Other values stay as they are.
std::string_view addLeadingZeros(std::string_view value, qint64 width, std::string &scratch);
// The value without its leading run of "0" characters ("000" becomes empty, "0.50" ".50").
std::string_view deleteLeadingZeros(std::string_view value);

enum class TrimSide
{
    Both,
    Leading,
    Trailing,
};
// The value without characters of code 32 and below at the chosen end(s).
std::string_view trimSpaces(std::string_view value, TrimSide side);

// ---- The value pass: one value function over the chosen fields of the chosen lines ----

// A value function bound to its inputs. The returned view may point into value or scratch.
using ValueEdit = std::function<std::string_view(std::string_view value, std::string &scratch)>;

// What happens to a line that has fewer fields than the grid has columns.
enum class ShortLines
{
    NeedChosen,  // it stays as it is and is reported when it lacks a chosen field
    NeedAll,     // it stays as it is and is reported, whichever fields were chosen
    EditPresent, // its chosen fields that exist change; each missing one is reported
};

struct ValuePass
{
    std::string_view separator; // the document's: the one its lines are written with
    WriteOptions options;
    int columnCount = 0;     // the grid's columns
    std::vector<int> fields; // the chosen fields, ascending and distinct
    bool everyField = false; // instead of the chosen ones, every field of every line
    ShortLines shortLines = ShortLines::NeedChosen;
    RowChoice rows;
};

using ValuePassOutcome = LinePassOutcome;

// Applies edit to the chosen fields of the chosen lines. A line whose fields all keep their
// values is left as it is; a changed line is rebuilt from all of its fields through the record
// writer and the separator.
ValuePassOutcome applyValueEdit(LineStore &lines, const ValuePass &pass, const ValueEdit &edit,
                                OperationContext &context);

// ---- The members of the family, with their own rules for short lines ----

// Where a member works: the document's separator and writer options, the grid's column count
// and the lines.
struct ValueTarget
{
    std::string_view separator;
    WriteOptions options;
    int columnCount = 0;
    RowChoice rows;
};

// The columns of a check-list member: all grid columns, or the checked ones.
struct ColumnSet
{
    bool all = false;
    std::vector<int> checked; // ascending and distinct
};

// One column C (a line without field C is reported).
ValuePassOutcome addPrefixSuffix(LineStore &lines, const ValueTarget &target, int column,
                                 std::string_view prefix, std::string_view suffix,
                                 OperationContext &context);
ValuePassOutcome insertCharacters(LineStore &lines, const ValueTarget &target, int column,
                                  std::string_view text, qint64 position, OperationContext &context);
ValuePassOutcome moveSigns(LineStore &lines, const ValueTarget &target, int column, SignMove move,
                           qint64 gap, OperationContext &context);

// Check-list members: a line shorter than the grid is reported and stays, except that adding
// zeros to checked columns changes the fields the line has and reports each missing one.
// Nothing checked changes nothing.
ValuePassOutcome deleteCharactersIn(LineStore &lines, const ValueTarget &target,
                                    const ColumnSet &columns, qint64 count, CharacterEnd end,
                                    OperationContext &context);
ValuePassOutcome addLeadingZerosIn(LineStore &lines, const ValueTarget &target, const ColumnSet &columns,
                                   qint64 width, OperationContext &context);
ValuePassOutcome deleteLeadingZerosIn(LineStore &lines, const ValueTarget &target,
                                      const ColumnSet &columns, OperationContext &context);

// Every field of every chosen line. The writer's own trimming is off for this pass, so only
// the chosen side is trimmed; target.options is not changed.
ValuePassOutcome removeSpaces(LineStore &lines, const ValueTarget &target, TrimSide side,
                              OperationContext &context);

struct FieldWidthOutcome
{
    bool stopped = false;
    qint64 width = 0; // the greatest number of characters in the column
};
// The widest value of field column over every line (lines without it count as empty).
FieldWidthOutcome greatestFieldWidth(const LineStore &lines, std::string_view separator, int column,
                                     OperationContext &context);
