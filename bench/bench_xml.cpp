// bench_xml FILE: the XML export of FILE (first line as captions, names from them, one
// element per value, characters above 127 as references) against `sed` rewriting every line
// into a record of elements in the same run, with the peak memory of the export; then
// joining two columns and splitting one, in MB/s of the file.

#include "benchsupport.h"

#include "common/operationcontext.h"
#include "common/prompter.h"
#include "document/document.h"
#include "document/loader.h"
#include "document/newcsv.h"
#include "document/separator.h"
#include "ops/captions.h"
#include "ops/joinsplit.h"
#include "ops/xmlexport.h"

#include <QString>

#include <cstdio>
#include <functional>

namespace {

// Best wall time of a few runs of work.
double best(int runs, const std::function<void()> &work)
{
    double fastest = 1e30;
    for (int run = 0; run < runs; ++run) {
        if (std::system("sync") != 0)
            std::fprintf(stderr, "sync failed\n");
        const double t0 = bench::now();
        work();
        fastest = std::min(fastest, bench::now() - t0);
    }
    return fastest;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_xml FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const long long size = bench::fileSize(path);
    bench::warmPageCache(path);

    // The peer writes about what the export writes: every line becomes a record of one
    // element per value on lines of their own, with & and < escaped, into a file as the
    // export writes its own. Dirty pages are flushed before every run of either, so each
    // starts from the same page cache.
    const std::string sedOut = path + ".sed-bench.xml";
    const std::string sed = "sed -e 's/&/\\&amp;/g' -e 's/</\\&lt;/g' "
                            "-e 's/,/<\\/value>\\r\\n      <value>/g' "
                            "-e 's/^/   <Row>\\r\\n      <value>/' "
                            "-e 's/$/<\\/value>\\r\\n   <\\/Row>\\r\\n/' " +
                            bench::quoted(path) + " > " + bench::quoted(sedOut);
    const double sedTime = best(2, [&] {
        if (std::system(sed.c_str()) != 0)
            std::fprintf(stderr, "peer command failed: %s\n", sed.c_str());
    });
    const long long sedBytes = bench::fileSize(sedOut);
    std::remove(sedOut.c_str());

    LoadedText text;
    if (readCsvFile(QString::fromStdString(path), 1, *CodePage::get(1252), text).status !=
        LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    Document document;
    document.adopt(std::move(text));
    const QString separator = DetectSeparator(document.lines().front()).value_or(QStringLiteral(","));
    document.setSeparator(separator);
    const long long afterLoad = bench::peakRss();

    TNewCSV splitter;
    splitter.setDQ(QStringLiteral("\""));
    splitter.setSeparator(separator);
    splitter.SetSourceString(document.lines().front());
    CaptionOptions captionOptions;
    captionOptions.useStartRow = true;
    const QStringList captions =
        columnCaptions(captionOptions, splitter.fields(), splitter.FieldCount(), CaptionTrim::Trim);
    XmlExportRequest request;
    request.columns = xmlColumns(captions, true, QList<bool>(captions.size(), true), request.options);
    request.firstLine = CaptionLine::Captions;
    request.sourcePath = QString::fromStdString(path);
    request.createdAt = QStringLiteral("now");

    ScriptedPrompter prompter;
    const QString xmlOut = QString::fromStdString(path + ".bench.xml");
    XmlExportOutcome outcome;
    const double xml = best(2, [&] {
        PlainOperationContext context(prompter);
        outcome = exportXml(xmlOut, document.lines(), document.separatorUtf8(), request, context);
    });
    const long long xmlBytes = bench::fileSize(xmlOut.toStdString());
    const long long afterXml = bench::peakRss();
    std::remove(xmlOut.toStdString().c_str());
    if (outcome.status != XmlExportOutcome::Status::Written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(outcome.message));
        return 1;
    }

    std::printf("file: %.0f MB, %zu lines, %zu columns; XML written: %.0f MB\n", bench::mb(size),
                document.lineCount(), request.columns.size(), bench::mb(xmlBytes));
    std::printf("peer (%s locale): %s\n", std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "default",
                sed.c_str());
    std::printf("sed rewrite:  %8.3f s  %7.0f MB/s  (wrote %.0f MB)\n", sedTime,
                bench::mb(size) / sedTime, bench::mb(sedBytes));
    std::printf("XML export:   %8.3f s  %7.0f MB/s  ratio to sed %.2f  (budget <= 0.5)\n", xml,
                bench::mb(size) / xml, xml / sedTime);
    std::printf("peak RSS: %.2f x file size after loading, %.2f x after the export  (budget <= 1.5)\n",
                double(afterLoad) / double(size), double(afterXml) / double(size));

    // Join columns 4 and 5 with a blank between, and split column 4 after its third
    // character; each takes the undo snapshot the window takes, and the lines are put back
    // before the next run.
    const WriteOptions options;
    JoinRule join;
    join.first = 3;
    join.second = 4;
    join.between = " ";
    join.firstLine = CaptionLine::Captions;
    SplitRule split;
    split.column = 3;
    split.at = SplitAt::Position;
    split.position = 3;
    const auto timed = [&](const std::function<ColumnPassOutcome(OperationContext &)> &pass) {
        double fastest = 1e30;
        for (int run = 0; run < 3; ++run) {
            PlainOperationContext context(prompter);
            const double t0 = bench::now();
            document.StoreListview();
            pass(context);
            fastest = std::min(fastest, bench::now() - t0);
            document.restoreSnapshot();
        }
        return fastest;
    };
    const double joinTime = timed([&](OperationContext &context) {
        return joinColumns(document.lines(), join, document.separatorUtf8(), options, context);
    });
    const double splitTime = timed([&](OperationContext &context) {
        return splitColumn(document.lines(), split, document.separatorUtf8(), options, context);
    });
    std::printf("join columns: %8.3f s  %7.0f MB/s  (budget >= 300 MB/s)\n", joinTime,
                bench::mb(size) / joinTime);
    std::printf("split column: %8.3f s  %7.0f MB/s  (budget >= 300 MB/s)\n", splitTime,
                bench::mb(size) / splitTime);
    std::printf("peak RSS with join and split: %.2f x file size (lines, snapshot, new lines)\n",
                double(bench::peakRss()) / double(size));
    return 0;
}
