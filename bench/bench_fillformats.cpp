// bench_fillformats FILE: filling columns and the date and number formats, each with the undo
// snapshot the window takes first, against a standard command doing the same rewrite in the
// same run.
//
// The generated file has neither dates nor EU numbers, so a derived file is written beside
// it first (once, by awk): "id;d-m-yyyy;EU price;name" for every record of FILE, with ";"
// as the separator so the peers can split it plainly. On that file:
// - Edit Column (column 4 := x) against awk -F';' '{$4="x"; print}';
// - dates dmy to yyyy-mm-dd against awk splitting the date and printing it with sprintf;
// - numbers EU to US with 2 decimals against awk reading the value with sprintf("%.2f");
// - data from a file into column 4 against awk with getline v < DATA;
// - row numbers against awk '{print NR-1";"$0}';
// - unique random numbers against shuf -i 1-N | paste -d';' FILE -.

#include "benchdocument.h"
#include "benchfigures.h"
#include "benchsupport.h"

#include "document/loader.h"
#include "ops/dateformat.h"
#include "ops/fillcolumns.h"
#include "ops/numberformat.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

const char *kDerive =
    "awk -F, 'NR>1{n=$2; p=$3; sub(/\\./, \",\", p); "
    "print $1 \";\" (n%28+1) \"-\" (n%12+1) \"-\" (2000+n%25) \";\" p \";\" $5}'";

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_fillformats FILE\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string path = source + ".fillformats.csv";
    const std::string values = source + ".fillformats-values.txt";
    if (bench::fileSize(path) <= 0) {
        if (std::system((std::string(kDerive) + " " + bench::quoted(source) + " > " + bench::quoted(path)).c_str()) != 0 ||
            std::system(("cut -d';' -f1 " + bench::quoted(path) + " > " + bench::quoted(values)).c_str()) != 0) {
            std::fprintf(stderr, "could not write the derived file %s\n", path.c_str());
            return 1;
        }
    }
    const double size = bench::mb(bench::fileSize(path));
    bench::warmPageCache(path);
    const std::string file = bench::quoted(path);

    Document document;
    if (!bench::loadDocument(path, document))
        return 1;
    document.setSeparator(QStringLiteral(";"));
    const LineStore pristine = document.lines();
    const std::size_t n = pristine.size();
    const long long loaded = bench::peakRss();

    const bench::Figure awkEdit = bench::peer("awk -F';' 'BEGIN{OFS=\";\"}{$4=\"x\"; print}' " + file);
    const bench::Figure awkDates = bench::peer(
        "awk -F';' 'BEGIN{OFS=\";\"}{split($2,d,\"-\"); $2=sprintf(\"%04d-%02d-%02d\",d[3],d[2],d[1]); "
        "print}' " + file);
    const bench::Figure awkNumbers = bench::peer(
        "awk -F';' 'BEGIN{OFS=\";\"}{v=$3; gsub(/\\./,\"\",v); sub(/,/,\".\",v); $3=sprintf(\"%.2f\",v); "
        "print}' " + file);
    const bench::Figure awkFill = bench::peer("awk -F';' -v DATA=" + bench::quoted(values) +
                                              " 'BEGIN{OFS=\";\"}{getline v < DATA; $4=v; print}' " + file);
    const bench::Figure awkRows = bench::peer("awk '{print NR-1\";\"$0}' " + file);
    const bench::Figure shuf =
        bench::peer("shuf -i 1-" + std::to_string(n) + " | paste -d';' " + file + " -");

    ValueTarget target;
    target.separator = ";";
    target.columnCount = 4;
    target.rows = RowChoice::from(0);

    const bench::Figure edit =
        bench::measure(document, pristine, "Edit Column", [&](LineStore &lines, OperationContext &c) {
            return editColumn(lines, target, 3, "x", c).linesChanged;
        });
    DateChange change;
    change.to = DateLayout::YyyyMmDd;
    const bench::Figure dates =
        bench::measure(document, pristine, "Change Date Format", [&](LineStore &lines, OperationContext &c) {
            return changeDateFormat(lines, target, ColumnSet{false, {1}}, change, c).linesChanged;
        });
    NumberLayout layout;
    layout.decimals = 2;
    const bench::Figure numbers = bench::measure(
        document, pristine, "Change 1000 and Decimal Seps", [&](LineStore &lines, OperationContext &c) {
            return changeNumberFormat(lines, target, {2}, layout, c).linesChanged;
        });
    LineStore entries;
    {
        LoadedText text;
        readCsvFile(QString::fromStdString(values), 1, *CodePage::get(1252), text);
        entries = std::move(text.lines);
    }
    const bench::Figure fill =
        bench::measure(document, pristine, "Add Data to Column", [&](LineStore &lines, OperationContext &c) {
            return fillColumn(lines, target, 3, entries, c).linesChanged;
        });
    const bench::Figure rows =
        bench::measure(document, pristine, "Add Row Number", [&](LineStore &lines, OperationContext &c) {
            RowNumbersRequest request;
            request.separator = ";";
            addRowNumbers(lines, request, c);
            return lines.size();
        });
    const bench::Figure random =
        bench::measure(document, pristine, "Add Random Numbers", [&](LineStore &lines, OperationContext &c) {
            RandomColumnRequest request;
            request.separator = ";";
            request.columnCount = 4;
            request.unique = true;
            request.seed = 1;
            addRandomColumn(lines, request, c);
            return lines.size();
        });

    std::printf("derived file: %.0f MB, %zu lines, 4 columns (id;d-m-yyyy;EU price;name)\n", size, n);
    std::printf("(wall time and MB/s, then processor time; ratios to the peer by wall time and by "
                "processor time)\n");
    bench::printFigure(size, "awk $4=\"x\"", awkEdit, nullptr, "");
    bench::printFigure(size, "edit column 4", edit, &awkEdit, "  (budget >= 250 MB/s, <= 1)");
    bench::printFigure(size, "awk split + sprintf date", awkDates, nullptr, "");
    bench::printFigure(size, "dates dmy -> yyyy-mm-dd", dates, &awkDates, "  (budget >= 250 MB/s, <= 1)");
    bench::printFigure(size, "awk sprintf(\"%.2f\")", awkNumbers, nullptr, "");
    bench::printFigure(size, "numbers eu-us, 2 decimals", numbers, &awkNumbers, "  (budget >= 250 MB/s, <= 1)");
    bench::printFigure(size, "awk getline v < DATA", awkFill, nullptr, "");
    bench::printFigure(size, "data from a file", fill, &awkFill, "  (budget <= 1)");
    bench::printFigure(size, "awk NR-1", awkRows, nullptr, "");
    bench::printFigure(size, "row numbers", rows, &awkRows, "  (budget <= 1)");
    bench::printFigure(size, "shuf | paste", shuf, nullptr, "");
    bench::printFigure(size, "unique random numbers", random, &shuf, "  (budget <= 1)");
    std::printf("lines changed: edit %zu, dates %zu, numbers %zu, fill %zu\n", edit.changed, dates.changed,
                numbers.changed, fill.changed);
    std::printf("peak RSS: %.2f x file size after loading, %.2f x over the runs (lines, snapshot, new "
                "lines; budget <= 2.5)\n",
                double(loaded) / (size * 1e6), double(bench::peakRss()) / (size * 1e6));
    return 0;
}
