// bench_import FILE: the text import wizard's work on a large file, each figure next to a peer
// measured in the same run:
// - the preview: the first 25 (and 10000) lines read and decoded as a load decodes them,
//   against `head -n 25`; the whole file must never be read for it;
// - a delimited import from start row 2 (read the source, drop the lines above the start
//   row, write the target), against `tail -n +2 FILE > OUT`;
// - a fixed-width cut into 10 fields (read, cut every line at 9 positions, trim and write
//   each piece through the record writer, write the target), against mawk cutting the same
//   fields with substr (mawk counts bytes, we count characters; see kAwkCut).
// Best of three runs each, ours and the peer's alike. The targets are written beside the file.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/loader.h"
#include "ops/textimport.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int kStartRow = 2;
// Fields of 8 characters: positions 9, 18, ..., 81 in a row with the separators inserted.
const ImportPositions kPositions{9, 18, 27, 36, 45, 54, 63, 72, 81};
const char *const kAwkCut =
    "mawk 'BEGIN{OFS=\",\"}{print substr($0,1,8),substr($0,9,8),substr($0,17,8),substr($0,25,8),"
    "substr($0,33,8),substr($0,41,8),substr($0,49,8),substr($0,57,8),substr($0,65,8),substr($0,73)}'";

template <typename Run> double bestOf(int runs, Run &&run)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double t0 = bench::now();
        if (!run())
            return -1;
        best = std::min(best, bench::now() - t0);
    }
    return best;
}

// Reads the source as a load does, builds the lines and writes the target: what Finish does
// besides showing the grid.
bool importFile(const QString &source, const QString &target, const ImportRequest &request)
{
    const auto ansi = CodePage::get(1252);
    LoadedText text;
    if (readCsvFile(source, 1, *ansi, text).status != LoadStatus::Ok)
        return false;
    ScriptedPrompter prompter;
    PlainOperationContext context(prompter);
    const std::optional<LineStore> lines = importLines(std::move(text.lines), request, context);
    return lines && writeImportFile(target, *lines, text.encoding, *ansi, 0, BackupFailure::Ignore).written;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_import FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const QString file = QString::fromStdString(path);
    const std::string out = path + ".import-out.csv";
    const std::string peerOut = path + ".import-peer.csv";
    const QString target = QString::fromStdString(out);
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);
    const auto ansi = CodePage::get(1252);

    // The preview.
    const double head = bench::timeCommand("head -n 25 " + bench::quoted(path), 5);
    std::size_t shown = 0;
    auto preview = [&](std::size_t rows) {
        return bestOf(5, [&] {
            LoadedText text;
            const bool ok = readCsvHead(file, rows, *ansi, text).status == LoadStatus::Ok;
            shown = text.lines.size();
            return ok;
        });
    };
    const double preview25 = preview(25);
    const double preview10000 = preview(kMaxPreviewRows);
    std::printf("file: %.0f MB\n", bench::mb(size));
    std::printf("preview 25 rows:    %8.3f ms   head -n 25 %.3f ms  (budget <= 50 ms)\n", preview25 * 1e3,
                head * 1e3);
    std::printf("preview %zu rows: %8.3f ms\n", shown, preview10000 * 1e3);

    // A delimited import from a start row.
    const double tail = bench::timeCommand("tail -n +" + std::to_string(kStartRow) + " " + bench::quoted(path) +
                                               " > " + bench::quoted(peerOut),
                                           3);
    ImportRequest delimited;
    delimited.startRow = kStartRow;
    const double ours = bestOf(3, [&] { return importFile(file, target, delimited); });
    std::printf("tail -n +%d:         %8.3f s\n", kStartRow, tail);
    std::printf("delimited import:   %8.3f s   ratio to tail %.2f  (budget <= 3)\n", ours, ours / tail);

    // A fixed-width cut into ten fields.
    const double awk = bench::timeCommand(std::string(kAwkCut) + " " + bench::quoted(path) + " > " +
                                              bench::quoted(peerOut),
                                          3);
    ImportRequest fixed;
    fixed.kind = ImportKind::FixedWidth;
    fixed.startRow = kStartRow;
    fixed.positions = kPositions;
    fixed.separator = ",";
    const double cut = bestOf(3, [&] { return importFile(file, target, fixed); });
    std::printf("mawk substr cut:    %8.3f s   (%s FILE > OUT)\n", awk, kAwkCut);
    std::printf("fixed-width import: %8.3f s   ratio to mawk %.2f  (budget <= 1)\n", cut, cut / awk);
    std::printf("peak RSS: %.2f x file size (the work list and the cut lines)\n",
                double(bench::peakRss()) / double(size));

    QFile::remove(target);
    QFile::remove(QString::fromStdString(peerOut));
    return ours < 0 || cut < 0 ? 1 : 0;
}
