// tabvou-cli: the document engine from the command line, for scripts and batch use.

#include "cli.h"

#include "common/operationcontext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <new>
#include <optional>

namespace {

void printUsage()
{
    std::fputs("usage: tabvou-cli COMMAND ARGS [--code-page N]\n", stderr);
    for (const auto &[name, info] : commands())
        std::fprintf(stderr, "  tabvou-cli %s\n", info.usage.toLocal8Bit().constData());
    std::fputs("  --code-page N: the ANSI code page of files read or written as ANSI (default 1252)\n",
               stderr);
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
    try {
        int codePage = kDefaultAnsiCodePage;
        const int at = int(args.indexOf(QStringLiteral("--code-page")));
        if (at >= 0) {
            if (at + 1 >= args.size())
                throw UsageError{QStringLiteral("option --code-page needs a value")};
            bool ok = false;
            codePage = args.at(at + 1).toInt(&ok);
            if (!ok)
                throw UsageError{QStringLiteral("--code-page must be a number")};
            args.remove(at, 2);
        }
        context.codePage = CodePage::get(codePage);
        if (!context.codePage)
            throw UsageError{QStringLiteral("code page %1 is not available").arg(codePage)};
        if (args.isEmpty())
            throw UsageError{QStringLiteral("no command given")};
        const auto it = commands().find(args.first());
        if (it == commands().end())
            throw UsageError{QStringLiteral("unknown command %1").arg(args.first())};
        const int code = it->second.run(args.mid(1), context);
        std::fflush(stdout);
        return code;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "tabvou-cli: %s\n", e.message.toLocal8Bit().constData());
        printUsage();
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
