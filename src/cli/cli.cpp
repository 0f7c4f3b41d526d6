/*
 * Splits a command's arguments into value options, flags and positional files, and turns option
 * text into separators, bounded numbers, number lists, merged ranges, zero-based indexes, write
 * options and a fold locale, throwing UsageError on any bad value. CliContext loads and saves
 * files with its code page. A file-local pointer holds the running context so that argument
 * parsing can apply "--code-page" while it reads, which works only if setRunning was called before
 * the arguments are parsed. The remaining helpers name separators and locales, pick a file's
 * separator, print UTF-8 lines, hold the command table and count the first line's columns.
 */
#include "cli.h"

#include "document/newcsv.h"
#include "document/separator.h"
#include "document/textwriter.h"
#include "ops/rows.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>

CliArgs::CliArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions)
{
    // Once "--" is seen, every later argument is positional, even "--help" or one that starts with
    // "--".
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true; // what follows is taken as it stands
        } else if (!optionsEnded && a == QLatin1String("--help")) {
            throw HelpRequested{};
        } else if (!optionsEnded && a == QLatin1String("--code-page") && !valueOptions.contains(a)) {
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option %1 needs a value").arg(a)};
            if (CliContext *context = CliContext::running())
                context->setCodePage(args.at(++i));
            else
                ++i;
        } else if (!optionsEnded && a.startsWith(QLatin1String("--"))) {
            if (valueOptions.contains(a)) {
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("option %1 needs a value").arg(a)};
                // If a value option is repeated, the last value wins.
                values_[a] = args.at(++i);
            } else if (flagOptions.contains(a)) {
                flags_ << a;
            } else {
                throw UsageError{QStringLiteral("unknown option %1").arg(a)};
            }
        } else {
            // Anything not starting with "--" lands here, single-dash arguments such as "-x"
            // included.
            positional_ << a;
        }
    }
}

void CliArgs::expectPositional(int count) const
{
    if (positional_.size() != count)
        throw UsageError{QStringLiteral("expected %1 file argument(s), got %2").arg(count).arg(positional_.size())};
}

std::optional<QString> CliArgs::value(const QString &option) const
{
    const auto it = values_.find(option);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

int CliArgs::intValue(const QString &option, int fallback, int min, int max) const
{
    const auto text = value(option);
    if (!text)
        return fallback;
    bool ok = false;
    // toInt fails on empty text, non-digits and numbers beyond int, and each of these gets the
    // same message as a number outside min..max.
    const int n = text->toInt(&ok);
    if (!ok || n < min || n > max)
        throw UsageError{QStringLiteral("%1 must be a whole number from %2 to %3").arg(option).arg(min).arg(max)};
    return n;
}

std::optional<QString> CliArgs::separator(const QString &option) const
{
    const auto text = value(option);
    if (!text)
        return std::nullopt;
    if (*text == QLatin1String("tab"))
        return QStringLiteral("\t");
    // The length is counted in code points, so one character outside the basic plane is accepted,
    // while "" or "ab" is refused.
    if (text->toUcs4().size() != 1)
        throw UsageError{QStringLiteral("%1 takes one character or \"tab\"").arg(option)};
    return *text;
}

namespace {

// The ranges of a list option's text in the order given.
std::vector<NumberRange> rangesOf(const QString &option, const QString &text)
{
    std::vector<NumberRange> found;
    for (const QString &part : text.split(QLatin1Char(','))) {
        // "2,5-7" gives {2,2} and {5,7}; "3-" fails because its empty second end does not parse,
        // "-1" fails on its empty first end, "7-5" fails because to < from, and "0" fails because
        // from < 1.
        const QStringList ends = part.split(QLatin1Char('-'));
        bool ok1 = false;
        bool ok2 = false;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends.value(1).toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || from < 1 || to < from)
            throw UsageError{QStringLiteral("%1 takes numbers and ranges from 1, such as 2,5-7").arg(option)};
        found.push_back({from, to});
    }
    return found;
}

} // namespace

std::optional<QList<int>> CliArgs::numberList(const QString &option) const
{
    const auto text = value(option);
    if (!text)
        return std::nullopt;
    QList<int> numbers;
    for (const NumberRange &r : rangesOf(option, *text)) {
        // This caps each single range at 100001 numbers before it is expanded; the cap applies per
        // range, not to the whole list.
        if (r.last - r.first > 100000)
            throw UsageError{QStringLiteral("%1 takes numbers and ranges from 1, such as 2,5-7").arg(option)};
        for (int n = r.first; n <= r.last; ++n)
            numbers << n;
    }
    return numbers;
}

std::vector<NumberRange> CliArgs::numberRanges(const QString &option) const
{
    const auto text = value(option);
    if (!text)
        throw UsageError{QStringLiteral("%1 is required").arg(option)};
    // The engine's span merging, so a list names the same rows here as a selection does in
    // the grid.
    RowSpans spans;
    for (const NumberRange &r : rangesOf(option, *text))
        spans.push_back({std::size_t(r.first), std::size_t(r.last)});
    std::vector<NumberRange> merged;
    for (const RowSpan &span : mergeRowSpans(std::move(spans)))
        merged.push_back({int(span.first), int(span.last)});
    return merged;
}

std::optional<std::vector<int>> CliArgs::indexList(const QString &option) const
{
    const auto numbers = numberList(option);
    if (!numbers)
        return std::nullopt;
    std::vector<int> indexes;
    indexes.reserve(std::size_t(numbers->size()));
    // Numbers become zero-based indexes, then are sorted with duplicates removed, so "3,1-2,2"
    // gives {0,1,2}.
    for (const int n : *numbers)
        indexes.push_back(n - 1);
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

WriteOptions CliArgs::writeOptions() const
{
    WriteOptions options;
    options.trim = !flag(QStringLiteral("--no-trim"));
    options.dqEmptyCells = flag(QStringLiteral("--quote-empty"));
    // Without "--quote" nothing is quoted; "all" and "alpha" both turn dq on, and each sets one of
    // dqan and dqa while clearing the other.
    const QString quote = value(QStringLiteral("--quote")).value_or(QStringLiteral("none"));
    if (quote == QLatin1String("none")) {
        options.dq = false;
    } else if (quote == QLatin1String("all")) {
        options.dq = true;
        options.dqan = true;
        options.dqa = false;
    } else if (quote == QLatin1String("alpha")) {
        options.dq = true;
        options.dqan = false;
        options.dqa = true;
    } else {
        throw UsageError{QStringLiteral("--quote takes none, all or alpha")};
    }
    return options;
}

FoldLocale CliArgs::foldLocale() const
{
    const auto name = value(QStringLiteral("--locale"));
    if (!name)
        return foldLocaleFromEnvironment();
    // QLocale gives the C language for a name it does not know, so any name other than "C" itself
    // that comes back as C is refused.
    if (*name != QLatin1String("C") && QLocale(*name).language() == QLocale::C)
        throw UsageError{QStringLiteral("unknown locale %1").arg(*name)};
    return foldLocaleForName(name->toStdString());
}

LoadedText CliContext::load(const QString &path, int startRow) const
{
    LoadedText text;
    // Only a Failed status throws; any other status returns the text as loaded.
    const LoadOutcome outcome = readCsvFile(path, startRow, ansi(), text);
    if (outcome.status == LoadStatus::Failed)
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(path, outcome.reason)};
    return text;
}

void CliContext::save(const QString &path, const LoadedText &text, const LineStore &lines,
                      TextEncoding encoding) const
{
    QString error;
    // When the loader set lines aside as skipped, they are written ahead of the lines.
    const LineStore *front = text.linesSkipped ? &text.skipped : nullptr;
    if (!WriteLinesEncoded(path, {front, &lines}, encoding, true, ansi(), &error))
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(path, error)};
}

namespace {
CliContext *runningContext = nullptr;
}

void CliContext::setCodePage(const QString &number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--code-page must be a number")};
    auto page = CodePage::get(n);
    if (!page)
        throw UsageError{QStringLiteral("code page %1 is not available").arg(n)};
    // The code page is replaced only after both checks pass, so a bad value leaves the earlier one
    // in place.
    codePage = std::move(page);
}

void CliContext::setRunning(CliContext *context)
{
    runningContext = context;
}

CliContext *CliContext::running()
{
    return runningContext;
}

QString localeName(const CliArgs &args)
{
    if (const auto asked = args.value(QStringLiteral("--locale")))
        return *asked;
    // Lookup order: "--locale" first, then the first non-empty of LC_ALL, LC_COLLATE and LANG, and
    // "C" when all are empty.
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

QString formatSeparator(const QString &separator)
{
    // A tab and an empty separator get readable names; any other separator is shown as it is.
    if (separator == QLatin1String("\t"))
        return QStringLiteral("tab");
    if (separator.isEmpty())
        return QStringLiteral("none");
    return separator;
}

QString splitSeparator(const std::optional<QString> &asked, const LoadedText &text)
{
    if (asked)
        return *asked;
    // An explicit separator wins; otherwise the separator detected in the first loaded line is
    // used, and a comma when there are no lines or nothing is detected.
    if (!text.lines.empty())
        if (auto found = DetectSeparator(text.lines.front()))
            return *found;
    return QStringLiteral(",");
}

void printLine(std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

// toStdString converts to UTF-8, and the temporary string lives until the call returns, so the
// view stays valid while it is written.
void printLine(const QString &text) { printLine(std::string_view(text.toStdString())); }

std::map<QString, CommandInfo> &commands()
{
    // A function-local static is created on its first call, so the table exists whenever it is
    // first reached, even from other static initialisation.
    static std::map<QString, CommandInfo> table;
    return table;
}

int columnCountOf(const LineStore &lines, std::string_view separator)
{
    // An empty store has no first line to split, so it counts as zero columns.
    if (lines.empty())
        return 0;
    TNewCSV splitter;
    // Only the first line is split, with the double quote as the quote character, so a separator
    // inside a quoted field does not add a column.
    splitter.setDQUtf8("\"");
    splitter.setSeparatorUtf8(separator);
    splitter.SetSourceString(lines.front());
    return splitter.FieldCount();
}
