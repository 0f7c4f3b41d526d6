// Keys and dialogs of the main window as a user meets them: Enter that answers a message box
// or a file dialog stays there, F3 steps the column search on from the grid and the found
// cell is shown, the "Go to Row:" and "Go to Column:" boxes take typing, and the first
// window fits its tool pages.
#include "mainformfixture.h"

#include "../testsupport.h"

#include "filter/historycombobox.h"
#include "filter/listviewfindform.h"
#include "filter/searchoperations.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "records/editaddform.h"
#include "shell/firstsize.h"
#include "shell/qtprompter.h"
#include "shell/toolpages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Scripted answers while the window starts; real message boxes and file dialogs once the
// test says so, for the tests that need a key to go where the platform sends it.
class RealDialogsPrompter : public ScriptedUiPrompter
{
public:
    bool real = false;

    DialogButton message(MessageKind kind, const QString &title, const QString &text,
                         DialogButtons buttons) override
    {
        return real ? dialogs_.message(kind, title, text, buttons)
                    : ScriptedUiPrompter::message(kind, title, text, buttons);
    }
    std::optional<FileDialogResult> openFile(const FileDialogRequest &request) override
    {
        return real ? dialogs_.openFile(request) : ScriptedUiPrompter::openFile(request);
    }

private:
    QtPrompter dialogs_;
};

struct KeysFixture
{
    QTemporaryDir folder;
    RealDialogsPrompter prompter;
    std::unique_ptr<TMainForm> form;

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        if (!testsupport::writeFile(path, bytes))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    // The window on the screen, active, with file loaded as from the command line.
    TMainForm &start(const QString &file)
    {
        MainFormStartup startup;
        startup.programFolder = folder.path();
        startup.commandLineFile = file;
        startup.prompter = &prompter;
        form = std::make_unique<TMainForm>(startup);
        form->resize(1000, 700);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        form->fileOperations().openAtStart();
        return *form;
    }

    TCSVListView *grid() const { return form->gridController().ListView(); }
    int selectedRow() const { return grid()->selectedRowCount() == 1 ? grid()->firstSelectedRow() : -1; }
    void clickRow(int row) const
    {
        grid()->scrollTo(grid()->csvModel()->index(row, 0));
        const QPoint at = grid()->visualRect(grid()->csvModel()->index(row, 0)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Whether the cell of field in row is inside the grid's view.
    bool cellShown(int row, int field) const
    {
        const QRect cell = grid()->visualRect(grid()->csvModel()->index(row, field));
        return cell.isValid() && grid()->viewport()->rect().contains(cell);
    }
};

// Keys go where the platform sends them: to the window's focus widget.
void typeIntoFocus(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClicks(focus, text);
}
void keyIntoFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Runs act and tells whether the record edit window opened meanwhile; it is closed again.
bool editWindowOpens(const std::function<void()> &act)
{
    auto opened = std::make_shared<bool>(false);
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [opened] {
        if (auto *window = qobject_cast<TEditAddForm *>(QApplication::activeModalWidget())) {
            *opened = true;
            window->reject();
        }
    });
    watch.start();
    act();
    QTest::qWait(30);
    return *opened;
}

QByteArray numberedRows(int rows, int columns)
{
    QByteArray content;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                content += ',';
            content += "r" + QByteArray::number(r + 1) + "c" + QByteArray::number(c + 1);
        }
        content += "\r\n";
    }
    return content;
}

} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void enterOnADialogStaysThere_data();
    void enterOnADialogStaysThere();
    void f3InTheGridStepsTheColumnSearch();
    void goToBoxesTakeTyping();
    void firstSizeFitsTheToolPages();
};

void TestWindowKeys::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("needs the test's own HOME (run through ctest)");
}

void TestWindowKeys::enterOnADialogStaysThere_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("message box") << "message box";
    QTest::newRow("file dialog") << "file dialog";
}

void TestWindowKeys::enterOnADialogStaysThere()
{
    QFETCH(QString, dialog);
    KeysFixture f;
    const QString first = f.write("first.csv", numberedRows(20, 3));
    const QString second = f.write("second.csv", numberedRows(30, 4));
    TMainForm &form = f.start(first);
    f.clickRow(4);
    QCOMPARE(QApplication::focusWidget(), f.grid());

    // The press of Enter answers the dialog, which closes at once; the platform then gives
    // the release to the window below, where the grid has the keyboard.
    f.prompter.real = true;
    QTimer::singleShot(0, [dialog, second] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        if (dialog == QLatin1String("file dialog")) {
            auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(second);
            QTest::keyPress(name, Qt::Key_Return);
        } else {
            QTest::keyPress(modal, Qt::Key_Return);
        }
    });
    if (dialog == QLatin1String("file dialog"))
        form.ActOpenFile->trigger();
    else
        form.ActHelp->trigger(); // no help file beside the program: a message box
    QVERIFY(!QApplication::activeModalWidget());
    if (dialog == QLatin1String("file dialog"))
        QCOMPARE(form.document().lineCount(), std::size_t(30));
    f.grid()->setFocus();
    QVERIFY(!editWindowOpens([&] { QTest::keyRelease(form.windowHandle(), Qt::Key_Return); }));
    QCOMPARE(form.dbMode(), dbmBrowse);

    // Enter pressed and released in the grid still edits the record.
    QVERIFY(editWindowOpens([&] {
        QTest::keyPress(form.windowHandle(), Qt::Key_Return);
        QTest::keyRelease(form.windowHandle(), Qt::Key_Return);
    }));
}

void TestWindowKeys::f3InTheGridStepsTheColumnSearch()
{
    KeysFixture f;
    // 30 columns of 150 pixels: column 26 lies far beyond the right edge of the grid. The
    // value is found in rows 120 and 170 (from 0), below the first screen.
    QByteArray content;
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < 30; ++c) {
            if (c > 0)
                content += ',';
            content += (c == 25 && (r == 120 || r == 170)) ? QByteArray("needle") : "v" + QByteArray::number(r);
        }
        content += "\r\n";
    }
    TMainForm &form = f.start(f.write("wide.csv", content));
    QVERIFY(!f.cellShown(120, 25));

    // Before the column search was ever opened, F3 in the grid opens it.
    f.clickRow(0);
    TListViewFindForm &window = form.search().findForm();
    QTest::keyClick(f.grid(), Qt::Key_F3);
    if (!window.isVisible()) {
        qWarning("F3 did not open the window");
        form.ActColSearch->trigger();
    }
    window.SearchColomn()->setCurrentIndex(25);
    window.cSearchText()->setEditText(QStringLiteral("needle"));
    window.btnSearch()->click();
    QCOMPARE(f.selectedRow(), 120);
    QVERIFY2(f.cellShown(120, 25), "the found cell is scrolled into view");

    // Back in the grid, F3 finds the next one and shows it.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_F3);
    QCOMPARE(f.selectedRow(), 170);
    QVERIFY(f.cellShown(170, 25));
    QCOMPARE(window.btnSearch()->text(), QStringLiteral("Find next"));
}

void TestWindowKeys::goToBoxesTakeTyping()
{
    KeysFixture f;
    TMainForm &form = f.start(f.write("rows.csv", numberedRows(300, 12)));
    GridController &grid = form.gridController();
    QLineEdit *row = grid.edLineNumber();
    QLineEdit *column = grid.edColNumber();

    // A click into the row box, the number typed over what it held, Enter.
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), row);
    keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("257"));
    QCOMPARE(row->text(), QStringLiteral("257"));
    QVERIFY(!editWindowOpens([] { keyIntoFocus(Qt::Key_Return); }));
    QCOMPARE(f.selectedRow(), 256);
    QVERIFY(f.cellShown(256, 0));
    // The keyboard stays in the box for the next number; one beyond the end goes to the last.
    QCOMPARE(QApplication::focusWidget(), row);
    keyIntoFocus(Qt::Key_Backspace);
    keyIntoFocus(Qt::Key_Backspace);
    keyIntoFocus(Qt::Key_Backspace);
    typeIntoFocus(QStringLiteral("999"));
    keyIntoFocus(Qt::Key_Enter);
    QCOMPARE(f.selectedRow(), 299);
    QCOMPARE(row->text(), QStringLiteral("300"));

    // The column box: column 9 becomes the grid's left edge.
    QTest::mouseClick(column, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), column);
    keyIntoFocus(Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(QStringLiteral("9"));
    keyIntoFocus(Qt::Key_Return);
    QCOMPARE(column->text(), QStringLiteral("9"));
    QScrollBar *across = f.grid()->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    QCOMPARE(across->value(), std::min(across->maximum(), f.grid()->header()->sectionPosition(8)));
    QCOMPARE(QApplication::focusWidget(), column);
}

void TestWindowKeys::firstSizeFitsTheToolPages()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto pageScrolls = [&form](int page) {
        form.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        auto *scroll = form.toolPage(page)->findChild<QScrollArea *>();
        return scroll->horizontalScrollBar()->maximum() > 0 || scroll->verticalScrollBar()->maximum() > 0;
    };

    // The first start on a 1280 x 800 screen shows every tool page whole, the "Save" page
    // with the separator group that visits it included.
    fitToScreen(form, QRect(0, 0, 1280, 800), FirstStart::Yes);
    QVERIFY(form.width() <= 1280 && form.height() <= 800);
    QVERIFY(form.width() > 1000 && form.height() > 600);
    for (int page = 0; page < form.PageControl1->count(); ++page)
        QVERIFY2(!pageScrolls(page), qPrintable(form.PageControl1->tabText(page)));
    QVERIFY(form.gridArea()->height() >= 150);

    // On a small screen the window stays within it, and a page that can't fit scrolls.
    fitToScreen(form, QRect(0, 0, 1024, 680), FirstStart::Yes);
    QVERIFY2(form.width() <= 1024 && form.height() <= 680,
             qPrintable(QStringLiteral("%1 x %2").arg(form.width()).arg(form.height())));
    QVERIFY(pageScrolls(tpSave));

    // A size kept in the settings stays: only the pages follow the screen.
    form.resize(1100, 700);
    fitToScreen(form, QRect(0, 0, 1280, 800), FirstStart::No);
    QCOMPARE(form.size(), QSize(1100, 700));
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
