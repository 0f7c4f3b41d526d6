#include "cli.h"

#include "document/separator.h"
#include "document/textwriter.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>

CliArgs::CliArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--")) {
            // Everything after "--" is an argument, even when it starts with "-".
            positional_ << args.mid(i + 1);
            break;
        }
        if (a.startsWith(QLatin1String("--"))) {
            if (valueOptions.contains(a)) {
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("option %1 needs a value").arg(a)};
                values_[a] = args.at(++i);
            } else if (flagOptions.contains(a)) {
                flags_ << a;
            } else {
                throw UsageError{QStringLiteral("unknown option %1").arg(a)};
            }
        } else {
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
    if (text->toUcs4().size() != 1)
        throw UsageError{QStringLiteral("%1 takes one character or \"tab\"").arg(option)};
    return *text;
}

std::optional<QList<int>> CliArgs::numberList(const QString &option) const
{
    const auto text = value(option);
    if (!text)
        return std::nullopt;
    QList<int> numbers;
    const auto bad = [&] {
        return UsageError{QStringLiteral("%1 takes numbers and ranges from 1, such as 2,5-7").arg(option)};
    };
    for (const QString &part : text->split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool ok1 = false;
        bool ok2 = false;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends.value(1).toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || from < 1 || to < from || to - from > 100000)
            throw bad();
        for (int n = from; n <= to; ++n)
            numbers << n;
    }
    return numbers;
}

WriteOptions CliArgs::writeOptions() const
{
    WriteOptions options;
    options.trim = !flag(QStringLiteral("--no-trim"));
    options.dqEmptyCells = flag(QStringLiteral("--quote-empty"));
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
    if (*name != QLatin1String("C") && QLocale(*name).language() == QLocale::C)
        throw UsageError{QStringLiteral("unknown locale %1").arg(*name)};
    return foldLocaleForName(name->toStdString());
}

LoadedText CliContext::load(const QString &path, int startRow) const
{
    LoadedText text;
    const LoadOutcome outcome = readCsvFile(path, startRow, ansi(), text);
    if (outcome.status == LoadStatus::Failed)
        throw FileError{QStringLiteral("Error with loading %1: %2").arg(path, outcome.reason)};
    return text;
}

void CliContext::save(const QString &path, const LoadedText &text, const LineStore &lines,
                      TextEncoding encoding) const
{
    QString error;
    const LineStore *front = text.linesSkipped ? &text.skipped : nullptr;
    if (!WriteLinesEncoded(path, {front, &lines}, encoding, true, ansi(), &error))
        throw FileError{QStringLiteral("Cannot save/create file: %1: %2").arg(path, error)};
}

QString localeName(const CliArgs &args)
{
    if (const auto asked = args.value(QStringLiteral("--locale")))
        return *asked;
    for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

QString formatSeparator(const QString &separator)
{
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

void printLine(const QString &text) { printLine(std::string_view(text.toStdString())); }

std::map<QString, CommandInfo> &commands()
{
    static std::map<QString, CommandInfo> table;
    return table;
}
