// Start-up and shutdown with the settings files: what a first start writes, what a stored
// settings file restores, and what survives a restart.
#include "mainformfixture.h"

#include "document/separatorchooser.h"
#include "settings/tinifile.h"
#include "shell/toolpages.h"

#include "../testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

QString userFolder()
{
    return SettingsLocation::userSettingsFolder();
}

// The settings file as text, or empty when it has no UTF-16 LE byte order mark.
QString iniText(const QString &path)
{
    return testsupport::utf16FileText(path);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartAndAltQ();
    void storedSeparator_data();
    void storedSeparator();
    void storedWindowKeys();
    void stateSurvivesRestart();
    void portableSwitch();
    void exitDeletesTemporaryFiles();
};

// QtTest calls init before every test function, so each test is skipped unless the fixture reports
// the test's own settings home, as the skip message says.
void TestStartup::init()
{
    if (!MainFormFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

// Starts with no settings file, checks the defaults the form shows, then quits with Alt+Q and
// checks what the exit wrote to the settings file and the marker.
void TestStartup::firstStartAndAltQ()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    QVERIFY(QDir(userFolder()).exists());
    QCOMPARE(form.sbPortable->text(), QStringLiteral("not portable"));
    QVERIFY(!form.Portable1->isChecked());
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" comma , "));
    QCOMPARE(form.sbMode->text(), QStringLiteral(" inactive"));
    QCOMPARE(form.GetTheTabPos(), 1);
    QVERIFY(form.toolPagesShown());
    QVERIFY(form.ElapsedLabel->isHidden());
    // The first size shows the tool pages, within the screen (at least the smallest width).
    const QRect screen = form.screen()->availableGeometry();
    // std::max keeps the upper bound at least 1000: on a screen 800 wide the bound is max(1000,
    // 800) = 1000, so the width must be exactly 1000.
    QVERIFY(form.width() >= 1000 && form.width() <= std::max(1000, screen.width()));
    QVERIFY(form.height() >= 600 && form.height() <= screen.height());
    // Before the first exit the program folder holds no marker file yet.
    QVERIFY(!QFile::exists(f.programFolder.filePath("_pini.dat")));

    const QSize firstSize = form.size();
    form.show();
    // The window must be active for the Alt+Q key click to reach the form's shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
    QVERIFY(!form.isVisible());
    // The file is read only after the form is destroyed.
    f.form.reset();

    const QString text = iniText(MainFormFixture::userIni());
    QVERIFY2(!text.isEmpty(), "tabvou.ini in UTF-16 LE with its mark");
    QVERIFY(text.contains(QStringLiteral("[Window]\r\n")));
    // Each entry that ends in CRLF must match a whole value, so "State=1\r\n" cannot pass on a
    // longer value such as "State=10".
    for (const char *entry :
         {"splitter001=", "State=1\r\n", "sep=,\r\n", "tabpos=1\r\n", "zGroot=1\r\n", "lDetectSep=0\r\n",
          "[layout001]"})
        QVERIFY2(text.contains(QString::fromLatin1(entry)), entry);
    // The stored size must equal the size taken before show, so showing the window and quitting
    // did not change it.
    QVERIFY(text.contains(QStringLiteral("Width=%1\r\n").arg(firstSize.width())));
    QVERIFY(text.contains(QStringLiteral("Height=%1\r\n").arg(firstSize.height())));
    const TIniFile marker(f.programFolder.filePath("_pini.dat"));
    // The default "missing" tells an absent key apart from a stored "0".
    QCOMPARE(marker.ReadString("Options", "Portable", "missing"), QStringLiteral("0"));
}

// Each row gives the raw stored value, the object name of the radio button expected checked, the
// status bar text, the Other field's text and the line expected in the file after exit.
void TestStartup::storedSeparator_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("written");
    QTest::newRow("_TAB_") << "_TAB_"
                           << "RBTab"
                           << " tab "
                           << ""
                           << "sep=_TAB_\r\n";
    // A raw tab survives in a settings value only between quotes (values are trimmed); the
    // store writes a value with a blank at an end between quotes: the file holds sep="<tab>".
    QTest::newRow("raw tab") << "\t"
                             << "RBTab"
                             << " tab "
                             << ""
                             << "sep=_TAB_\r\n";
    // The colon has no radio button of its own, so it lands in Other with the colon in its field,
    // and only this row expects that field filled.
    QTest::newRow("colon") << ":"
                           << "RBOther"
                           << " other :"
                           << ":"
                           << "sep=:\r\n";
    QTest::newRow("semicolon") << ";"
                               << "RBSemiColon"
                               << " semi colon ; "
                               << ""
                               << "sep=;\r\n";
    // This row writes the section and key in other letter case ("OPTIONS", "Sep"), and the start
    // must still find them.
    QTest::newRow("pipe, other letter case") << "|"
                                             << "RBPipe"
                                             << " pipe | "
                                             << ""
                                             << "sep=|\r\n";
}

void TestStartup::storedSeparator()
{
    QFETCH(QString, stored);
    QFETCH(QString, radio);
    QFETCH(QString, status);
    QFETCH(QString, other);
    QFETCH(QString, written);
    // The folder must exist before TIniFile writes into it, since no form has created it yet.
    QVERIFY(QDir().mkpath(userFolder()));
    {
        // The block ends the TIniFile before the form starts and reads the same file.
        TIniFile ini(MainFormFixture::userIni());
        const bool otherCase = QTest::currentDataTag() == QByteArray("pipe, other letter case");
        ini.WriteString(otherCase ? "OPTIONS" : "options", otherCase ? "Sep" : "sep", stored);
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    QVERIFY(form.findChild<QRadioButton *>(radio)->isChecked());
    QCOMPARE(form.sbSeparator->text(), status);
    QCOMPARE(form.separatorChooser()->otherField()->text(), other);
    QVERIFY(f.closeAndDestroy());
    // On failure the message prints the whole settings text.
    QVERIFY2(iniText(MainFormFixture::userIni()).contains(written), qPrintable(iniText(MainFormFixture::userIni())));
}

// Writes one value per key before starting, then checks each widget that key drives: tabpos 2
// gives South, zGroot false hides the tool pages, pcact 5 opens the leading-zeros page.
void TestStartup::storedWindowKeys()
{
    QVERIFY(QDir().mkpath(userFolder()));
    const QString ini = MainFormFixture::userIni();
    AppSettings::writeKey(ini, Key::tabpos, 2);
    AppSettings::writeKey(ini, Key::zGroot, false);
    AppSettings::writeKey(ini, Key::lDetectSep, true);
    AppSettings::writeKey(ini, Key::TspTBXLabel, true);
    AppSettings::writeKey(ini, Key::lRegShowErrors, true);
    AppSettings::writeKey(ini, Key::pcact, 5);
    AppSettings::writeKey(ini, Key::Width, 1200);
    AppSettings::writeKey(ini, Key::Height, 700);
    AppSettings::writeKey(ini, Key::splitter001, 250);
    AppSettings::writeKey(ini, Key::hintnormal, false);
    AppSettings::writeKey(ini, Key::splitter002, 150);
    MainFormFixture f;
    TMainForm &form = f.start();
    QCOMPARE(form.PageControl1->tabPosition(), QTabWidget::South);
    QCOMPARE(form.GetTheTabPos(), 2);
    QVERIFY(!form.toolPagesShown());
    QCOMPARE(form.BtnShowCC->text(), QStringLiteral("-"));
    QVERIFY(!form.viewTABs->isChecked());
    QVERIFY(form.detectSeparator());
    QVERIFY(form.tbGetSepAuto9->isChecked());
    QVERIFY(form.miGetSepAutomatically->isChecked());
    QVERIFY(!form.ElapsedLabel->isHidden());
    QVERIFY(form.showErrors());
    QVERIFY(form.errorList().showErrors());
    QCOMPARE(form.PageControl1->currentIndex(), int(tpLeadingZeros));
    QCOMPARE(form.size(), QSize(1200, 700));
    // The splitter size is checked before and after show, so showing the window must not reset the
    // stored 250; splitter002 is checked only after show.
    QCOMPARE(form.splitter001->sizes().value(0), 250);
    QVERIFY(!form.hintNormal());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.splitter001->sizes().value(0), 250);
    QCOMPARE(form.splitter002->sizes().value(0), 150);

    // Tab positions 3 and 4 are old names for the top.
    f.form.reset();
    // The same fixture starts a second form after reset, reading the keys changed in between.
    AppSettings::writeKey(ini, Key::tabpos, 4);
    AppSettings::writeKey(ini, Key::Width, 700);
    TMainForm &again = f.start();
    QCOMPARE(again.PageControl1->tabPosition(), QTabWidget::North);
    // A width below the smallest the window allows is raised to it.
    QCOMPARE(again.width(), 1000);
}

// The changes made in the first form reach the second only through the settings written when the
// inner block's fixture closes.
void TestStartup::stateSurvivesRestart()
{
    {
        MainFormFixture f;
        TMainForm &form = f.start();
        form.SetdbMode(dbmBrowse);
        // The click hides the tool pages, which the restart must keep, with the button showing
        // "-".
        QTest::mouseClick(form.BtnShowCC, Qt::LeftButton);
        form.tbGetSepAuto9->trigger();
        form.SetTheTabPos(2);
        // A tab separator is written to the file as _TAB_ and must come back as a real tab.
        form.SetSeparator(QStringLiteral("\t"));
        form.PageControl1->setCurrentIndex(tpSort);
        form.HelpToolBar->hide();
        QVERIFY(f.closeAndDestroy());
    }
    MainFormFixture f;
    TMainForm &form = f.start();
    QVERIFY(!form.toolPagesShown());
    QCOMPARE(form.BtnShowCC->text(), QStringLiteral("-"));
    QVERIFY(form.detectSeparator());
    QCOMPARE(form.GetTheTabPos(), 2);
    QCOMPARE(form.GetSeparator(), QStringLiteral("\t"));
    QCOMPARE(form.PageControl1->currentIndex(), int(tpSort));
    // The tool bars keep their arrangement ("layout001").
    QVERIFY(form.HelpToolBar->isHidden());
    QVERIFY(!form.FileToolBar->isHidden());
}

void TestStartup::portableSwitch()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The marker is read from the program folder; the switch is ignored while starting only.
    form.Portable1->trigger();
    QVERIFY(form.Portable1->isChecked());
    QCOMPARE(form.sbPortable->text(), QStringLiteral("portable"));
    const QString portableIni = QDir(f.programFolder.path()).filePath(SettingsLocation::iniName());
    QCOMPARE(form.settingsLocation().iniFileName(), portableIni);
    form.SetSeparator(QStringLiteral(";"));
    QVERIFY(f.closeAndDestroy());
    QVERIFY(iniText(portableIni).contains(QStringLiteral("sep=;\r\n")));
    // Exit records the switch in the marker as Portable=1.
    QCOMPARE(TIniFile(f.programFolder.filePath("_pini.dat")).ReadString("Options", "Portable", ""),
             QStringLiteral("1"));

    // The next start finds the marker and reads the settings beside the program.
    TMainForm &again = f.start();
    QCOMPARE(again.sbPortable->text(), QStringLiteral("portable"));
    // The separator comes back only if the second start read the settings beside the program.
    QCOMPARE(again.GetSeparator(), QStringLiteral(";"));
}

void TestStartup::exitDeletesTemporaryFiles()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // The file names are joined to the work folder without adding a separator.
    const QString work = form.settingsLocation().workFolder();
    QVERIFY(!work.isEmpty());
    QVERIFY(testsupport::writeFile(work + "tmp0001.csv", "x"));
    QVERIFY(testsupport::writeFile(work + "keep.csv", "x"));
    QVERIFY(f.closeAndDestroy());
    // Only the file whose name fits the temporary pattern is deleted; keep.csv must survive the
    // exit.
    QVERIFY(!QFile::exists(work + "tmp0001.csv"));
    QVERIFY(QFile::exists(work + "keep.csv"));
}

// The class is declared in this source file, so the moc output is included here for Q_OBJECT.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
