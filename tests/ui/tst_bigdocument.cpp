// A document of a few hundred thousand lines in the window, as a user works it: started from
// the command line the window shows at once and loads with the gauge, Save runs as a long
// operation (gauge, Busy, Stop, the status bar naming the file), and the header-click sort
// shows each of its three passes with the gauge moving through it.
#include "mainformfixture.h"

#include "../testsupport.h"

#include "filter/sortoperations.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/showatstart.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

constexpr int kLines = 300000;

// kLines records of five fields; the third is a text of its own in every record, so the
// sort compares texts (no ranks) and takes long enough to be watched.
QByteArray bigDocument()
{
    QByteArray content;
    content.reserve(kLines * 48);
    quint32 seed = 12345;
    for (int r = 0; r < kLines; ++r) {
        seed = seed * 1664525u + 1013904223u;
        content += QByteArray::number(r + 1) + ",name" + QByteArray::number(r % 97) + ",k" +
                   QByteArray::number(seed, 36) + "," + QByteArray::number(seed % 1000) + ".5,end\r\n";
    }
    return content;
}

// What the status bar showed each time the gauge moved.
struct GaugeStep
{
    int value;
    QString hint;
    QString mode;
    bool stopShown;
};

struct GaugeLog
{
    QList<GaugeStep> steps;
    // Runs on every step, after it was logged.
    std::function<void(const GaugeStep &)> onStep;

    void watch(TMainForm &form)
    {
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [this, &form](int value) {
            steps.append({value, form.sbHint->text(), form.sbMode->text(), form.TBtnStop19->isVisible()});
            if (onStep)
                onStep(steps.constLast());
        });
    }
    QStringList hints() const
    {
        QStringList seen;
        for (const GaugeStep &step : steps)
            if (seen.isEmpty() || seen.constLast() != step.hint)
                seen << step.hint;
        return seen;
    }
    // The values shown under one status text, strictly between empty and full.
    QList<int> inBetween(const QString &hint) const
    {
        QList<int> values;
        for (const GaugeStep &step : steps)
            if (step.hint == hint && step.value > 0 && step.value < 100)
                values << step.value;
        return values;
    }
};

struct BigFixture : MainFormFixture
{
    QTemporaryDir folder;
    QByteArray content = bigDocument();

    QString file() const { return folder.filePath(QStringLiteral("big.csv")); }
    TMainForm &startWithFile()
    {
        testsupport::writeFile(file(), content);
        TMainForm &window = start(file());
        window.resize(1000, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
        return window;
    }
};

} // namespace

class TestBigDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowShowsBeforeTheLoad();
    void saveRunsAsALongOperation();
    void saveStopsLeavingTheFile();
    void headerSortShowsEveryPass();
};

void TestBigDocument::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestBigDocument::windowShowsBeforeTheLoad()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("big.csv"));
    QVERIFY(testsupport::writeFile(file, bigDocument()));
    ScriptedUiPrompter prompter;
    MainFormStartup startup;
    startup.programFolder = folder.path();
    startup.commandLineFile = file;
    startup.prompter = &prompter;
    TMainForm form(startup);
    GaugeLog log;
    bool exposedAtFirstStep = false;
    log.onStep = [&](const GaugeStep &) {
        if (log.steps.size() == 1)
            exposedAtFirstStep = form.windowHandle() && form.windowHandle()->isExposed();
    };
    log.watch(form);

    // As the program starts: the window is on the screen before the file is read.
    showAndOpenAtStart(form);
    QVERIFY(form.isVisible());
    QCOMPARE(form.document().lineCount(), std::size_t(0));

    QTRY_COMPARE(form.document().lineCount(), std::size_t(kLines));
    QVERIFY(exposedAtFirstStep);
    QVERIFY(!log.steps.isEmpty());
    QCOMPARE(log.steps.constFirst().hint, QStringLiteral(" loading big.csv ..."));
    QCOMPARE(log.steps.constFirst().mode, QStringLiteral(" loading"));
    QVERIFY2(log.inBetween(QStringLiteral(" loading big.csv ...")).size() >= 2, "the gauge follows the read");
    QCOMPARE(log.steps.constLast().value, 100);
    // The load is over: the status bar is free again.
    QVERIFY(!form.ProgressBar1->isVisible());
    QVERIFY(form.sbHint->text().isEmpty());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(prompter.messages().isEmpty());
}

void TestBigDocument::saveRunsAsALongOperation()
{
    BigFixture f;
    TMainForm &form = f.startWithFile();
    form.document().lines().set(0, "changed,first,line,0,x");
    form.document().setChanged(true);
    GaugeLog log;
    log.watch(form);

    form.ActSaveFile->trigger();

    QVERIFY(!log.steps.isEmpty());
    for (const GaugeStep &step : std::as_const(log.steps)) {
        QCOMPARE(step.hint, QStringLiteral(" saving big.csv ..."));
        QCOMPARE(step.mode, QStringLiteral(" busy"));
        QVERIFY(step.stopShown);
    }
    QVERIFY2(log.inBetween(QStringLiteral(" saving big.csv ...")).size() >= 3, "the gauge follows the write");
    QByteArray expected = f.content;
    expected.replace(0, expected.indexOf("\r\n"), "changed,first,line,0,x");
    QCOMPARE(testsupport::readFile(f.file()), expected);
    QVERIFY(!form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.ProgressBar1->isVisible());
    QVERIFY(form.sbHint->text().isEmpty());
    QVERIFY(!form.TBtnStop19->isVisible());
    QVERIFY(form.ElapsedLabel->text().startsWith(QStringLiteral("saved in: ")));
    QVERIFY(f.prompter.messages().isEmpty());
}

void TestBigDocument::saveStopsLeavingTheFile()
{
    BigFixture f;
    TMainForm &form = f.startWithFile();
    form.document().lines().set(0, "changed,first,line,0,x");
    form.document().setChanged(true);
    GaugeLog log;
    // Half-way the user presses Stop.
    log.onStep = [&form](const GaugeStep &step) {
        if (step.value >= 40 && form.TBtnStop19->isVisible())
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
    };
    log.watch(form);
    f.prompter.answer(DialogButton::Ok);

    form.ActSaveFile->trigger();

    QCOMPARE(f.prompter.lastMessage(), QStringLiteral("Stopped by User"));
    // The file is as it was, no backup was made and nothing was left beside it.
    QCOMPARE(testsupport::readFile(f.file()), f.content);
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.csv")});
    QVERIFY(form.document().ldbChanged());
    QCOMPARE(form.dbMode(), dbmBrowse);
    QVERIFY(!form.ProgressBar1->isVisible());
    QVERIFY(!form.TBtnStop19->isVisible());
    QVERIFY(form.ElapsedLabel->text().isEmpty() || !form.ElapsedLabel->text().startsWith(QStringLiteral("saved")));

    // Saved again without Stop, the file holds the change.
    log.onStep = nullptr;
    form.ActSaveFile->trigger();
    QVERIFY(testsupport::readFile(f.file()).startsWith("changed,first,line,0,x\r\n2,"));
    QVERIFY(!form.document().ldbChanged());
}

void TestBigDocument::headerSortShowsEveryPass()
{
    BigFixture f;
    TMainForm &form = f.startWithFile();
    form.sorts().TBtnColumnSort7->trigger();
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  300000 x 5 [1][1]  "));
    GaugeLog log;
    // While it sorts the user clicks into the (blank) grid, on its eleventh row.
    TCSVListView *grid = form.gridController().ListView();
    log.onStep = [grid](const GaugeStep &step) {
        if (step.hint == QLatin1String("sorting ... pass 2 # 3"))
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, grid->rowHeight() * 10 + 5));
    };
    log.watch(form);

    // A click on the header of the third column.
    QHeaderView *header = form.gridController().ListView()->header();
    const QPoint at(header->sectionViewportPosition(header->logicalIndex(2)) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);

    const QStringList passes = {QStringLiteral("sorting ... pass 1 # 3"), QStringLiteral("sorting ... pass 2 # 3"),
                                QStringLiteral("sorting ... pass 3 # 3")};
    // The operation's own text first, while it gets ready.
    QCOMPARE(log.hints(), QStringList{QStringLiteral("moment ...")} + passes);
    // In every pass the gauge runs up to its end, and the sort itself (pass 2) moves it in
    // between as well.
    for (const QString &pass : passes) {
        QList<int> values;
        for (const GaugeStep &step : std::as_const(log.steps))
            if (step.hint == pass)
                values << step.value;
        QVERIFY2(values.constLast() == 100, qPrintable(pass));
        QVERIFY2(std::is_sorted(values.begin(), values.end()), qPrintable(pass));
    }
    QVERIFY2(!log.inBetween(passes.at(1)).isEmpty(), "the gauge moves while the lines are sorted");
    QCOMPARE(form.sbHint->text(), QStringLiteral("Sorting is ready"));
    // The counter: the rows, the five columns, and the row selected before the sort; the
    // click into the grid while it sorted selected nothing.
    QCOMPARE(form.RowColCount->text(), QStringLiteral("  300000 x 5 [1][1]  "));
    QCOMPARE(form.document().lineCount(), std::size_t(kLines));
    // Sorted on the third field (letters and digits only: the locale orders them as bytes).
    const auto key = [&form](std::size_t line) {
        const std::string_view text = form.document().lines().line(line);
        const std::size_t from = text.find(",k") + 1;
        return std::string(text.substr(from, text.find(',', from) - from));
    };
    for (std::size_t line = 1; line < 2000; ++line)
        QVERIFY2(key(line - 1) <= key(line), qPrintable(QString::number(line)));
}

QTEST_MAIN(TestBigDocument)
#include "tst_bigdocument.moc"
