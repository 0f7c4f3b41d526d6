// The value edits: each value function on one field (Unicode characters counted as
// characters), and the line pass that applies them to chosen columns of chosen lines.
#include "../linesupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "ops/linefields.h"
#include "ops/values.h"

#include <QTest>

#include <cstdint>
#include <limits>

using testsupport::linesOf;
using testsupport::storeOf;

namespace {

// Qt's toStdString gives UTF-8, which is the encoding the value functions count characters in.
std::string utf8(const QString &s)
{
    return s.toStdString();
}

// The view need not end in a NUL, so the explicit size is passed instead of relying on a
// terminator.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A value function with its inputs, by the name the table uses.
QString edited(const QString &function, const QString &value, const QString &argument, qint64 number)
{
    // Both inputs are converted once, up front, so one dispatch serves every table row.
    const std::string v = utf8(value);
    const std::string a = utf8(argument);
    // This is the work buffer the building functions receive. text() copies each result while v, a
    // and scratch are all still in scope.
    std::string scratch;
    // The table's single argument becomes the prefix, with an empty suffix; the "suffix" branch
    // below swaps the two.
    if (function == QLatin1String("prefix"))
        return text(addAffix(v, a, {}, scratch));
    if (function == QLatin1String("suffix"))
        return text(addAffix(v, {}, a, scratch));
    // For insert, number is the position, counted in characters.
    if (function == QLatin1String("insert"))
        return text(insertText(v, a, number, scratch));
    // For both sign directions, number is the gap of blanks put between the sign and the rest.
    if (function == QLatin1String("sign to back"))
        return text(moveSign(v, SignMove::FrontToBack, number, scratch));
    if (function == QLatin1String("sign to front"))
        return text(moveSign(v, SignMove::BackToFront, number, scratch));
    // For both delete branches, number is how many characters to drop from the chosen end.
    if (function == QLatin1String("delete first"))
        return text(deleteCharacters(v, number, CharacterEnd::First));
    if (function == QLatin1String("delete last"))
        return text(deleteCharacters(v, number, CharacterEnd::Last));
    // For zeros, number is the width to fill to, counted in characters.
    if (function == QLatin1String("add zeros"))
        return text(addLeadingZeros(v, number, scratch));
    if (function == QLatin1String("delete zeros"))
        return text(deleteLeadingZeros(v));
    // The three trim rows differ only in the TrimSide they pass.
    if (function == QLatin1String("trim both"))
        return text(trimSpaces(v, TrimSide::Both));
    if (function == QLatin1String("trim leading"))
        return text(trimSpaces(v, TrimSide::Leading));
    if (function == QLatin1String("trim trailing"))
        return text(trimSpaces(v, TrimSide::Trailing));
    // qFatal ends the run, so a misspelled function name in the table cannot pass unnoticed.
    qFatal("unknown function");
    return {};
}

// The default firstRow of 0 takes every line. A firstRow of 1 leaves the first line, the caption
// line in these tables, as it is.
ValueTarget targetOf(int columnCount, std::size_t firstRow = 0)
{
    ValueTarget target;
    target.separator = ",";
    target.columnCount = columnCount;
    target.rows = RowChoice::from(firstRow);
    return target;
}

} // namespace

// Each foo_data slot fills a table and QTest runs the matching foo slot once per row. The other
// slots are plain single tests.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void characters_data();
    void characters();
    void valueFunctions_data();
    void valueFunctions();
    void tooLongFails();
    void lineFieldsSplitAsTheSplitter_data();
    void lineFieldsSplitAsTheSplitter();
    void lineFieldsOnRandomLines();
    void rebuildCopiesOnlyWhatTheWriterWouldWrite();
    void oneColumnMembers_data();
    void oneColumnMembers();
    void checkListMembers_data();
    void checkListMembers();
    void nothingCheckedChangesNothing();
    void removeSpacesKeepsTheOtherSide();
    void stopKeepsTheLinesDone();
    void fieldWidthCountsCharacters();
};

// n is the number of characters asked for, count the expected total, first and last the expected n
// characters from each end.
void TestValues::characters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("ascii") << "abcdef" << 2 << 6 << "ab"
                           << "ef";
    // "Zürich" has six characters even though ü takes two bytes in UTF-8. A byte count would come
    // to seven.
    QTest::newRow("two-byte letters") << "Zürich" << 2 << 6 << "Zü"
                                      << "ch";
    // Five characters from the end starts at ü. The cut must fall before its two bytes, not
    // between them.
    QTest::newRow("cut after ü") << "Zürich" << 5 << 6 << "Züric"
                                 << "ürich";
    // The emoji counts as one character, although it is two UTF-16 units in a QString and four
    // bytes in UTF-8.
    QTest::newRow("outside the basic plane") << "a😀b" << 2 << 3 << "a😀"
                                             << "😀b";
    // An n larger than the value gives the whole value, not an error.
    QTest::newRow("n past the end") << "ab" << 5 << 2 << "ab"
                                    << "ab";
    // Zero and negative n both give an empty result from either end.
    QTest::newRow("n zero") << "ab" << 0 << 2 << ""
                            << "";
    QTest::newRow("n negative") << "ab" << -3 << 2 << ""
                                << "";
    QTest::newRow("empty") << "" << 1 << 0 << ""
                           << "";
}

// All three functions run on the same UTF-8 string, so the count and both cuts agree on where
// characters start.
void TestValues::characters()
{
    QFETCH(QString, value);
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const std::string v = utf8(value);
    // The cast makes both sides of QCOMPARE the same type.
    QCOMPARE(characterCount(v), qint64(count));
    QCOMPARE(text(firstCharacters(v, n)), first);
    QCOMPARE(text(lastCharacters(v, n)), last);
}

// argument feeds the text functions (prefix, suffix, insert). number is the position, gap, count
// or width, and is 0 where the function ignores it.
void TestValues::valueFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("prefix") << "prefix"
                            << "12"
                            << "X-" << qint64(0) << "X-12";
    QTest::newRow("suffix") << "suffix"
                            << "12"
                            << "€" << qint64(0) << "12€";

    // Insert: position 1 or less in front, one past the end or more appends.
    QTest::newRow("insert at 0") << "insert"
                                 << "abc"
                                 << "X" << qint64(0) << "Xabc";
    QTest::newRow("insert at 1") << "insert"
                                 << "abc"
                                 << "X" << qint64(1) << "Xabc";
    // Position 2 puts the text after the first character, so "abc" becomes "aXbc".
    QTest::newRow("insert at 2") << "insert"
                                 << "abc"
                                 << "X" << qint64(2) << "aXbc";
    QTest::newRow("insert at L+1") << "insert"
                                   << "abc"
                                   << "X" << qint64(4) << "abcX";
    QTest::newRow("insert at L+5") << "insert"
                                   << "abc"
                                   << "X" << qint64(8) << "abcX";
    // Position 3 counts ü as one character, so the dash lands after "Zü". A byte position would
    // fall inside ü.
    QTest::newRow("insert counts characters") << "insert"
                                              << "Zürich"
                                              << "-" << qint64(3) << "Zü-rich";
    // Position 3 after "a😀" shows that the four-byte emoji also counts as a single character.
    QTest::newRow("insert after emoji") << "insert"
                                        << "a😀b"
                                        << "-" << qint64(3) << "a😀-b";
    // Into an empty value, any position gives just the inserted text.
    QTest::newRow("insert into empty") << "insert"
                                       << ""
                                       << "X" << qint64(3) << "X";

    // The leading sign is removed, then gap blanks and the sign go to the end. "-12" with gap 1
    // gives "12 -".
    QTest::newRow("sign to back, one space") << "sign to back"
                                             << "-12"
                                             << "" << qint64(1) << "12 -";
    // Without a sign in front, "sign to back" leaves the value as it is, even when a sign stands
    // at the end.
    QTest::newRow("sign to back, no sign in front") << "sign to back"
                                                    << "12-"
                                                    << "" << qint64(1) << "12-";
    // Blanks around and inside the number go. " + 1 234 " with gap 2 becomes "1234", two blanks,
    // then "+".
    QTest::newRow("sign to back, blanks and inner spaces") << "sign to back"
                                                           << " + 1 234 "
                                                           << "" << qint64(2) << "1234  +";
    // A negative gap is taken as zero: "-5" becomes "5-" with no blank.
    QTest::newRow("sign to back, negative gap") << "sign to back"
                                                << "-5"
                                                << "" << qint64(-3) << "5-";
    QTest::newRow("sign to front") << "sign to front"
                                   << "12-"
                                   << "" << qint64(0) << "-12";
    // Moving to the front, the gap goes between the sign and the number: "7,5+" with gap 1 gives
    // "+ 7,5".
    QTest::newRow("sign to front, gap") << "sign to front"
                                        << "7,5+"
                                        << "" << qint64(1) << "+ 7,5";
    QTest::newRow("sign to front, no sign at the end") << "sign to front"
                                                       << "-12"
                                                       << "" << qint64(0) << "-12";
    // A value that is only a sign leaves nothing in front of the gap, so the result is one blank
    // and the sign.
    QTest::newRow("sign alone") << "sign to back"
                                << "-"
                                << "" << qint64(1) << " -";
    // A value with nothing to look at keeps what it has.
    QTest::newRow("sign of empty") << "sign to back"
                                   << ""
                                   << "" << qint64(1) << "";
    // Blanks alone are not trimmed by a sign move; the value is returned unchanged.
    QTest::newRow("sign of blanks") << "sign to front"
                                    << "   "
                                    << "" << qint64(1) << "   ";

    // Deleting more characters than the value has leaves an empty value.
    QTest::newRow("delete first 3 of 2") << "delete first"
                                         << "ab"
                                         << "" << qint64(3) << "";
    QTest::newRow("delete first 2") << "delete first"
                                    << "abcdef"
                                    << "" << qint64(2) << "cdef";
    QTest::newRow("delete last 2") << "delete last"
                                   << "abcdef"
                                   << "" << qint64(2) << "abcd";
    QTest::newRow("delete none") << "delete last"
                                 << "abc"
                                 << "" << qint64(0) << "abc";
    // A negative count deletes nothing.
    QTest::newRow("delete negative") << "delete first"
                                     << "abc"
                                     << "" << qint64(-2) << "abc";
    // Two characters from the front of "Zürich" are "Zü", leaving "rich".
    QTest::newRow("delete first of Zürich") << "delete first"
                                            << "Zürich"
                                            << "" << qint64(2) << "rich";
    // Five from the end of "Zürich" are "ürich", leaving "Z".
    QTest::newRow("delete last of Zürich") << "delete last"
                                           << "Zürich"
                                           << "" << qint64(5) << "Z";

    // The value has 3 characters and the width is 5, so 2 zeros go in front: "00123".
    QTest::newRow("zeros to width 5") << "add zeros"
                                      << "123"
                                      << "" << qint64(5) << "00123";
    QTest::newRow("zeros, already wider") << "add zeros"
                                          << "123456"
                                          << "" << qint64(5) << "123456";
    // An empty value gets the full width in zeros.
    QTest::newRow("zeros for empty") << "add zeros"
                                     << ""
                                     << "" << qint64(5) << "00000";
    // The width counts characters. "ü" is one character though two bytes, so width 3 adds 2 zeros.
    QTest::newRow("zeros count characters") << "add zeros"
                                            << "ü"
                                            << "" << qint64(3) << "00ü";
    // The sign stays in front; the width counts it.
    QTest::newRow("zeros after a minus") << "add zeros"
                                         << "-316.63"
                                         << "" << qint64(10) << "-000316.63";
    QTest::newRow("zeros after a plus") << "add zeros"
                                        << "+5"
                                        << "" << qint64(4) << "+005";
    // "-12" is already 3 characters, sign included, so width 3 adds nothing.
    QTest::newRow("signed, already wide") << "add zeros"
                                          << "-12"
                                          << "" << qint64(3) << "-12";
    // A sign that is not in front is an ordinary character: "12-" is 3 characters, so 2 zeros go
    // before it.
    QTest::newRow("sign inside stays") << "add zeros"
                                       << "12-"
                                       << "" << qint64(5) << "0012-";
    // Widths of 0 and below leave the value unchanged.
    QTest::newRow("zeros, width 0") << "add zeros"
                                    << "7"
                                    << "" << qint64(0) << "7";
    QTest::newRow("zeros, negative width") << "add zeros"
                                           << "7"
                                           << "" << qint64(-4) << "7";

    // An all-zero value becomes empty, not "0".
    QTest::newRow("delete zeros, all zero") << "delete zeros"
                                            << "000"
                                            << "" << qint64(0) << "";
    // The zero before the decimal point counts as leading, so "0.50" becomes ".50".
    QTest::newRow("delete zeros, decimal") << "delete zeros"
                                           << "0.50"
                                           << "" << qint64(0) << ".50";
    // A sign in front stops the deletion, so "-007" keeps its zeros.
    QTest::newRow("delete zeros, sign first") << "delete zeros"
                                              << "-007"
                                              << "" << qint64(0) << "-007";
    // Only the leading run of zeros goes; the zero after the letter stays.
    QTest::newRow("delete zeros, inner zero stays") << "delete zeros"
                                                    << "00a0"
                                                    << "" << qint64(0) << "a0";
    QTest::newRow("delete zeros, empty") << "delete zeros"
                                         << ""
                                         << "" << qint64(0) << "";

    // A tab is trimmed like a blank, while the blank between the letters stays.
    QTest::newRow("trim both") << "trim both"
                               << " a b \t"
                               << "" << qint64(0) << "a b";
    QTest::newRow("trim leading") << "trim leading"
                                  << " a b "
                                  << "" << qint64(0) << "a b ";
    QTest::newRow("trim trailing") << "trim trailing"
                                   << " a b "
                                   << "" << qint64(0) << " a b";
    // Control characters below the blank are trimmed along with blanks.
    QTest::newRow("trim control characters")
        << "trim both" << QString("\x01 x\x1f") << "" << qint64(0) << "x";
    // The no-break space is kept by the trim.
    QTest::newRow("trim keeps no-break space") << "trim both"
                                               << "\u00a0x"
                                               << "" << qint64(0) << "\u00a0x";
}

// Each row goes through edited(), which turns the function name into the actual call.
void TestValues::valueFunctions()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, argument);
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(edited(function, value, argument, number), expected);
}

void TestValues::tooLongFails()
{
    // A width or gap no line can hold fails with a message before anything is built.
    std::string scratch;
    // huge is the smallest width or gap past kMaxLineBytes. Both functions must throw, and scratch
    // must still be empty afterwards.
    const qint64 huge = qint64(kMaxLineBytes) + 1;
    QVERIFY_THROWS_EXCEPTION(OperationFailure, addLeadingZeros("1", huge, scratch));
    QVERIFY_THROWS_EXCEPTION(OperationFailure, moveSign("-1", SignMove::FrontToBack, huge, scratch));
    QVERIFY(scratch.empty());

    // The same check for a whole line pass, using the largest qint64 width on all columns.
    LineStore lines = storeOf({"1,2", "3,4"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // A try/catch is used here instead of QVERIFY_THROWS_EXCEPTION so the failure's message can be
    // checked.
    try {
        addLeadingZerosIn(lines, targetOf(2), ColumnSet{true, {}}, std::numeric_limits<qint64>::max(),
                          context);
        QFAIL("no failure");
    } catch (const OperationFailure &failure) {
        QVERIFY(failure.message().contains(QLatin1String("longer than a line can hold")));
    }
    // The failure comes before any line is changed, so both lines keep their text.
    QCOMPARE(linesOf(lines), (QStringList{"1,2", "3,4"}));
}

// Each line is split both by LineFields and by TNewCSV, and the field lists must match.
void TestValues::lineFieldsSplitAsTheSplitter_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");

    for (const char *line : {"", "a", "a,b,", ",", "\"a,b\",c", "\"a\"\"b\",c", "ab\"c,d\"e,f",
                             "\"abc,def", " a , b ", "x,\"\",y"})
        QTest::addRow("comma: %s", line) << "," << QString::fromUtf8(line);
    // A two-byte separator checks that LineFields matches on bytes of the UTF-8 separator.
    QTest::newRow("two-byte separator") << "§"
                                        << "a§b§\"c§d\"§";
    QTest::newRow("tab") << "\t"
                         << "a\tb\t";
    // A two-character separator and an empty one are compared as well, whatever each splitter
    // makes of them.
    QTest::newRow("no usable separator") << "||"
                                         << "a||b";
    QTest::newRow("empty separator") << ""
                                     << "a,b";
}

// TNewCSV gets the double quote as its quote character and the same separator, so both sides read
// the line under the same rules.
void TestValues::lineFieldsSplitAsTheSplitter()
{
    QFETCH(QString, separator);
    QFETCH(QString, line);
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    splitter.SetSourceString(line);
    // LineFields takes the separator as UTF-8 bytes.
    LineFields fields(separator.toStdString());
    // l stays alive while fields[i] are read after split().
    const std::string l = line.toStdString();
    fields.split(l);
    QStringList got;
    for (int i = 0; i < fields.count(); ++i)
        got << text(fields[i]);
    QCOMPARE(got, splitter.FieldList());
}

// This repeats the comparison on 20000 random lines for each of three separators.
void TestValues::lineFieldsOnRandomLines()
{
    // Quotes, doubled quotes, separators and blanks in every arrangement: the views must
    // give the splitter's values, also when a value is built from several stretches.
    const char *const pieces[] = {"a", ",", "\"", "\"\"", " ", "é", ";"};
    // The fixed seed makes every run see the same lines. It must be nonzero, because the xorshift
    // steps below keep a zero state at zero.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // This is one xorshift step with shifts 13, 7 and 17, returning the new state.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (const char *separator : {",", ";", "§"}) {
        TNewCSV splitter;
        splitter.setDQ(QStringLiteral("\""));
        splitter.setSeparatorUtf8(separator);
        LineFields fields(separator);
        // One splitter and one LineFields are reused for all lines, so each split must start fresh
        // from the previous line's state.
        for (int n = 0; n < 20000; ++n) {
            std::string line;
            // Lines are 0 to 15 pieces long, which covers the empty line too.
            const int length = int(next() % 16);
            for (int i = 0; i < length; ++i)
                line += (next() % 9 == 0) ? separator : pieces[next() % 7];
            splitter.SetSourceString(std::string_view(line));
            fields.split(line);
            // The counts are compared first so that indexing splitter.field(f) stays inside its
            // fields. The failing line is printed for each field.
            QCOMPARE(fields.count(), splitter.FieldCount());
            for (int f = 0; f < fields.count(); ++f)
                QVERIFY2(fields[f] == splitter.field(f), line.c_str());
        }
    }
}

// rebuildLine builds a line from the values alone. rebuildFrom also has the split fields and may
// copy unchanged ones as bytes. Both must give the same text.
void TestValues::rebuildCopiesOnlyWhatTheWriterWouldWrite()
{
    // Lines of every shape, some fields changed (to a new text or to a part of the old one):
    // the rebuild that copies unchanged fields as bytes must write what the writer writes.
    const char *const pieces[] = {"a", ",", "\"", "\"\"", " ", "é", "\t", "1"};
    // A different seed from the test above, so a different set of lines.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // One LineFields is reused for all 40000 lines.
    LineFields fields(",");
    std::string expected;
    std::string got;
    // Each field slot f gets its own string for new texts, so values keep pointing at live data. A
    // line has at most 17 pieces, hence at most 18 fields, so no two fields of one line share a
    // slot.
    std::vector<std::string> scratch(20);
    // 40000 random lines are built from the eight pieces, without a separator-only bias as in the
    // splitter test.
    for (int n = 0; n < 40000; ++n) {
        std::string line;
        const int length = int(next() % 18);
        for (int i = 0; i < length; ++i)
            line += pieces[next() % 8];
        fields.split(line);
        std::vector<std::string_view> values;
        for (int f = 0; f < fields.count(); ++f) {
            std::string_view value = fields[f];
            // A quarter of fields get a new text, a quarter lose their first byte, and half stay
            // unchanged, so all three kinds meet in one line.
            switch (next() % 4) {
            case 0:
                // The new text starts with "x" and sometimes ends in the separator, which forces
                // the writer to quote it.
                scratch[std::size_t(f) % scratch.size()] = "x" + std::string(value) + (next() % 2 ? "," : "");
                value = scratch[std::size_t(f) % scratch.size()];
                break;
            case 1:
                // Dropping one byte keeps a view into the old field. The min leaves an empty value
                // empty instead of going past its end.
                value = value.substr(std::min<std::size_t>(value.size(), 1));
                break;
            default:
                break;
            }
            values.push_back(value);
        }
        // The writer options are random too: dq is set on about one line in four, and the other
        // three flags on about half.
        WriteOptions options;
        options.trim = next() % 2;
        options.dq = next() % 4 == 0;
        options.dqan = next() % 2;
        options.dqEmptyCells = next() % 2;
        rebuildLine(expected, values, ",", options);
        rebuildFrom(got, fields, values, ",", options);
        // The random line is printed on a mismatch so the case can be reproduced.
        QVERIFY2(got == expected, line.c_str());
    }
}

// member holds the pass and its arguments as words separated by blanks, such as "insert - 3" for
// text, then position.
void TestValues::oneColumnMembers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QList<int>>("listed"); // the selected rows, when not empty
    QTest::addColumn<bool>("quoteAll");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    const QStringList header{"name,city", "Ann,Oslo", "Bob,Rome"};
    QTest::newRow("prefix, caption line left alone")
        << "prefix X" << header << 1 << 1 << QList<int>{} << false
        << QStringList{"name,city", "Ann,XOslo", "Bob,XRome"} << QStringList{};
    // With firstRow 0, the caption line is edited like any other line.
    QTest::newRow("prefix, every line")
        << "prefix X" << header << 0 << 0 << QList<int>{} << false
        << QStringList{"Xname,city", "XAnn,Oslo", "XBob,Rome"} << QStringList{};
    // With rows 0 and 2 listed, the middle line is left out even though firstRow is 0.
    QTest::newRow("prefix, selected rows")
        << "prefix X" << header << 0 << 0 << QList<int>{0, 2} << false
        << QStringList{"Xname,city", "Ann,Oslo", "XBob,Rome"} << QStringList{};
    // A quoted value holding the separator is written back quoted; the line's other values
    // go through the writer too (trimmed here).
    QTest::newRow("quoted separator")
        << "suffix ;x" << QStringList{R"("Smith, J", Paris )"} << 0 << 0 << QList<int>{} << false
        << QStringList{R"("Smith, J;x",Paris)"} << QStringList{};
    // A suffix of one double quote makes the value b" quoted, with the quote doubled: "b""".
    QTest::newRow("suffix makes a quote") << "suffix \"" << QStringList{"a,b"} << 1 << 0 << QList<int>{}
                                          << false << QStringList{R"(a,"b""")"} << QStringList{};
    // dq quotes every value on a changed line, including the unchanged "a".
    QTest::newRow("quote mode") << "prefix X" << QStringList{"a,1"} << 1 << 0 << QList<int>{} << true
                                << QStringList{R"("a","X1")"} << QStringList{};
    // "both" takes the prefix from words[1] and the suffix from words[2].
    QTest::newRow("pre and suffix") << "both [ ]" << QStringList{"a,b"} << 1 << 0 << QList<int>{}
                                    << false << QStringList{"a,[b]"} << QStringList{};
    // A line without the chosen field stays as it is and is reported.
    QTest::newRow("short line reported")
        << "prefix X" << QStringList{"a,b,c", "a", "d,e,f"} << 2 << 0 << QList<int>{} << false
        << QStringList{"a,b,Xc", "a", "d,e,Xf"} << QStringList{"Row 2: a"};
    // Position 3 in "Genève" falls after "Ge"; the è after it is one character.
    QTest::newRow("insert characters")
        << "insert - 3" << QStringList{"Zürich,Genève"} << 1 << 0 << QList<int>{} << false
        << QStringList{"Zürich,Ge-nève"} << QStringList{};
    // A gap of 1 moves "-12" to "12 -". "12-" and the empty value have no sign in front and stay.
    QTest::newRow("move sign") << "sign back 1" << QStringList{"x,-12", "y,12-", "z,"} << 1 << 0
                               << QList<int>{} << false << QStringList{"x,12 -", "y,12-", "z,"}
                               << QStringList{};
    // A listed row past the last line is skipped without an error.
    QTest::newRow("row past the end ignored")
        << "prefix X" << QStringList{"a"} << 0 << 0 << QList<int>{0, 5} << false << QStringList{"Xa"}
        << QStringList{};
}

// Each row builds a two-column target, sets quoting, limits the rows when a list is given, and
// runs the pass named by the first word.
void TestValues::oneColumnMembers()
{
    QFETCH(QString, member);
    QFETCH(QStringList, lines);
    QFETCH(int, column);
    QFETCH(int, firstRow);
    QFETCH(QList<int>, listed);
    QFETCH(bool, quoteAll);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    LineStore store = storeOf(lines);
    ValueTarget target = targetOf(2, std::size_t(firstRow));
    target.options.dq = quoteAll;
    // An empty list keeps the RowChoice::from(firstRow) that targetOf set.
    if (!listed.isEmpty())
        target.rows = RowChoice::only(std::vector<std::size_t>(listed.begin(), listed.end()));
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QStringList words = member.split(QLatin1Char(' '));
    ValuePassOutcome outcome;
    // Any first word other than these four runs moveSigns to the back, with words[2] as the gap.
    if (words[0] == QLatin1String("prefix"))
        outcome = addPrefixSuffix(store, target, column, utf8(words[1]), {}, context);
    else if (words[0] == QLatin1String("suffix"))
        outcome = addPrefixSuffix(store, target, column, {}, utf8(words[1]), context);
    else if (words[0] == QLatin1String("both"))
        outcome = addPrefixSuffix(store, target, column, utf8(words[1]), utf8(words[2]), context);
    else if (words[0] == QLatin1String("insert"))
        outcome =
            insertCharacters(store, target, column, utf8(words[1]), words[2].toLongLong(), context);
    else
        outcome =
            moveSigns(store, target, column, SignMove::FrontToBack, words[2].toLongLong(), context);
    // No stop was requested, so the pass must run to the end.
    QVERIFY(!outcome.stopped);
    // Reports are "Row n: line", with n counted from 1, so store index 1 appears as "Row 2".
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
    // The outcome's error count must equal the number of reports the context collected.
    QCOMPARE(outcome.errors, errors.size());
}

// all selects every column of the grid; otherwise checked lists the column indexes.
void TestValues::checkListMembers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    // The grid has three columns in every case.
    const QStringList numbers{"1, 22 ,333", "4444,5,6"};
    // Column 0 "1" becomes "001". The unchecked " 22 " loses its blanks because the writer trims
    // the rewritten line. "333" is already 3 wide.
    QTest::newRow("zeros in checked columns")
        << "zeros 3" << false << QList<int>{0, 2} << numbers << QStringList{"001,22,333", "4444,5,006"}
        << QStringList{};
    // " 22 " is four characters long already: it keeps its value (the writer trims it).
    QTest::newRow("zeros in all columns") << "zeros 3" << true << QList<int>{} << numbers
                                          << QStringList{"001,22,333", "4444,005,006"} << QStringList{};
    // A line whose chosen values keep their text keeps its bytes, blanks and quotes included.
    QTest::newRow("unchanged line keeps its bytes")
        << "zeros 2" << false << QList<int>{0} << QStringList{R"("10", x ,"y")"}
        << QStringList{R"("10", x ,"y")"} << QStringList{};
    // Checked columns: a short line changes the fields it has and reports each missing one.
    QTest::newRow("zeros, short line, checked")
        << "zeros 2" << false << QList<int>{0, 1, 2} << QStringList{"1"} << QStringList{"01"}
        << QStringList{"Row 1: 1", "Row 1: 1"};
    // All columns: a short line stays and is reported once.
    QTest::newRow("zeros, short line, all") << "zeros 2" << true << QList<int>{} << QStringList{"1,2"}
                                            << QStringList{"1,2"} << QStringList{"Row 1: 1,2"};
    // The grid is three columns wide, so the fourth field "4" is left alone while the first three
    // get zeros.
    QTest::newRow("fields past the grid stay")
        << "zeros 2" << true << QList<int>{} << QStringList{"1,2,3,4"} << QStringList{"01,02,03,4"}
        << QStringList{};
    // Two characters off "Zürich" counts ü as one, leaving "rich".
    QTest::newRow("delete first characters")
        << "first 2" << false << QList<int>{1} << QStringList{"abc,Zürich,x"}
        << QStringList{"abc,rich,x"} << QStringList{};
    // The quoted "d,e" loses its last character. "d," still holds the separator, so it is written
    // quoted again.
    QTest::newRow("delete last characters")
        << "last 1" << true << QList<int>{} << QStringList{"ab,c,\"d,e\""} << QStringList{"a,,\"d,\""}
        << QStringList{};
    // For deleting characters, a line shorter than the grid stays as it is and is reported once,
    // even though its checked column 0 is present.
    QTest::newRow("delete characters, short line")
        << "first 1" << false << QList<int>{0} << QStringList{"ab,c"} << QStringList{"ab,c"}
        << QStringList{"Row 1: ab,c"};
    // "000" becomes empty, "0.50" becomes ".50" and "010" becomes "10". "-007" keeps its zeros
    // behind the sign, and the unchecked column 2 is untouched.
    QTest::newRow("delete zeros") << "nozeros" << false << QList<int>{0, 1}
                                  << QStringList{"000,0.50,007", "-007,010,0"}
                                  << QStringList{",.50,007", "-007,10,0"} << QStringList{};
    // "00" has one field of the three the grid needs, so with all columns it stays and is
    // reported.
    QTest::newRow("delete zeros, short line") << "nozeros" << true << QList<int>{} << QStringList{"00"}
                                              << QStringList{"00"} << QStringList{"Row 1: 00"};
}

// A three-column target over all rows. Any first word other than these three runs the leading-zero
// deletion.
void TestValues::checkListMembers()
{
    QFETCH(QString, member);
    QFETCH(bool, all);
    QFETCH(QList<int>, checked);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);

    LineStore store = storeOf(lines);
    const ValueTarget target = targetOf(3);
    // The QList of checked columns is copied into the std::vector that ColumnSet holds.
    const ColumnSet columns{all, std::vector<int>(checked.begin(), checked.end())};
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const QStringList words = member.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("zeros"))
        addLeadingZerosIn(store, target, columns, words[1].toLongLong(), context);
    else if (words[0] == QLatin1String("first"))
        deleteCharactersIn(store, target, columns, words[1].toLongLong(), CharacterEnd::First, context);
    else if (words[0] == QLatin1String("last"))
        deleteCharactersIn(store, target, columns, words[1].toLongLong(), CharacterEnd::Last, context);
    else
        deleteLeadingZerosIn(store, target, columns, context);
    QCOMPARE(linesOf(store), expected);
    QCOMPARE(context.errors, errors);
}

// A default ColumnSet selects no column, so no line may be rewritten, not even to trim.
void TestValues::nothingCheckedChangesNothing()
{
    // Not even the writer's trimming: the lines keep their bytes.
    const QStringList lines{" 01 , 2", "3"};
    // Each of the three passes gets a fresh store and context, so earlier passes cannot affect the
    // result.
    for (int member = 0; member < 3; ++member) {
        LineStore store = storeOf(lines);
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        const ColumnSet none;
        ValuePassOutcome outcome;
        if (member == 0)
            outcome = deleteLeadingZerosIn(store, targetOf(2), none, context);
        else if (member == 1)
            outcome = addLeadingZerosIn(store, targetOf(2), none, 4, context);
        else
            outcome = deleteCharactersIn(store, targetOf(2), none, 1, CharacterEnd::First, context);
        QCOMPARE(linesOf(store), lines);
        // linesChanged is 0 and no error is reported, even though the line "3" is shorter than the
        // grid.
        QCOMPARE(outcome.linesChanged, std::size_t(0));
        QVERIFY(context.errors.isEmpty());
    }
}

// removeSpaces works on every column, with the writer's trim option on, and must trim only the
// requested side.
void TestValues::removeSpacesKeepsTheOtherSide()
{
    // The third line has nothing to trim, so in each case only two lines change.
    const QStringList lines{" a , b ", R"(" x ",y  )", "clean,line"};
    // Each case pairs a side with the lines it should produce.
    struct Case
    {
        TrimSide side;
        QStringList expected;
    };
    // The writer trims both ends when its own trimming is on; the pass must not.
    for (const Case &c : {Case{TrimSide::Leading, {"a ,b ", R"(x ,y  )", "clean,line"}},
                          Case{TrimSide::Trailing, {" a, b", R"( x,y)", "clean,line"}},
                          Case{TrimSide::Both, {"a,b", "x,y", "clean,line"}}}) {
        // A fresh store for each side, so the cases do not build on one another.
        LineStore store = storeOf(lines);
        ValueTarget target = targetOf(2);
        target.options.trim = true;
        ScriptedPrompter prompter;
        PlainOperationContext context(prompter);
        // On the second line, the quoted " x " is trimmed and then written unquoted, since "x"
        // needs no quotes.
        const ValuePassOutcome outcome = removeSpaces(store, target, c.side, context);
        QCOMPARE(linesOf(store), c.expected);
        QCOMPARE(outcome.linesChanged, std::size_t(2));
        // The caller's target still has trimming on after the pass.
        QVERIFY(target.options.trim);
    }
}

// With stopAfter 2, the pass stops and reports three lines done. The first three lines get their
// zero and the fourth stays as it was.
void TestValues::stopKeepsTheLinesDone()
{
    LineStore store = storeOf({"1,a", "2,b", "3,c", "4,d"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    context.stopAfter = 2;
    // Only column 0 is checked, so the letters are never touched.
    const ValuePassOutcome outcome =
        addLeadingZerosIn(store, targetOf(2), ColumnSet{false, {0}}, 2, context);
    QVERIFY(outcome.stopped);
    QCOMPARE(outcome.linesDone, std::size_t(3));
    QCOMPARE(linesOf(store), (QStringList{"01,a", "02,b", "03,c", "4,d"}));
}

// greatestFieldWidth measures one column in characters over every line, caption line included.
void TestValues::fieldWidthCountsCharacters()
{
    const LineStore store = storeOf({"id,city", "1,Zürich", "2,\"Genève, GE\"", "3"});
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    // "Genève, GE" is 10 characters: è counts as one, and the quotes and the escaped separator are
    // not counted.
    const FieldWidthOutcome city = greatestFieldWidth(store, ",", 1, context);
    QVERIFY(!city.stopped);
    QCOMPARE(city.width, qint64(10));
    QCOMPARE(greatestFieldWidth(store, ",", 0, context).width, qint64(2));
    // With stop set, the measurement reports that it stopped.
    context.stop = true;
    QVERIFY(greatestFieldWidth(store, ",", 1, context).stopped);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
