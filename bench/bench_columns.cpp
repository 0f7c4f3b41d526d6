// bench_columns FILE: the column operations over every line of FILE, each with the undo
// snapshot the window takes first, against awk doing the like in the same run:
// - "Add Column" (a constant) against awk '{print $0",x"}';
// - a prefix on column 2 and leading zeros on column 2 against
//   awk -F, 'BEGIN{OFS=","}{$2="X"$2; print}';
// - deleting two columns and copying a column, in MB/s.

#include "benchdocument.h"
#include "benchfigures.h"
#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "ops/columns.h"
#include "ops/values.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <sys/resource.h>


// Runs five column operations on the loaded document, plus awk peers on the file, and prints wall
// and processor figures with ratios and peak memory. It returns 2 without a file argument and 1 if
// the load fails.
int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_columns FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    // size holds megabytes here, which is why the memory ratios at the end multiply it by 1e6 to
    // compare it with bytes.
    const double size = bench::mb(bench::fileSize(path));
    bench::warmPageCache(path);
    // Both awk peers run before the load. The field peer splits on a fixed comma, while the engine
    // uses the detected separator.
    const bench::Figure awkAppend = bench::peer("awk '{print $0\",x\"}' " + bench::quoted(path));
    const bench::Figure awkField = bench::peer("awk -F, 'BEGIN{OFS=\",\"}{$2=\"X\"$2; print}' " + bench::quoted(path));

    Document document;
    if (!bench::loadDocument(path, document))
        return 1;
    const QString separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
    document.setSeparator(separator);
    const std::string sep = separator.toStdString();
    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    splitter.SetSourceString(document.lines().front());
    const int columns = splitter.FieldCount();
    // A copy of the loaded lines, handed with the document to every measurement below.
    const LineStore pristine = document.lines();
    const long long loaded = bench::peakRss();

    ValueTarget target;
    target.separator = sep;
    target.columnCount = columns;
    // Rows from index 0 take in every line, the first one included. The column count is the first
    // line's.
    target.rows = RowChoice::from(0);

    const bench::Figure add =
        bench::measure(document, pristine, "Add Column", [&](LineStore &lines, OperationContext &c) {
            AddColumnRequest request;
            request.separator = sep;
            request.columnCount = columns;
            request.value = QStringLiteral("x");
            addColumn(lines, request, c);
            return lines.size();
        });
    const bench::Figure prefix =
        bench::measure(document, pristine, "Add Prefix", [&](LineStore &lines, OperationContext &c) {
            // Column indices are zero-based: 1 is the column printed as "column 2", the one awk
            // sees as $2.
            return addPrefixSuffix(lines, target, 1, "X", {}, c).linesChanged;
        });
    const bench::Figure zeros =
        bench::measure(document, pristine, "Add Leading Zeros", [&](LineStore &lines, OperationContext &c) {
            // Leading zeros go into that same column, to a width of 12.
            return addLeadingZerosIn(lines, target, ColumnSet{false, {1}}, 12, c).linesChanged;
        });
    // The zero-based columns 1 and 3 are the ones printed as "columns 2 and 4". keep receives the
    // rest.
    const std::vector<int> keep = keptColumns(columns, std::vector<int>{1, 3});
    const bench::Figure remove =
        bench::measure(document, pristine, "Delete Columns", [&](LineStore &lines, OperationContext &c) {
            deleteColumns(lines, keep, sep, WriteOptions{}, c);
            return lines.size();
        });
    const bench::Figure copy =
        bench::measure(document, pristine, "Copy Column", [&](LineStore &lines, OperationContext &c) {
            // Copies zero-based column 1 to column 2, printed as "copy column 2 to 3".
            copyColumn(lines, 1, 2, columns, sep, WriteOptions{}, c);
            return lines.size();
        });

    // The locale is printed as "(unset)" when LC_ALL is absent.
    const char *locale = std::getenv("LC_ALL");
    std::printf("file: %.0f MB, %zu lines, %d columns; awk peers in locale %s\n", size, pristine.size(),
                columns, locale ? locale : "(unset)");
    std::printf(
        "(wall time and MB/s, then processor time; ratios to the peer by wall time and by processor "
        "time)\n");
    const auto line = [size](const char *name, const bench::Figure &f, const bench::Figure *awk, const char *budget) {
        bench::printFigure(size, name, f, awk, budget);
    };
    // Peer rows and the delete and copy rows pass no figure to compare with. The other engine rows
    // pass the awk figure that did the like job.
    line("awk '{print $0\",x\"}'", awkAppend, nullptr, "");
    line("add column", add, &awkAppend, "  (budget <= 1.5)");
    line("awk -F, ... $2=\"X\"$2", awkField, nullptr, "");
    line("prefix column 2", prefix, &awkField, "  (budget >= 250 MB/s, < 1)");
    line("leading zeros column 2", zeros, &awkField, "  (budget >= 250 MB/s, < 1)");
    line("delete columns 2 and 4", remove, nullptr, "  (budget >= 250 MB/s)");
    line("copy column 2 to 3", copy, nullptr, "  (budget >= 250 MB/s)");
    std::printf("lines changed: prefix %zu, leading zeros %zu\n", prefix.changed, zeros.changed);
    std::printf(
        "peak RSS: %.2f x file size after loading, %.2f x over the runs (lines, snapshot, new lines)\n",
        double(loaded) / (size * 1e6), double(bench::peakRss()) / (size * 1e6));
    return 0;
}
