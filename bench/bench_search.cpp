// bench_search FILE: search and replace in the engine, each next to its peer in the same run:
//  - the global replace of a frequent word ("golf" by "tee"), the changed document written
//    through the document writer, against `sed 's/golf/tee/g' FILE > OUT`;
//  - the same without case ("GOLF"), against `sed 's/GOLF/tee/gI' FILE > OUT`;
//  - "Find" of the last line's text from the top, against `grep -n -m1 -F TEXT FILE`.
// The load is not part of the figures. The peers run in the run's locale and in C (where sed
// and grep read bytes); the ratios are given against both. The lines written are compared with
// sed's output, so both sides are seen to do the same work.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/encoding.h"
#include "document/loader.h"
#include "document/textwriter.h"
#include "ops/search.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

struct Run
{
    double seconds = 1e30;      // replace and write
    double replaceOnly = 1e30;  // the replace alone
    std::size_t replacements = 0;
};

// Replaces in a copy of the lines (the copy shares the text) and writes the result, best of
// three.
Run replaceAndWrite(const LoadedText &text, const TextMatcher &matcher, const QString &out, const CodePage &ansi)
{
    Run run;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    for (int i = 0; i < 3; ++i) {
        LineStore lines = text.lines;
        const double t0 = bench::now();
        const ReplaceResult result = replaceInLines(lines, matcher, "tee", context);
        const double t1 = bench::now();
        if (!WriteLinesEncoded(out, {&lines}, text.encoding, true, ansi))
            std::fprintf(stderr, "write failed\n");
        run.seconds = std::min(run.seconds, bench::now() - t0);
        run.replaceOnly = std::min(run.replaceOnly, t1 - t0);
        run.replacements = result.replacements;
    }
    return run;
}

bool sameFiles(const std::string &a, const std::string &b)
{
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    const std::string out = path + ".search-bench";
    const std::string peerOut = path + ".sed-bench";
    bench::warmPageCache(path);

    LoadedText text;
    const auto ansi = CodePage::get(1252);
    if (readCsvFile(QString::fromStdString(path), 1, *ansi, text).status != LoadStatus::Ok || text.lines.empty()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const QString target = QString::fromStdString(out);

    // The peers first, in the run's locale and in C.
    const std::string sedCase = "sed 's/golf/tee/g' " + bench::quoted(path) + " > " + bench::quoted(peerOut);
    const double sedS = bench::timeWriting(sedCase);
    const double sedSC = bench::timeWriting("LC_ALL=C " + sedCase);
    const std::string sedFold = "sed 's/GOLF/tee/gI' " + bench::quoted(path) + " > " + bench::quoted(peerOut);
    const double sedI = bench::timeWriting(sedFold);
    const double sedIC = bench::timeWriting("LC_ALL=C " + sedFold);

    const std::string lastLine(text.lines.line(text.lines.size() - 1));
    const std::string grep = "grep -n -m1 -F " + bench::quoted(lastLine) + " " + bench::quoted(path);
    const double grepN = bench::timeCommand(grep);
    const double grepNC = bench::timeCommand("LC_ALL=C " + grep);

    // Sensitive: the written file must be sed's, byte for byte (both keep CR LF).
    const Run sensitive = replaceAndWrite(text, TextMatcher("golf", CaseRule::Sensitive), target, *ansi);
    bench::timeWriting(sedCase, 1);
    const bool sameAsSed = sameFiles(out, peerOut);
    const Run folded = replaceAndWrite(text, TextMatcher("GOLF", CaseRule::Insensitive), target, *ansi);

    double find = 1e30;
    std::optional<std::size_t> found;
    const TextMatcher last(lastLine, CaseRule::Sensitive);
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::now();
        found = findLine(text.lines, last, 0);
        find = std::min(find, bench::now() - t0);
    }
    std::remove(out.c_str());
    std::remove(peerOut.c_str());

    const char *locale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "(environment)";
    std::printf("file: %.0f MB, %zu lines; peers in %s and in C\n", bench::mb(size), text.lines.size(), locale);
    std::printf("sed s/golf/tee/g > out:      %8.3f s (C: %.3f s)\n", sedS, sedSC);
    std::printf("replace golf, written:       %8.3f s (replace alone %.3f s)  %zu replaced  same bytes as sed: %s  "
                "ratio to sed %.2f (C: %.2f)  (budget <= 0.5)\n",
                sensitive.seconds, sensitive.replaceOnly, sensitive.replacements, sameAsSed ? "yes" : "NO",
                sensitive.seconds / sedS, sensitive.seconds / sedSC);
    std::printf("sed s/GOLF/tee/gI > out:     %8.3f s (C: %.3f s)\n", sedI, sedIC);
    std::printf("replace GOLF any case:       %8.3f s (replace alone %.3f s)  %zu replaced  ratio to sed %.2f "
                "(C: %.2f)  (budget <= 1)\n",
                folded.seconds, folded.replaceOnly, folded.replacements, folded.seconds / sedI,
                folded.seconds / sedIC);
    std::printf("grep -n -m1 -F last line:    %8.3f s (C: %.3f s)\n", grepN, grepNC);
    std::printf("find the last line:          %8.3f s  %7.0f MB/s  row %zu of %zu  ratio to grep %.2f (C: %.2f)  "
                "(budget <= 1)\n",
                find, bench::mb(size) / find, found ? *found + 1 : 0, text.lines.size(), find / grepN, find / grepNC);
    std::printf("peak RSS: %.2f x file size\n", double(bench::peakRss()) / double(size));
    return 0;
}
