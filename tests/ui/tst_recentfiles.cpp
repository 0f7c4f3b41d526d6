// The recent files in the window: the File menu's "Recent Used Files" and the Open button's
// drop-down, filled from the stored list, kept in order and length, and clicked.
#include "filesfixture.h"

#include <QToolBar>
#include <QToolButton>

namespace {

// Returns the texts of a menu's actions in the order the menu shows them, so comparing with an
// expected list checks the order as well as the names.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text();
    return texts;
}

// The stored list of section MRU: files newest first.
QStringList storedFiles()
{
    const TIniFile ini(FilesFixture::userIni());
    QStringList files;
    // A missing Count reads as 0 and gives an empty list; otherwise the entries F0 up to
    // F(Count-1) are read, so Count=2, F0=a, F1=b comes back as {a, b}.
    const int count = ini.ReadInteger("MRU", "Count", 0);
    for (int i = 0; i < count; ++i)
        files << ini.ReadString("MRU", "F" + QString::number(i), "");
    return files;
}

// Writes a list in the same Count and F<n> layout that storedFiles reads, without any Fo<n> folder
// entries; the tests call it before start() so the window finds the list when it starts.
void storeFiles(const QStringList &files)
{
    // Under a fresh settings location the folder may not exist yet, and the file needs it to be
    // written.
    QDir().mkpath(SettingsLocation::userSettingsFolder());
    TIniFile ini(FilesFixture::userIni());
    ini.WriteInteger("MRU", "Count", int(files.size()));
    for (int i = 0; i < files.size(); ++i)
        ini.WriteString("MRU", "F" + QString::number(i), files.at(i));
}

// Returns the drop-down menu of the tool button showing the Open action on the file tool bar, or
// nullptr when that widget is not a QToolButton.
QMenu *openDropDown(TMainForm &form)
{
    auto *button = qobject_cast<QToolButton *>(form.FileToolBar->widgetForAction(form.ActOpenFile));
    return button ? button->menu() : nullptr;
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newestFirstWithoutDoubles();
    void lengthFollowsMaxFiles();
    void startFillsBothLists_data();
    void startFillsBothLists();
    void startLeavesOutDoublesAndBlanks();
    void clickingAFileThatIsGone();
    void clickingAFileOpensIt();
};

// Runs before every test function and skips it when FilesFixture::freshSettings() returns false.
void TestRecentFiles::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

// Opening a, b and then a again gives {a, b}: the repeated a moves back to the top instead of
// being listed a second time.
void TestRecentFiles::newestFirstWithoutDoubles()
{
    FilesFixture f;
    const QString a = f.write("one/a.csv", "a\r\n");
    const QString b = f.write("two/b.csv", "b\r\n");
    TMainForm &form = f.start();
    QCOMPARE(form.RecentFilesMenu->menuAction()->statusTip(), QStringLiteral("Show recent used Files"));
    QVERIFY(form.RecentFilesMenu->menuAction()->isEnabled());
    f.open(a);
    f.open(b);
    f.open(a);
    const QStringList expected{a, b};
    QCOMPARE(f.files().recentFiles().MRUList1().items(), expected);
    QCOMPARE(menuTexts(form.RecentFilesMenu), expected);
    QCOMPARE(menuTexts(openDropDown(form)), expected);
    // Stored at once, with the folders.
    QCOMPARE(storedFiles(), expected);
    const TIniFile ini(FilesFixture::userIni());
    // Each Fo<n> holds the folder of F<n> with a trailing slash: F0 is a, in folder one, so Fo0 is
    // f.path("one") + "/".
    QCOMPARE(ini.ReadString("MRU", "Fo0", ""), f.path("one") + "/");
    QCOMPARE(ini.ReadString("MRU", "Fo1", ""), f.path("two") + "/");
}

void TestRecentFiles::lengthFollowsMaxFiles()
{
    // The option is preset before the fixture starts the window, so the limit of three holds from
    // the first open.
    FilesFixture::presetOption("maxfiles", "3");
    FilesFixture f;
    QStringList files;
    for (const char *name : {"1.csv", "2.csv", "3.csv", "4.csv"})
        files << f.write(name, "x\r\n");
    TMainForm &form = f.start();
    for (const QString &file : files)
        f.open(file);
    // Four opens under a limit of three: newest first they are 4, 3, 2, 1, and 1.csv falls off the
    // end.
    const QStringList expected{files[3], files[2], files[1]};
    QCOMPARE(menuTexts(form.RecentFilesMenu), expected);
    QCOMPARE(menuTexts(openDropDown(form)), expected);
    QCOMPARE(storedFiles(), expected);

    // A longer list allowed later (options dialog) keeps what is there and grows again.
    form.settings().setValue(Key::maxfiles, 5);
    // Raising the limit to 5 keeps the three entries, and opening 1.csv again gives four; lowering
    // it to 2 then cuts the list to its two newest, 1.csv and 4.csv.
    f.files().applyMaxFiles();
    f.open(files[0]);
    QCOMPARE(menuTexts(form.RecentFilesMenu), (QStringList{files[0], files[3], files[2], files[1]}));
    form.settings().setValue(Key::maxfiles, 2);
    f.files().applyMaxFiles();
    QCOMPARE(menuTexts(form.RecentFilesMenu), (QStringList{files[0], files[3]}));
}

void TestRecentFiles::startFillsBothLists_data()
{
    QTest::addColumn<bool>("removeObsolete");
    QTest::newRow("keep obsolete") << false;
    QTest::newRow("remove obsolete") << true;
}

void TestRecentFiles::startFillsBothLists()
{
    QFETCH(bool, removeObsolete);
    FilesFixture f;
    const QString x = f.write("x.csv", "x\r\n");
    // f.path only builds the name and nothing writes it, so gone.csv is missing when the window
    // starts.
    const QString gone = f.path("gone.csv");
    const QString y = f.write("y & z.csv", "y\r\n");
    storeFiles({x, gone, y});
    FilesFixture::presetOption("remobsolatefiles", removeObsolete ? "1" : "0");
    TMainForm &form = f.start();
    // With remobsolatefiles on, the missing file is left out of both in-memory lists; with it off,
    // all three stay in stored order.
    const QStringList expected = removeObsolete ? QStringList{x, y} : QStringList{x, gone, y};
    QCOMPARE(f.files().recentFiles().MRUList1().items(), expected);
    QCOMPARE(f.files().recentFiles().MRUList2().items(), expected);
    // An ampersand in a name is shown, not taken for a keyboard accelerator.
    QCOMPARE(menuTexts(form.RecentFilesMenu).last(), f.path("y && z.csv"));
    // The stored list keeps the obsolete file until its next write.
    QCOMPARE(storedFiles(), (QStringList{x, gone, y}));
}

void TestRecentFiles::startLeavesOutDoublesAndBlanks()
{
    FilesFixture::presetOption("maxfiles", "5");
    FilesFixture::presetOption("remobsolatefiles", "0");
    FilesFixture f;
    QStringList files;
    for (const char *name : {"a.csv", "b.csv", "c.csv", "d.csv"})
        files << f.write(name, "x\r\n");
    const QString &a = files[0], &b = files[1], &c = files[2], &d = files[3];
    // Five are kept; a name that comes again stays at its first, newest place.
    storeFiles({a, "", b, a, c, d});
    TMainForm &form = f.start();
    const QStringList expected{a, b, c};
    QCOMPARE(menuTexts(form.RecentFilesMenu), expected);
    QCOMPARE(menuTexts(openDropDown(form)), expected);
}

// gone.csv exists when the window starts, so it is listed, and is deleted only afterwards;
// clicking its entry then drops it from both visible lists without a message while x stays open.
void TestRecentFiles::clickingAFileThatIsGone()
{
    FilesFixture f;
    const QString x = f.write("x.csv", "x\r\n");
    const QString gone = f.write("gone.csv", "g\r\n");
    storeFiles({gone, x});
    TMainForm &form = f.start(x);
    QVERIFY(QFile::remove(gone));
    // Read after start(x), so the comparison below looks only at what the click changes.
    const QStringList before = storedFiles();
    f.files().recentFiles().MRUList2().actionFor(gone)->trigger();
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(menuTexts(form.RecentFilesMenu), QStringList{x});
    QCOMPARE(menuTexts(openDropDown(form)), QStringList{x});
    QCOMPARE(storedFiles(), before);
    QCOMPARE(f.document().fileName(), x);
}

void TestRecentFiles::clickingAFileOpensIt()
{
    FilesFixture f;
    const QString a = f.write("a.csv", "a1\r\na2\r\na3\r\n");
    const QString b = f.write("b.csv", "b1\r\nb2\r\nb3\r\n");
    TMainForm &form = f.start();
    // b is opened before a, so a is on top and b second when b's entry is clicked.
    f.open(b);
    f.open(a);
    f.files().SPStartRow1()->setValue(2);
    f.edit(0, "a2 changed");
    // The unsaved change is offered first; the start row goes back to 1.
    f.prompter.answer(DialogButton::No);
    f.files().recentFiles().MRUList1().actionFor(b)->trigger();
    QCOMPARE(f.prompter.messages(), QStringList{"Save changes?"});
    QCOMPARE(f.document().fileName(), b);
    QCOMPARE(f.lines(), (QStringList{"b1", "b2", "b3"}));
    QCOMPARE(form.dbMode(), dbmBrowse);
    // The visible lists put it on top; the stored order is that of the last open.
    QCOMPARE(menuTexts(form.RecentFilesMenu), (QStringList{b, a}));
    QCOMPARE(menuTexts(openDropDown(form)), (QStringList{b, a}));
    QCOMPARE(storedFiles(), (QStringList{a, b}));
}

// QTEST_MAIN supplies main(), which makes the application object and runs each private slot as a
// test; the .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
