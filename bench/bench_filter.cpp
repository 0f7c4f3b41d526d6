// bench_filter FILE: "Save Filtered Items" in the engine (judging every line, then writing the
// marked ones through the document writer), measured next to grep writing the same lines:
//  - a text anywhere in the line ("Lyon"), against `grep -F Lyon FILE > out`;
//  - a text equal to one column (column 7 equals "Lyon"), against `grep -E` with the column
//    pattern ^(("([^"]|"")*"|[^,"]*),){6}Lyon(,|$) : six fields, each quoted (doubled quotes
//    inside) or unquoted, then the column's value. Both peers run in the run's locale.
// The load is not part of the figures. The counts of lines written are compared with grep's,
// so the peer's pattern is seen to pick the same records.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/encoding.h"
#include "document/fieldcounter.h"
#include "document/loader.h"
#include "document/separator.h"
#include "document/textwriter.h"
#include "ops/filter.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

long long countLines(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    long long lines = 0;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        for (std::size_t i = 0; i < n; ++i)
            lines += buffer[i] == '\n';
    std::fclose(f);
    return lines;
}

struct Run
{
    double seconds = 1e30;
    std::size_t saved = 0;
};

// Judges every line and writes the marked ones, best of three.
Run saveFiltered(const LoadedText &text, const FilterRule &rule, const std::string &separator,
                 const QString &out, const CodePage &ansi)
{
    Run run;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::now();
        const RecordFilter filter(rule, separator);
        const FilterPass pass = filterLines(text.lines, filter, FilterKeep::Marked, context);
        if (!WriteLinesEncoded(out, {&pass.lines}, text.encoding, true, ansi))
            std::fprintf(stderr, "write failed\n");
        run.seconds = std::min(run.seconds, bench::now() - t0);
        run.saved = pass.marked;
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_filter FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    const std::string out = path + ".filter-bench";
    const std::string peerOut = path + ".grep-bench";
    bench::warmPageCache(path);

    // Each peer in the run's locale and in the C locale, where grep reads bytes.
    const std::string grepFCommand = "grep -F Lyon " + bench::quoted(path) + " > " + bench::quoted(peerOut);
    const double grepF = bench::timeWriting(grepFCommand);
    const long long grepFLines = countLines(peerOut);
    const double grepFC = bench::timeWriting("LC_ALL=C " + grepFCommand);
    const std::string pattern = R"('^(("([^"]|"")*"|[^,"]*),){6}Lyon(,|$)')";
    const std::string grepECommand = "grep -E " + pattern + " " + bench::quoted(path) + " > " + bench::quoted(peerOut);
    const double grepE = bench::timeWriting(grepECommand);
    const long long grepELines = countLines(peerOut);
    const double grepEC = bench::timeWriting("LC_ALL=C " + grepECommand);

    LoadedText text;
    const auto ansi = CodePage::get(1252);
    if (readCsvFile(QString::fromStdString(path), 1, *ansi, text).status != LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const std::string separator =
        DetectSeparator(text.lines.front()).value_or(QStringLiteral(",")).toStdString();
    const QString target = QString::fromStdString(out);

    FilterRule anywhere;
    anywhere.text = "Lyon";
    anywhere.columnCount = int(FieldCounter(separator, "\"").count(text.lines.front()));
    const Run line = saveFiltered(text, anywhere, separator, target, *ansi);

    FilterRule column = anywhere;
    column.scope = FilterScope::Column;
    column.column = 6;
    column.match = FilterMatch::Exact;
    const Run field = saveFiltered(text, column, separator, target, *ansi);

    FilterRule folded = anywhere;
    folded.text = "lyon";
    folded.caseRule = CaseRule::Insensitive;
    const Run anyCase = saveFiltered(text, folded, separator, target, *ansi);
    std::remove(out.c_str());
    std::remove(peerOut.c_str());

    const char *locale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "(environment)";
    std::printf("file: %.0f MB, %zu lines; peers in %s and in C\n", bench::mb(size), text.lines.size(), locale);
    std::printf("grep -F Lyon > out:          %8.3f s (C: %.3f s)  %lld lines\n", grepF, grepFC, grepFLines);
    std::printf("save filtered, whole line:   %8.3f s  %7.0f MB/s  %zu lines  ratio to grep -F %.2f (C: %.2f)  "
                "(budget <= 1.5)\n",
                line.seconds, bench::mb(size) / line.seconds, line.saved, line.seconds / grepF, line.seconds / grepFC);
    std::printf("grep -E column 7 > out:      %8.3f s (C: %.3f s)  %lld lines  pattern %s\n", grepE, grepEC,
                grepELines, pattern.c_str());
    std::printf("save filtered, column exact: %8.3f s  %7.0f MB/s  %zu lines  ratio to grep -E %.2f (C: %.2f)  "
                "(budget <= 2)\n",
                field.seconds, bench::mb(size) / field.seconds, field.saved, field.seconds / grepE,
                field.seconds / grepEC);
    std::printf("save filtered, any case:     %8.3f s  %7.0f MB/s  %zu lines  ratio to grep -F %.2f (C: %.2f)  "
                "(no budget)\n",
                anyCase.seconds, bench::mb(size) / anyCase.seconds, anyCase.saved, anyCase.seconds / grepF,
                anyCase.seconds / grepFC);
    std::printf("peak RSS: %.2f x file size\n", double(bench::peakRss()) / double(size));
    return 0;
}
