// tabvou-cli: the document engine from the command line, for scripts and batch use.

#include "cli.h"

#include "common/operationcontext.h"
#include "common/version.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <new>
#include <optional>

namespace {

// The usage lines: the one tabvou-cli prints without arguments (on stderr) and for "--help"
// (on stdout).
void printUsage(std::FILE *to)
{
    std::fputs("usage: tabvou-cli COMMAND ARGS [--code-page N]\n", to);
    for (const auto &[name, info] : commands())
        std::fprintf(to, "  tabvou-cli %s\n", info.usage.toLocal8Bit().constData());
    std::fputs("  --code-page N: the ANSI code page of files read or written as ANSI (default 1252)\n", to);
    std::fputs("  tabvou-cli help [COMMAND], tabvou-cli COMMAND --help, tabvou-cli --version\n", to);
}

void printCommandUsage(const CommandInfo &command, std::FILE *to)
{
    std::fprintf(to, "usage: tabvou-cli %s\n", command.usage.toLocal8Bit().constData());
}

const CommandInfo *findCommand(const QString &name)
{
    const auto it = commands().find(name);
    return it == commands().end() ? nullptr : &it->second;
}

// File names travel as Unicode text inside the program: an argument whose bytes are not
// UTF-8 would come out as another name, so a command would read or write another file than
// the one named.
std::optional<QString> argumentNotUtf8(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QFile::decodeName(bytes);
        if (QFile::encodeName(text) != bytes)
            return text;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto bad = argumentNotUtf8(argc, argv)) {
        std::fprintf(stderr, "tabvou-cli: an argument is not UTF-8 text, so it can't name a file: %s\n",
                     bad->toUtf8().constData());
        return ExitFileError;
    }
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    CliContext context;
    context.codePage = CodePage::get(kDefaultAnsiCodePage);
    CliContext::setRunning(&context);
    const CommandInfo *command = nullptr;
    try {
        // The options in front of the command.
        while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
            const QString option = args.takeFirst();
            if (option == QLatin1String("--help")) {
                printUsage(stdout);
                return ExitOk;
            }
            if (option == QLatin1String("--version")) {
                std::printf("tabvou-cli %s\n", programVersion().toLocal8Bit().constData());
                return ExitOk;
            }
            if (option == QLatin1String("--code-page")) {
                if (args.isEmpty())
                    throw UsageError{QStringLiteral("option --code-page needs a value")};
                context.setCodePage(args.takeFirst());
            } else if (option == QLatin1String("--")) {
                break;
            } else {
                throw UsageError{QStringLiteral("unknown option %1").arg(option)};
            }
        }
        if (args.isEmpty())
            throw UsageError{QStringLiteral("no command given")};
        if (args.first() == QLatin1String("help")) {
            if (args.size() == 1) {
                printUsage(stdout);
                return ExitOk;
            }
            const CommandInfo *asked = findCommand(args.at(1));
            if (!asked || args.size() > 2)
                throw UsageError{args.size() > 2 ? QStringLiteral("help takes one command")
                                                 : QStringLiteral("unknown command %1").arg(args.at(1))};
            printCommandUsage(*asked, stdout);
            return ExitOk;
        }
        command = findCommand(args.first());
        if (!command)
            throw UsageError{QStringLiteral("unknown command %1").arg(args.first())};
        const int code = command->run(args.mid(1), context);
        std::fflush(stdout);
        return code;
    } catch (const HelpRequested &) {
        printCommandUsage(*command, stdout);
        return ExitOk;
    } catch (const UsageError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "tabvou-cli: %s\n", e.message.toLocal8Bit().constData());
        // A command's own usage line, else the list of them all.
        if (command)
            printCommandUsage(*command, stderr);
        else
            printUsage(stderr);
        return ExitUsage;
    } catch (const FileError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "tabvou-cli: %s\n", e.message.toLocal8Bit().constData());
        return ExitFileError;
    } catch (const OperationFailure &e) {
        // The operation broke off: nothing was written.
        std::fflush(stdout);
        std::fprintf(stderr, "tabvou-cli: %s\n", e.message().toLocal8Bit().constData());
        return ExitFileError;
    } catch (const std::bad_alloc &) {
        // A result too big for the memory there is (a huge field width, say): nothing written.
        std::fflush(stdout);
        std::fprintf(stderr, "tabvou-cli: not enough memory for the operation\n");
        return ExitFileError;
    }
}
