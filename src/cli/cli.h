#pragma once

#include "common/casefold.h"
#include "document/encoding.h"
#include "document/loader.h"
#include "document/recordwriter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Exit codes of tabvou-cli; scripts rely on them.
enum ExitCode { ExitOk = 0, ExitFileError = 1, ExitUsage = 2, ExitCheckFoundErrors = 3 };

// Raised for wrong usage; main prints the message and the usage and exits with ExitUsage.
struct UsageError
{
    QString message;
};
// Raised when a file can't be read or written; main prints the one-line message and exits
// with ExitFileError.
struct FileError
{
    QString message;
};

// Raised by CliArgs for "--help" among a command's options: main prints that command's usage
// line and exits with ExitOk.
struct HelpRequested
{
};

// Numbers first..last (1-based, both included) of a list option such as "--rows 2,5-7".
struct NumberRange
{
    int first = 0;
    int last = 0;
};

// The arguments of one subcommand: positional arguments and --options. Every command also
// takes "--code-page N" (handed to the running CliContext) and "--help" (HelpRequested), read
// like its own options: after "--" or as another option's value they are text.
class CliArgs
{
public:
    // valueOptions take a value ("--sep ;"), flagOptions don't ("--no-trim").
    CliArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions);

    const QStringList &positional() const { return positional_; }
    void expectPositional(int count) const;
    std::optional<QString> value(const QString &option) const;
    bool flag(const QString &option) const { return flags_.contains(option); }
    int intValue(const QString &option, int fallback, int min, int max) const;
    // --sep / --to-sep: one character, or "tab".
    std::optional<QString> separator(const QString &option) const;
    // A list of 1-based numbers and ranges ("2,5-7") in the order given; nullopt when the
    // option is absent.
    std::optional<QList<int>> numberList(const QString &option) const;
    // A required list of numbers and ranges from 1 standing for a set (rows, columns): sorted,
    // with repeats and overlaps merged. Ranges stay ranges, however long.
    std::vector<NumberRange> numberRanges(const QString &option) const;
    // The writer options of rebuilding commands: --quote none|all|alpha, --quote-empty, --no-trim.
    WriteOptions writeOptions() const;
    static QStringList writerValueOptions() { return {QStringLiteral("--quote")}; }
    static QStringList writerFlagOptions() { return {QStringLiteral("--quote-empty"), QStringLiteral("--no-trim")}; }
    // The same list as 0-based indexes, ascending and distinct (a column or row choice).
    std::optional<std::vector<int>> indexList(const QString &option) const;
    // --locale NAME (en_US, de_DE, tr_TR, C): how letter case folds; without it the
    // environment's locale (LC_ALL, LC_COLLATE, LANG) decides.
    FoldLocale foldLocale() const;

private:
    QStringList positional_;
    std::map<QString, QString> values_;
    QStringList flags_;
};

// Everything a subcommand shares: the ANSI code page and loading as the program does.
struct CliContext
{
    std::shared_ptr<const CodePage> codePage;
    const CodePage &ansi() const { return *codePage; }
    // Loads a file as the program does; a read failure throws FileError. An empty file
    // gives an empty line list.
    LoadedText load(const QString &path, int startRow) const;
    // Writes the loaded text's set-aside lines, then `lines`, in `encoding`, through a
    // temporary file; a failure throws FileError and leaves `path` as it was.
    void save(const QString &path, const LoadedText &text, const LineStore &lines,
              TextEncoding encoding) const;
    // "--code-page N": the ANSI code page from now on; a number that names none throws
    // UsageError.
    void setCodePage(const QString &number);
    // The context the command being run reads "--code-page" into (main sets it).
    static void setRunning(CliContext *context);
    static CliContext *running();
};

// The options of the record writer: --quote none|all|alpha, --quote-empty, --no-trim.
QStringList writerValueOptions();
QStringList writerFlagOptions();

QString formatSeparator(const QString &separator); // "tab", "none", or the character
// The locale of collation and case rules: --locale NAME, else the environment's (LC_ALL, then
// LC_COLLATE, then LANG), else "C". A command that reads it lists "--locale" among its options.
QString localeName(const CliArgs &args);
// The separator a command splits with: the one asked for, else the one detected in the
// first line, else ",".
QString splitSeparator(const std::optional<QString> &asked, const LoadedText &text);
// The column count of a document: the field count of its first line, as the grid has it (0
// without lines).
int columnCountOf(const LineStore &lines, std::string_view separator);
void printLine(const QString &text);
void printLine(std::string_view utf8);

using Command = std::function<int(const QStringList &args, CliContext &context)>;
struct CommandInfo
{
    QString usage;
    Command run;
};
// The subcommands, by name. Each family registers its own in its own file.
std::map<QString, CommandInfo> &commands();
struct RegisterCommand
{
    RegisterCommand(const QString &name, const QString &usage, Command run)
    {
        commands()[name] = CommandInfo{usage, std::move(run)};
    }
};
