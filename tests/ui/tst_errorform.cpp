// The text window as the error list uses it: modes and captions, the list operations, and
// a click in the margin of an error line picking the row it reports.

#include "common/errorlist.h"
#include "windows/errorform.h"

#include "textwindowsupport.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using testsupport::pointOnLine;

// Reads the mode caption through the label's object name, so the form must keep a child QLabel
// named modeLabel.
QString modeLabel(const TError_Form &form)
{
    return form.findChild<QLabel *>(QStringLiteral("modeLabel"))->text();
}

} // namespace

class TestErrorForm : public QObject
{
    Q_OBJECT

private slots:
    void startsAsTextFormInListviewMode();
    void errorListDrivesTheWindow();
    void marginClickPicksReportedRow_data();
    void marginClickPicksReportedRow();
    void marginClickOutsideErrorMode();
    void closingEmptiesTheWindow_data();
    void closingEmptiesTheWindow();
    void placement();
};

void TestErrorForm::startsAsTextFormInListviewMode()
{
    TError_Form form;
    // A new form is titled Text Form, is in Listview mode, and is hidden and modeless. The label
    // shows the mode in brackets after two spaces and changes with each setMode.
    QCOMPARE(form.windowTitle(), QStringLiteral("Text Form"));
    QCOMPARE(form.mode(), TError_Form::Mode::Listview);
    QCOMPARE(modeLabel(form), QStringLiteral("  [mode: Listview]"));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.isModal());
    form.setMode(TError_Form::Mode::CSVfile);
    QCOMPARE(modeLabel(form), QStringLiteral("  [mode: CSVfile]"));
    form.setMode(TError_Form::Mode::Editor);
    QCOMPARE(modeLabel(form), QStringLiteral("  [mode: Editor]"));
}

void TestErrorForm::errorListDrivesTheWindow()
{
    TError_Form form;
    form.setLines({"left from before"});
    // The list writes into the form it is given, and starting an operation empties whatever the
    // form held.
    ErrorList list(&form);
    list.setShowErrors(true);
    list.operationStarted();
    QVERIFY(form.lines().isEmpty());
    list.recordFailed(QStringLiteral("Row 2: a"));
    list.recordFailed(QStringLiteral("Row 9: b,c"));
    // Index 1 counts the recorded rows without the header, so this line lands between Row 2 and
    // Row 9 in the final list.
    list.Insert2ErrorForm(1, QStringLiteral("Row 5: between"));
    // With errors recorded, finishing returns true, puts a header line naming the file first,
    // switches the form to Error mode and shows it.
    QVERIFY(list.operationFinished(QStringLiteral("/data/f.csv")));
    QCOMPARE(form.lines(),
             (QStringList{"Errors found in: /data/f.csv", "Row 2: a", "Row 5: between", "Row 9: b,c"}));
    QCOMPARE(form.mode(), TError_Form::Mode::Error);
    QCOMPARE(modeLabel(form), QStringLiteral("  [mode: Error]"));
    QVERIFY(form.isVisible());
}

void TestErrorForm::marginClickPicksReportedRow_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("inMargin");
    QTest::addColumn<int>("row"); // -1: no row picked

    QTest::newRow("error list row") << 1 << true << 11;
    QTest::newRow("check report line") << 2 << true << 4;
    QTest::newRow("header line") << 0 << true << -1;
    QTest::newRow("repaired line") << 3 << true << -1;
    QTest::newRow("click in the text") << 1 << false << -1;
}

void TestErrorForm::marginClickPicksReportedRow()
{
    QFETCH(int, line);
    QFETCH(bool, inMargin);
    QFETCH(int, row);

    TError_Form form;
    form.setLines({"Errors found in: /data/f.csv", "Row 12: a,b", "line 5: a,b,c,d [with: 4 columns]",
                   "Repaired line 7: x [with: 1 columns]"});
    form.showErrorList();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy picked(&form, &TError_Form::reportedRowClicked);

    QTest::mouseClick(form.editor()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pointOnLine(form.editor(), line, inMargin));
    if (row < 0) {
        QCOMPARE(picked.count(), 0);
    } else {
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), row);
    }
}

void TestErrorForm::marginClickOutsideErrorMode()
{
    TError_Form form;
    form.setLines({"Row 12: a,b"});
    // Outside Error mode, the same margin click on a Row line picks nothing.
    form.setMode(TError_Form::Mode::Editor);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy picked(&form, &TError_Form::reportedRowClicked);
    QTest::mouseClick(form.editor()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pointOnLine(form.editor(), 0, true));
    QCOMPARE(picked.count(), 0);
}

void TestErrorForm::closingEmptiesTheWindow_data()
{
    QTest::addColumn<bool>("documentOpen");
    QTest::addColumn<TError_Form::Mode>("after");
    QTest::newRow("no document") << false << TError_Form::Mode::Listview;
    QTest::newRow("document open") << true << TError_Form::Mode::CSVfile;
}

void TestErrorForm::closingEmptiesTheWindow()
{
    QFETCH(bool, documentOpen);
    QFETCH(TError_Form::Mode, after);
    TError_Form form;
    // Whether a document is open decides the mode after closing: CSVfile with one, Listview
    // without.
    form.setDocumentOpenQuery([&] { return documentOpen; });
    form.appendErrorLine(QStringLiteral("Row 1: a"));
    form.showErrorList();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.close());
    QVERIFY(form.lines().isEmpty());
    QCOMPARE(form.mode(), after);
    QVERIFY(form.windowTitle().isEmpty());
}

void TestErrorForm::placement()
{
    TError_Form form;
    // A fresh form starts at 10, 10, 760, 530, and the four values given to applyPlacement are
    // read back unchanged.
    QCOMPARE(form.placement(), (TError_Form::Placement{10, 10, 760, 530}));
    form.applyPlacement({120, 80, 640, 400});
    QCOMPARE(form.placement(), (TError_Form::Placement{120, 80, 640, 400}));
}

QTEST_MAIN(TestErrorForm)
#include "tst_errorform.moc"
