// The "Create XML File" page as the user works it: its controls and defaults, the file
// dialog, the export with the grid's captions and hidden columns, the XML source window and
// the text window, every message, Stop and a failed write, and the options kept across a
// restart.
#include "filesfixture.h"
#include "textwindowsupport.h"

#include "files/xmlexportpage.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/toolpages.h"
#include "windows/errorform.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using testsupport::readFile;

namespace {

// Fixed export moment. prepare installs it as the page's clock, so the "Created with" comment in
// the expected file can be built with checkTimestamp and compared byte for byte.
const QDateTime kExportTime(QDate(2024, 3, 1), QTime(14, 7, 9));

// Runs the external xmllint and returns only its exit code. With --noout, 0 means the file parsed
// as well-formed XML and nothing is printed.
int xmllint(const QStringList &args)
{
    return testsupport::runProgram(QStringLiteral("xmllint"), args).exitCode;
}

// Gives the XML source window's content as UTF-8 bytes, so it can be compared directly with the
// bytes read back from the written file.
QByteArray sourceText(XmlExportPage &page)
{
    return page.SEdit->text().toUtf8();
}

// Receives the URLs the page asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL passed to openUrl, in arrival order. It stays empty when the page asks the desktop
    // to open nothing.
    QList<QUrl> urls;

public slots:
    // Registered by name through QDesktopServices::setUrlHandler for the "file" scheme, so a
    // request to open a local file lands here instead of in a desktop application.
    void openUrl(const QUrl &url) { urls << url; }
};

} // namespace

// Qt Test runs each private slot as one test. It calls init before every test and runs messages
// once per row that messages_data adds.
class TestXmlExportPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsAndDefaults();
    void fileDialog();
    void exportWithCaptionsAndHiddenColumns();
    void sourceWindowAndTextWindow();
    void sourceWindowFilledOnlyWhenShown();
    void messages_data();
    void messages();
    void shortRecordsGoToTheErrorList();
    void stopWritesNoFile();
    void failedWrite();
    void runOpensTheFile();
    void optionsSurviveARestart();

private:
    // A window with people.csv open, captions from its first line, the clock fixed and the
    // XML path in the page.
    XmlExportPage &prepare(FilesFixture &f, const QByteArray &content = QByteArray());
};

// Every test reads or writes the user ini and expects the page's defaults, so each test is skipped
// unless the fixture reports settings it can start fresh from.
void TestXmlExportPage::init()
{
    if (!FilesFixture::freshSettings())
        QSKIP("runs only with the test's own HOME (ctest)");
}

// The default content is a header with three captions and one record. The third caption holds a
// space and non-ASCII bytes, and the second value holds a "<". Tests that pass their own content
// get that file instead.
XmlExportPage &TestXmlExportPage::prepare(FilesFixture &f, const QByteArray &content)
{
    TMainForm &form = f.start();
    // An empty content argument selects the default file, so this helper cannot be used to open an
    // empty CSV.
    f.open(f.write(QStringLiteral("people.csv"),
                   content.isEmpty()
                       ? QByteArray("Name,1st Name,Price \xE2\x82\xAC\r\nSmith,a<b,\xC3\xA9\r\n")
                       : content));
    XmlExportPage &page = form.xmlExport();
    page.setClock([] { return kExportTime; });
    // The target path goes straight into the label, so exports here never show the file dialog.
    page.LabelXMLFilename->setText(f.path(QStringLiteral("people.xml")));
    return page;
}

void TestXmlExportPage::controlsAndDefaults()
{
    FilesFixture f;
    TMainForm &form = f.start();
    XmlExportPage &page = form.xmlExport();
    // tpCreateXmlFile serves both as the key for toolPage and as the tab index set on PageControl1
    // further down.
    ToolPage *tab = form.toolPage(tpCreateXmlFile);
    QCOMPARE(tab->caption(), QStringLiteral("Create XML File"));
    QVERIFY(tab->isAncestorOf(page.BtnToXML));
    QVERIFY(tab->isAncestorOf(page.SEdit));
    QCOMPARE(page.BtnToXML->text(), QStringLiteral("Export CSV to XML"));
    QCOMPARE(page.BtnExecuteXMLFile->text(), QStringLiteral("run"));
    QCOMPARE(page.LabelXMLFilenameButton->text(), QStringLiteral("..."));
    QCOMPARE(tab->group(QStringLiteral(" Charset "))->isAncestorOf(page.CBxmlCharset), true);
    QVERIFY(page.LabelXMLFilename->text().isEmpty());
    QCOMPARE(page.EditRoot->text(), QStringLiteral("Document"));
    QCOMPARE(page.EditRecord->text(), QStringLiteral("Row"));
    // There are 20 entries, and a few indexes are spot-checked. The box is editable, so a user can
    // type a charset name that is not in the list; the "charset" row of messages relies on that.
    QCOMPARE(page.CBxmlCharset->count(), 20);
    QCOMPARE(page.CBxmlCharset->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(page.CBxmlCharset->itemText(15), QStringLiteral("ISO-8859-15"));
    QCOMPARE(page.CBxmlCharset->itemText(16), QStringLiteral("EUC_JP"));
    QCOMPARE(page.CBxmlCharset->itemText(19), QStringLiteral("windows-1250"));
    QVERIFY(page.CBxmlCharset->isEditable());
    // Each check box is listed with its expected caption and default state. cbXMLActive starting
    // unchecked is why the source window is hidden below.
    const struct
    {
        QCheckBox *box;
        const char *caption;
        bool checked;
    } boxes[] = {
        {page.cbUseSelCharset, "Use selected Charset", true},
        {page.cbTranslateChars, "Translate Chars", true},
        {page.CBWithDTD, "With !DOCTYPE", false},
        {page.CBUseColNames, "Use Column Names", false},
        {page.cbLongRow, "Record on one Line", false},
        {page.cbValuesAttribute, "Column Values as Attributes", false},
        {page.cbWithSource, "with Source in Document", true},
        {page.cbOnlyVisibleCols, "Use only the visible Columns", false},
        {page.cbXMLActive, "XML Source Active/Visible", false},
    };
    for (const auto &b : boxes) {
        QCOMPARE(b.box->text(), QLatin1String(b.caption));
        QCOMPARE(b.box->isChecked(), b.checked);
    }
    // The source window and its buttons show only while it is active.
    form.show();
    // Widgets in an unshown window or an inactive tab report isVisible false anyway, so the form
    // is shown with this tab current before visibility means anything.
    form.PageControl1->setCurrentIndex(tpCreateXmlFile);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QWidget *w :
         {static_cast<QWidget *>(page.SEdit), static_cast<QWidget *>(page.BtnCleanWindow),
          static_cast<QWidget *>(page.BtnOpenXMLinEditor), static_cast<QWidget *>(page.lbCarret)})
        QVERIFY(!w->isVisible());
    // The click goes through the same signal path a user's click would, and that path shows the
    // source window together with its buttons and caret label.
    page.cbXMLActive->click();
    QVERIFY(page.SEdit->isVisible());
    QVERIFY(page.BtnCleanWindow->isVisible());
    QCOMPARE(page.BtnCleanWindow->text(), QStringLiteral("Clean XML Source Window"));
    QCOMPARE(page.BtnOpenXMLinEditor->text(), QStringLiteral("Open in Text Editor"));
    // Without a document the text editor button can't be used; exporting can be asked for.
    form.UpdateActions();
    QVERIFY(!page.BtnOpenXMLinEditor->isEnabled());
    QVERIFY(page.BtnToXML->isEnabled());
}

void TestXmlExportPage::fileDialog()
{
    FilesFixture f;
    TMainForm &form = f.start();
    XmlExportPage &page = form.xmlExport();
    const QString chosen = f.path(QStringLiteral("out/people.xml"));
    // Scripts the next save dialog to return this path with filter index 1. The ini checks below
    // show the page storing the bare file name as SLFNxml and the filter index as SFIxml under
    // Files.
    f.prompter.script().answerFile(chosen, 1);
    page.LabelXMLFilenameButton->click();
    QCOMPARE(page.LabelXMLFilename->text(), chosen);
    const ScriptedPrompter::Shown &shown = f.prompter.script().shown().back();
    QCOMPARE(shown.type, ScriptedPrompter::PromptType::SaveFile);
    QCOMPARE(shown.request.title, QStringLiteral("save CSV file as XML file"));
    QCOMPARE(shown.request.filter, QStringLiteral("XML Files (*.xml)|*.xml|All Files (*.*)|*.*"));
    QCOMPARE(shown.request.defaultSuffix, QStringLiteral("xml"));
    QVERIFY(shown.request.overwritePrompt);
    // With nothing stored yet, the first dialog opens in the program folder.
    QCOMPARE(shown.request.folder, form.programFolder());
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("SLFNxml"), QString()),
             "people.xml");
    QCOMPARE(ini.ReadString(QStringLiteral("Files"), QStringLiteral("SFIxml"), QString()), "1");

    // The next time the dialog starts where the last choice was; Cancel keeps the path.
    f.prompter.script().answerFile(std::nullopt);
    page.LabelXMLFilenameButton->click();
    QCOMPARE(f.prompter.script().shown().back().request.fileName, QStringLiteral("people.xml"));
    // The folder is the directory of the earlier choice, with its trailing slash, not the program
    // folder.
    QCOMPARE(f.prompter.script().shown().back().request.folder, f.path(QStringLiteral("out/")));
    QCOMPARE(page.LabelXMLFilename->text(), chosen);
}

void TestXmlExportPage::exportWithCaptionsAndHiddenColumns()
{
    FilesFixture f;
    XmlExportPage &page = prepare(f);
    TMainForm &form = *f.form;
    // The first CSV line becomes the captions, and the captions become element names. Setting
    // column 1 to width 0 with cbOnlyVisibleCols on drops "1st Name" and its value from the
    // output.
    form.gridController().CBUseFirstRow()->click();
    page.CBUseColNames->click();
    page.cbOnlyVisibleCols->click();
    form.gridController().ListView()->setColumnWidth(1, 0);
    // While it writes: the status text, Busy, and the button can't be clicked again.
    QStringList seen;
    // Each progress step records hint text, mode and button state. UpdateActions runs first, so
    // the button state reflects the page at that moment of the export.
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&] {
        form.UpdateActions();
        seen << form.sbHint->text() + QStringLiteral("|") + QString::number(int(form.dbMode())) +
                    QStringLiteral("|") + QString::number(page.BtnToXML->isEnabled());
    });
    page.BtnToXML->click();
    // At least one progress step must occur, and every recorded step must show the export hint,
    // Busy mode and a disabled button.
    QVERIFY(!seen.isEmpty());
    for (const QString &text : std::as_const(seen))
        QCOMPARE(text, QStringLiteral(" exporting to XML ...|%1|0").arg(int(dbmBusy)));

    QVERIFY(f.prompter.messages().isEmpty());
    const QString out = f.path(QStringLiteral("people.xml"));
    // Lines end in CRLF. The record count is 1 because the header line supplied captions. The
    // space in the third caption becomes an underscore, and its value is written as a numeric
    // character reference.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                "<!-- Source File: " +
                                f.path(QStringLiteral("people.csv")).toUtf8() +
                                " -->\r\n"
                                "<!-- Number of Records: 1 -->\r\n"
                                "<!-- Created with: TabvoU 3.0.0 rc4, at: " +
                                checkTimestamp(kExportTime).toUtf8() +
                                " -->\r\n"
                                "<!-- Start of the body -->\r\n"
                                "<Document source=\"" +
                                f.path(QStringLiteral("people.csv")).toUtf8() +
                                "\">\r\n"
                                "   <Row>\r\n"
                                "      <Name>Smith</Name>\r\n"
                                "      <Price_\xE2\x82\xAC>&#233;</Price_\xE2\x82\xAC>\r\n"
                                "   </Row>\r\n"
                                "\r\n"
                                "</Document>\r\n"
                                "<!-- End of the body -->\r\n";
    QCOMPARE(readFile(out), expected);
    // Besides matching byte for byte, the file must pass xmllint as well-formed.
    QCOMPARE(xmllint({QStringLiteral("--noout"), out}), 0);
    // The document is only read.
    QVERIFY(!form.document().ldbChanged());
    QVERIFY(!form.document().hasSnapshot());
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestXmlExportPage::sourceWindowAndTextWindow()
{
    FilesFixture f;
    XmlExportPage &page = prepare(f);
    TMainForm &form = *f.form;
    // Without first-row captions, the header line is exported as a record and columns get generic
    // names. With values as attributes, the DOCTYPE declares them through ATTLIST.
    page.cbXMLActive->click();
    page.CBWithDTD->click();
    page.cbValuesAttribute->click();
    page.BtnToXML->click();
    const QByteArray file = readFile(f.path(QStringLiteral("people.xml")));
    QVERIFY(file.contains("<!ATTLIST Row Column2 CDATA #IMPLIED>"));
    // With the source window active, it holds exactly what was written to the file.
    QCOMPARE(sourceText(page), file);
    QCOMPARE(page.lbCarret->text(), QStringLiteral("Line: 1, Char: 1"));
    page.SEdit->setCursorPosition(4, 3);
    QTest::keyClick(page.SEdit, Qt::Key_Right);
    QCOMPARE(page.lbCarret->text(), QStringLiteral("Line: 5, Char: 5"));
    form.show();
    form.PageControl1->setCurrentIndex(tpCreateXmlFile);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Scrolling to the top makes line index 1 of pointOnLine the second line shown. The column
    // depends on where the click lands, so only the line part is checked.
    page.SEdit->setFirstVisibleLine(0);
    QTest::mouseClick(page.SEdit->viewport(), Qt::LeftButton, Qt::NoModifier,
                      testsupport::pointOnLine(page.SEdit, 1, false));
    QVERIFY2(page.lbCarret->text().startsWith(QStringLiteral("Line: 2, Char: ")),
             qPrintable(page.lbCarret->text()));

    form.UpdateActions();
    QVERIFY(page.BtnOpenXMLinEditor->isEnabled());
    page.BtnOpenXMLinEditor->click();
    // The text window shows the XML with XML highlighting, in editor mode. Its file label names
    // the CSV source, not the XML target.
    TError_Form &text = form.textForm();
    QVERIFY(text.isVisible());
    QVERIFY(text.xmlHighlighting());
    QCOMPARE(text.editor()->text().toUtf8(), file);
    QCOMPARE(text.findChild<QLabel *>(QStringLiteral("fileLabel"))->text(),
             f.path(QStringLiteral("people.csv")));
    QCOMPARE(text.mode(), TError_Form::Mode::Editor);

    // Cleaning empties both the source window and the caret label.
    page.BtnCleanWindow->click();
    QVERIFY(page.SEdit->text().isEmpty());
    QVERIFY(page.lbCarret->text().isEmpty());
}

void TestXmlExportPage::sourceWindowFilledOnlyWhenShown()
{
    FilesFixture f;
    XmlExportPage &page = prepare(f);
    // cbXMLActive is left at its unchecked default, so the file is written but the source window
    // gets nothing.
    page.BtnToXML->click();
    QVERIFY(QFile::exists(f.path(QStringLiteral("people.xml"))));
    QVERIFY(page.SEdit->text().isEmpty());
}

void TestXmlExportPage::messages_data()
{
    // change selects the branch in messages that alters the page before export. An empty message
    // means no message at all is expected, and "%1" is replaced with the data folder.
    QTest::addColumn<QString>("change"); // what the user does before clicking the button
    QTest::addColumn<QString>("message");

    // A path of only spaces makes the button do nothing and show nothing.
    QTest::newRow("no path") << "no path"
                             << "";
    QTest::newRow("missing folder") << "missing folder"
                                    << "Folder: %1/nowhere\r\ndoes not exist";
    QTest::newRow("root no name") << "root"
                                  << "Root Name: my root\r\nis not a valid XML name";
    QTest::newRow("record no name") << "record"
                                    << "Record Name: 2nd\r\nis not a valid XML name";
    QTest::newRow("typed charset unknown") << "charset"
                                           << "Charset: ISO-8859-12\r\ncannot be written";
    // Hiding every column and having no document give the same text.
    QTest::newRow("every column hidden") << "hidden"
                                         << "Nothing to do because:\r\n\r\n1. you did not load a file "
                                            "or;\r\n2. there is no column to write.";
    QTest::newRow("no document") << "closed"
                                 << "Nothing to do because:\r\n\r\n1. you did not load a file or;\r\n2. "
                                    "there is no column to write.";
}

void TestXmlExportPage::messages()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    FilesFixture f;
    XmlExportPage &page = prepare(f);
    TMainForm &form = *f.form;
    // This is the path whose absence is checked at the end; the "missing folder" row switches it
    // to the path under the missing folder.
    QString target = page.LabelXMLFilename->text();
    if (change == QLatin1String("no path")) {
        page.LabelXMLFilename->setText(QStringLiteral("  "));
    } else if (change == QLatin1String("missing folder")) {
        target = f.path(QStringLiteral("nowhere/people.xml"));
        page.LabelXMLFilename->setText(target);
    } else if (change == QLatin1String("root")) {
        page.EditRoot->setText(QStringLiteral("my root"));
    } else if (change == QLatin1String("record")) {
        page.EditRecord->setText(QStringLiteral("2nd"));
    } else if (change == QLatin1String("charset")) {
        page.CBxmlCharset->setEditText(QStringLiteral("ISO-8859-12"));
    } else if (change == QLatin1String("hidden")) {
        page.cbOnlyVisibleCols->click();
        // Hides all three columns of the default file, so no column is left to write.
        for (int p = 0; p < 3; ++p)
            form.gridController().ListView()->setColumnWidth(p, 0);
    } else if (change == QLatin1String("closed")) {
        // Closing the file leaves the form inactive, which the final mode check expects for this
        // row only.
        form.ActCloseFile->trigger();
    }
    page.BtnToXML->click();
    // Exactly one message must be shown for each error row, with none left over.
    QCOMPARE(f.prompter.messages(), message.isEmpty() ? QStringList()
                                                      : QStringList{message.contains(QLatin1String("%1"))
                                                                        ? message.arg(f.data.path())
                                                                        : message});
    // No row may leave an output file behind.
    QVERIFY(!QFile::exists(target));
    QCOMPARE(form.dbMode(), change == QLatin1String("closed") ? dbmInactive : dbmBrowse);
}

void TestXmlExportPage::shortRecordsGoToTheErrorList()
{
    FilesFixture f;
    // The middle record has a single field. With errors shown, it is listed as "Row 2: c" in the
    // text window, and the file is still well-formed.
    XmlExportPage &page = prepare(f, "a,b\r\nc\r\nd,e\r\n");
    f.form->setShowErrors(true);
    page.BtnToXML->click();
    QVERIFY(f.form->textForm().isVisible());
    QVERIFY(f.form->textForm().lines().contains(QStringLiteral("Row 2: c")));
    QCOMPARE(xmllint({QStringLiteral("--noout"), f.path(QStringLiteral("people.xml"))}), 0);
}

void TestXmlExportPage::stopWritesNoFile()
{
    // 401 lines give the progress bar many steps, so there is a step at or past 50% while the
    // export is still running.
    QByteArray content = "h1,h2\r\n";
    for (int i = 0; i < 400; ++i)
        content += QByteArray::number(i) + ",value\r\n";
    FilesFixture f;
    XmlExportPage &page = prepare(f, content);
    TMainForm &form = *f.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    page.cbXMLActive->click();
    bool clicked = false;
    // The flag keeps Stop to a single click while valueChanged keeps firing. The click happens
    // inside the export's own progress update, so the export has to notice it before finishing.
    connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int percent) {
        if (percent >= 50 && !clicked) {
            clicked = true;
            QTest::mouseClick(form.TBtnStop19, Qt::LeftButton);
        }
    });
    page.BtnToXML->click();
    QVERIFY(clicked);
    QCOMPARE(f.prompter.messages(), QStringList{"Stopped by user"});
    // Neither the XML nor any other file, hidden ones included, may remain; the folder must hold
    // only the CSV.
    QVERIFY(!QFile::exists(f.path(QStringLiteral("people.xml"))));
    QCOMPARE(QDir(f.data.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"people.csv"});
    // The source window keeps what was written before the Stop.
    QVERIFY(sourceText(page).contains("<Column1>value</Column1>"));
    QCOMPARE(form.dbMode(), dbmBrowse);
}

void TestXmlExportPage::failedWrite()
{
    QByteArray content;
    // 2000 lines of about 30 bytes each make an output well above the 8192 limit set below.
    for (int i = 0; i < 2000; ++i)
        content += "a rather long value number " + QByteArray::number(i) + "\r\n";
    FilesFixture f;
    XmlExportPage &page = prepare(f, content);
    const QString out = f.path(QStringLiteral("people.xml"));
    // An existing target with known content lets the test check that the failed export leaves it
    // exactly as it was.
    QVERIFY(testsupport::writeFile(out, "old"));
    {
        // The limit lives only inside this block, so the checks after the closing brace run
        // without it.
        testsupport::FileSizeLimit limit(8192);
        QVERIFY(limit.ok());
        page.BtnToXML->click();
    }
    QCOMPARE(f.prompter.messages(), QStringList{"Cannot close XML file"});
    QCOMPARE(readFile(out), QByteArray("old"));
}

void TestXmlExportPage::runOpensTheFile()
{
    FilesFixture f;
    XmlExportPage &page = prepare(f);
    UrlCatcher catcher;
    // File URLs reach the catcher instead of a real application; the handler is removed at the end
    // of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
    const QString out = page.LabelXMLFilename->text();
    // Before any export the target does not exist, so Run shows this message and opens nothing.
    page.BtnExecuteXMLFile->click();
    QCOMPARE(f.prompter.messages(), QStringList{out + QStringLiteral("\r does not exists")});
    QVERIFY(catcher.urls.isEmpty());
    page.BtnToXML->click();
    // After the export, Run asks the desktop to open exactly the target file, once.
    page.BtnExecuteXMLFile->click();
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(out)});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestXmlExportPage::optionsSurviveARestart()
{
    // The path is only stored and restored, never written, so it need not exist.
    const QString path = QStringLiteral("/tmp/some.xml");
    {
        FilesFixture f;
        TMainForm &form = f.start();
        XmlExportPage &page = form.xmlExport();
        page.LabelXMLFilename->setText(path);
        page.EditRoot->setText(QStringLiteral("People"));
        page.EditRecord->setText(QStringLiteral("Person"));
        // The ini stores the index, "2", and after the restart the box shows the entry at that
        // index.
        page.CBxmlCharset->setCurrentIndex(2);
        // Each click inverts a default. The first two boxes and cbWithSource end unchecked, and
        // the rest end checked, as asserted after the restart; cbXMLActive is left alone.
        for (QCheckBox *box :
             {page.cbUseSelCharset, page.cbTranslateChars, page.CBWithDTD, page.CBUseColNames,
              page.cbLongRow, page.cbValuesAttribute, page.cbWithSource, page.cbOnlyVisibleCols})
            box->click();
        // The options reach the ini when the form is closed and destroyed here, before the file is
        // read below.
        QVERIFY(f.closeAndDestroy());
    }
    const TIniFile ini(FilesFixture::userIni());
    QCOMPARE(ini.ReadString(QStringLiteral("xml"), QStringLiteral("root"), QString()), "People");
    QCOMPARE(ini.ReadString(QStringLiteral("xml"), QStringLiteral("charset"), QString()), "2");
    // Check box states are stored as "1" and "0".
    QCOMPARE(ini.ReadString(QStringLiteral("xml"), QStringLiteral("doctype"), QString()), "1");
    QCOMPARE(ini.ReadString(QStringLiteral("xml"), QStringLiteral("ucharset"), QString()), "0");
    // A second fixture in the same HOME starts a new form that must load the saved options.
    FilesFixture f;
    TMainForm &form = f.start();
    XmlExportPage &page = form.xmlExport();
    QCOMPARE(page.LabelXMLFilename->text(), path);
    QCOMPARE(page.EditRoot->text(), QStringLiteral("People"));
    QCOMPARE(page.EditRecord->text(), QStringLiteral("Person"));
    QCOMPARE(page.CBxmlCharset->currentText(), QStringLiteral("ISO-8859-2"));
    QVERIFY(!page.cbUseSelCharset->isChecked());
    QVERIFY(!page.cbTranslateChars->isChecked());
    QVERIFY(page.CBWithDTD->isChecked());
    QVERIFY(page.CBUseColNames->isChecked());
    QVERIFY(page.cbLongRow->isChecked());
    QVERIFY(page.cbValuesAttribute->isChecked());
    QVERIFY(!page.cbWithSource->isChecked());
    QVERIFY(page.cbOnlyVisibleCols->isChecked());
    // The source window is never remembered.
    QVERIFY(!page.cbXMLActive->isChecked());
}

QTEST_MAIN(TestXmlExportPage)
#include "tst_xmlexportpage.moc"
