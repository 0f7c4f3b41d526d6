/*
 * Builds the XML export tool page and runs the export from it. The four build methods fill the
 * page's groups in order. The source group must come last, because it wires and reads the "XML
 * Source Active/Visible" box that the options group creates. request() gathers the page's controls
 * and the grid's columns into one XmlExportRequest. BtnToXMLClick checks that request with
 * xmlExportRefusal and hands it to exportXml inside the form's runOperation, streaming the text
 * into the editor while the source window is active. Stored values travel through the form's
 * settingsLoaded and settingsSaving signals.
 */
#include "xmlexportpage.h"

#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"
#include "windows/errorform.h"

#include "settings/filedialogmemory.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// The save dialog's folder, file name and filter index are remembered in the ini file under this
// tag, apart from other dialogs' entries.
const QString kXmlDialogTag = QStringLiteral("xml");

// Returns twenty entries: UTF-8 at index 0, ISO-8859-1 to ISO-8859-15 at 1 to 15, then four more.
// Settings store the index, so reordering this list changes which charset a stored value selects.
QStringList charsetNames()
{
    QStringList names{QStringLiteral("UTF-8")};
    for (int part = 1; part <= 15; ++part)
        names << QStringLiteral("ISO-8859-%1").arg(part);
    names << QStringLiteral("EUC_JP") << QStringLiteral("Shift_JIS") << QStringLiteral("ISO-2022-JP")
          << QStringLiteral("windows-1250");
    return names;
}

// The label is parented to the control's parent, so it sits in the same group box, and setBuddy
// ties it to the control it names.
QLabel *xmlLabelFor(QWidget *control, const char *text)
{
    auto *label = new QLabel(QLatin1String(text), control->parentWidget());
    label->setBuddy(control);
    return label;
}

} // namespace

XmlExportPage::XmlExportPage(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("XmlExportPage"));
    buildFileGroup();
    buildCharsetGroup();
    buildOptionsGroup();
    // Must follow buildOptionsGroup, which creates cbXMLActive; buildSourceGroup connects that box
    // and reads its state.
    buildSourceGroup();
    // Exporting needs a document, which the button itself checks, so that without one
    // the user is told why nothing happens; while an export runs it waits.
    form_.enableRules().add(BtnToXML, EnableRule::NotBusy);
    // "Open in Text Editor" is enabled only in Browse mode with a loaded document, the same two
    // conditions its click handler checks again.
    form_.enableRules().add(BtnOpenXMLinEditor, EnableRule::Browse, Provided::Yes,
                            [this] { return form_.document().loaded(); });
    // The controls keep their empty defaults until the form has loaded the settings.
    connect(&form_, &TMainForm::settingsLoaded, this, &XmlExportPage::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &XmlExportPage::saveSettings);
}

void XmlExportPage::buildFileGroup()
{
    QGroupBox *group = form_.toolPage(tpCreateXmlFile)->ensureGroup(QStringLiteral(" XML File "));
    auto *grid = new QGridLayout;
    LabelXMLFilename = named(new QLineEdit(group), "LabelXMLFilename");
    LabelXMLFilename->setMinimumWidth(200);
    LabelXMLFilenameButton = named(new QToolButton(group), "LabelXMLFilenameButton");
    LabelXMLFilenameButton->setText(QStringLiteral("..."));
    EditRoot = named(new QLineEdit(group), "EditRoot");
    EditRecord = named(new QLineEdit(group), "EditRecord");
    BtnToXML = named(new QPushButton(QStringLiteral("Export CSV to XML"), group), "BtnToXML");
    BtnExecuteXMLFile = named(new QPushButton(QStringLiteral("run"), group), "BtnExecuteXMLFile");
    // Row 0 holds the file name with its "..." button; rows 1 and 2 hold the root and record names
    // spanning two columns; row 3 holds the buttons across all three columns.
    grid->addWidget(xmlLabelFor(LabelXMLFilename, "XML Filename:"), 0, 0);
    grid->addWidget(LabelXMLFilename, 0, 1);
    grid->addWidget(LabelXMLFilenameButton, 0, 2);
    grid->addWidget(xmlLabelFor(EditRoot, "Root Name:"), 1, 0);
    grid->addWidget(EditRoot, 1, 1, 1, 2);
    grid->addWidget(xmlLabelFor(EditRecord, "Record Name:"), 2, 0);
    grid->addWidget(EditRecord, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnToXML);
    buttons->addWidget(BtnExecuteXMLFile);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 3);
    groupLayout(group)->addLayout(grid);
    connect(LabelXMLFilenameButton, &QToolButton::clicked, this,
            &XmlExportPage::LabelXMLFilenameButtonClick);
    connect(BtnToXML, &QPushButton::clicked, this, &XmlExportPage::BtnToXMLClick);
    connect(BtnExecuteXMLFile, &QPushButton::clicked, this, &XmlExportPage::BtnExecuteXMLFileClick);
}

void XmlExportPage::buildCharsetGroup()
{
    QGroupBox *group = form_.toolPage(tpCreateXmlFile)->ensureGroup(QStringLiteral(" Charset "));
    CBxmlCharset = named(new QComboBox(group), "CBxmlCharset");
    // Any other charset may be typed in; the list's position is what is remembered.
    CBxmlCharset->setEditable(true);
    // With NoInsert, a typed charset is never added to the list, so a stored index keeps pointing
    // at the same name.
    CBxmlCharset->setInsertPolicy(QComboBox::NoInsert);
    CBxmlCharset->addItems(charsetNames());
    cbUseSelCharset =
        named(new QCheckBox(QStringLiteral("Use selected Charset"), group), "cbUseSelCharset");
    cbTranslateChars =
        named(new QCheckBox(QStringLiteral("Translate Chars"), group), "cbTranslateChars");
    for (QWidget *w : {static_cast<QWidget *>(CBxmlCharset), static_cast<QWidget *>(cbUseSelCharset),
                       static_cast<QWidget *>(cbTranslateChars)})
        groupLayout(group)->addWidget(w);
}

void XmlExportPage::buildOptionsGroup()
{
    QGroupBox *group = form_.toolPage(tpCreateXmlFile)->ensureGroup(QStringLiteral(" Options "));
    const auto box = [group](const char *caption, const char *objectName) {
        return named(new QCheckBox(QLatin1String(caption), group), objectName);
    };
    CBWithDTD = box("With !DOCTYPE", "CBWithDTD");
    CBUseColNames = box("Use Column Names", "CBUseColNames");
    cbLongRow = box("Record on one Line", "cbLongRow");
    cbValuesAttribute = box("Column Values as Attributes", "cbValuesAttribute");
    cbWithSource = box("with Source in Document", "cbWithSource");
    cbOnlyVisibleCols = box("Use only the visible Columns", "cbOnlyVisibleCols");
    // The source window's own group shows only while it is active, so the page fits the
    // window without it.
    cbXMLActive = box("XML Source Active/Visible", "cbXMLActive");
    // Two columns, so the group fits the page's height.
    auto *grid = new QGridLayout;
    // Each box is placed at row i % 4, column i / 4. The first four boxes fill column 0, rows 0 to
    // 3, and the last three fill column 1, rows 0 to 2. For example, cbXMLActive at i = 6 lands in
    // row 2, column 1.
    QCheckBox *const boxes[] = {CBUseColNames, cbValuesAttribute, cbLongRow,  CBWithDTD,
                                cbWithSource,  cbOnlyVisibleCols, cbXMLActive};
    for (int i = 0; i < int(std::size(boxes)); ++i)
        grid->addWidget(boxes[i], i % 4, i / 4);
    groupLayout(group)->addLayout(grid);
}

void XmlExportPage::buildSourceGroup()
{
    ToolPage *page = form_.toolPage(tpCreateXmlFile);
    QGroupBox *group = page->ensureGroup(QStringLiteral(" XML Source "));
    sourceGroup_ = group;
    // A stretch factor of 10 in the page's group row gives the source group spare space in that
    // proportion to the other groups.
    page->groupRow()->setStretchFactor(group, 10);
    SEdit = named(new QsciScintilla(group), "SEdit");
    // In UTF-8 mode the bytes from exportXml can be appended as they arrive; lines typed in the
    // window end in CRLF.
    SEdit->setUtf8(true);
    SEdit->setEolMode(QsciScintilla::EolWindows);
    // SEdit owns the lexer, and the lexer's default font is the editor's own, so highlighted text
    // keeps the editor's font.
    auto *lexer = new QsciLexerXML(SEdit);
    lexer->setDefaultFont(SEdit->font());
    SEdit->setLexer(lexer);
    SEdit->setMinimumSize(360, 100);
    groupLayout(group)->addWidget(SEdit, 1);
    auto *row = new QHBoxLayout;
    BtnCleanWindow =
        named(new QPushButton(QStringLiteral("Clean XML Source Window"), group), "BtnCleanWindow");
    BtnOpenXMLinEditor =
        named(new QPushButton(QStringLiteral("Open in Text Editor"), group), "BtnOpenXMLinEditor");
    lbCarret = named(new QLabel(group), "lbCarret");
    row->addWidget(BtnCleanWindow);
    row->addWidget(BtnOpenXMLinEditor);
    row->addWidget(lbCarret, 1);
    groupLayout(group)->addLayout(row);
    connect(cbXMLActive, &QCheckBox::toggled, this, &XmlExportPage::cbXMLActiveClick);
    connect(BtnCleanWindow, &QPushButton::clicked, this, &XmlExportPage::BtnCleanWindowClick);
    connect(BtnOpenXMLinEditor, &QPushButton::clicked, this, &XmlExportPage::BtnOpenXMLinEditorClick);
    // After a key or a mouse button is let go in the source window the label shows where
    // the caret is.
    SEdit->installEventFilter(this);
    // Mouse events go to the viewport of a scrolling editor, not to the editor itself, so both
    // objects need the filter.
    SEdit->viewport()->installEventFilter(this);
    // cbXMLActive is still unchecked here (loadSettings never sets it), so this call hides the
    // source group and disables the editor.
    cbXMLActiveClick();
}

void XmlExportPage::loadSettings()
{
    const AppSettings &s = form_.settings();
    LabelXMLFilename->setText(s.stringValue(Key::xml_file));
    EditRoot->setText(s.stringValue(Key::xml_root));
    EditRecord->setText(s.stringValue(Key::xml_record));
    CBUseColNames->setChecked(s.boolValue(Key::xml_colnames));
    cbLongRow->setChecked(s.boolValue(Key::xml_cbLongRow));
    cbUseSelCharset->setChecked(s.boolValue(Key::xml_ucharset));
    const int charset = s.intValue(Key::xml_charset);
    // A stored index outside 0 to count-1, such as -1 or 25, falls back to 0, which is UTF-8.
    CBxmlCharset->setCurrentIndex(charset >= 0 && charset < CBxmlCharset->count() ? charset : 0);
    CBWithDTD->setChecked(s.boolValue(Key::xml_doctype));
    cbValuesAttribute->setChecked(s.boolValue(Key::xml_cbValuesAttribute));
    cbWithSource->setChecked(s.boolValue(Key::xml_cbWithSource));
    cbOnlyVisibleCols->setChecked(s.boolValue(Key::xml_cbOnlyVisibleCols));
    cbTranslateChars->setChecked(s.boolValue(Key::xml_cbTranslateChars));
}

void XmlExportPage::saveSettings()
{
    AppSettings &s = form_.settings();
    s.setValue(Key::xml_file, LabelXMLFilename->text());
    s.setValue(Key::xml_root, EditRoot->text());
    s.setValue(Key::xml_record, EditRecord->text());
    s.setValue(Key::xml_colnames, CBUseColNames->isChecked());
    s.setValue(Key::xml_cbLongRow, cbLongRow->isChecked());
    s.setValue(Key::xml_ucharset, cbUseSelCharset->isChecked());
    // Only the list position is stored, so a charset typed into the box is not kept as text.
    s.setValue(Key::xml_charset, CBxmlCharset->currentIndex());
    s.setValue(Key::xml_doctype, CBWithDTD->isChecked());
    s.setValue(Key::xml_cbValuesAttribute, cbValuesAttribute->isChecked());
    s.setValue(Key::xml_cbWithSource, cbWithSource->isChecked());
    s.setValue(Key::xml_cbOnlyVisibleCols, cbOnlyVisibleCols->isChecked());
    s.setValue(Key::xml_cbTranslateChars, cbTranslateChars->isChecked());
}

XmlExportRequest XmlExportPage::request() const
{
    XmlExportRequest r;
    XmlOptions &o = r.options;
    o.root = EditRoot->text();
    o.record = EditRecord->text();
    // The combo box's text is used here rather than its index, so a typed charset counts. The
    // charset is left empty when "Use selected Charset" is off.
    o.charset = cbUseSelCharset->isChecked() ? CBxmlCharset->currentText() : QString();
    o.translateChars = cbTranslateChars->isChecked();
    o.doctype = CBWithDTD->isChecked();
    o.oneLine = cbLongRow->isChecked();
    o.attributes = cbValuesAttribute->isChecked();
    o.withSource = cbWithSource->isChecked();

    // Column k is field k wherever a header drag put it, so names stay with their values.
    const GridController &grid = form_.gridController();
    const TCSVListView *view = grid.ListView();
    QStringList captions;
    QList<bool> written;
    // Each field's visual position is looked up, and the caption and width are read at that
    // position. With "only the visible Columns" on, a zero-width column is marked as not written.
    // For example, field 2 dragged to position 0 gets the caption shown at position 0.
    for (int field = 0; field < view->columnCount(); ++field) {
        const int position = view->columnPosition(field);
        captions << view->columnCaption(position);
        written << (!cbOnlyVisibleCols->isChecked() || view->columnWidth(position) > 0);
    }
    const bool startRowCaptions = grid.CBUseFirstRow()->isChecked();
    // Captions become names only when the grid's start row holds captions and "Use Column Names"
    // is checked; otherwise xmlColumns is told not to use them.
    r.columns = xmlColumns(captions, startRowCaptions && CBUseColNames->isChecked(), written, o);
    r.firstLine = startRowCaptions ? CaptionLine::Captions : CaptionLine::Data;
    r.sourcePath = form_.document().fileName();
    // clock_ defaults to QDateTime::currentDateTime; setClock replaces it so that tests get a
    // fixed time.
    r.createdAt = checkTimestamp(clock_());
    return r;
}

void XmlExportPage::BtnToXMLClick()
{
    const QString path = LabelXMLFilename->text();
    // A blank path or a running operation makes the click return with no message.
    if (path.trimmed().isEmpty() || form_.dbMode() == dbmBusy)
        return;
    Document &document = form_.document();
    const XmlExportRequest r = request();
    // A document that is not loaded counts as zero lines, and xmlExportRefusal decides whether
    // that case is refused.
    const std::size_t lines = document.loaded() ? document.lineCount() : 0;
    if (const std::optional<XmlRefusal> refusal = xmlExportRefusal(path, lines, r)) {
        form_.prompter().message(refusal->kind, Prompter::programTitle(), refusal->message,
                                 DialogButton::Ok);
        return;
    }
    // The source window is filled only while it is shown.
    const bool feed = cbXMLActive->isChecked();
    // Painting and undo collection are switched off during the appends, so the streamed text is
    // neither redrawn chunk by chunk nor kept as undo steps. Both are restored after the run,
    // whatever its outcome.
    if (feed) {
        BtnCleanWindowClick();
        SEdit->setUpdatesEnabled(false);
        SEdit->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0UL);
    }
    XmlSourceSink sink;
    // When the window is hidden, the sink stays default-constructed.
    if (feed)
        sink = [this](std::string_view text) { appendSource(text); };
    XmlExportOutcome outcome;
    const OperationRequest operationRequest =
        OperationRequest(QStringLiteral(" exporting to XML ..."), QStringLiteral("Stopped by user"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No);
    // The operation runs with no snapshot and marks left unchanged, because the export only reads
    // the document.
    form_.runOperation(operationRequest, [&](WindowOperation &operation) {
        outcome = exportXml(path, document.lines(), document.separatorUtf8(), r, operation, sink);
    });
    if (feed) {
        SEdit->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1UL);
        SEdit->setUpdatesEnabled(true);
        showCaret();
    }
    // Only a failure is reported; a finished or stopped run ends without a message.
    if (outcome.status == XmlExportOutcome::Status::Failed)
        form_.prompter().error(outcome.message);
}

// SCI_APPENDTEXT takes an explicit byte length, so the view needs no terminating zero.
void XmlExportPage::appendSource(std::string_view text)
{
    SEdit->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
                         text.data());
}

void XmlExportPage::LabelXMLFilenameButtonClick()
{
    // The dialog starts from the folder, file name and filter index remembered under the xml tag.
    const QString ini = form_.settingsLocation().iniFileName();
    const FileDialogMemory::Entry memory =
        FileDialogMemory::read(ini, FileDialogMemory::Kind::Save, kXmlDialogTag, form_.programFolder());
    FileDialogRequest dialog;
    dialog.title = QStringLiteral("save CSV file as XML file");
    dialog.filter = QStringLiteral("XML Files (*.xml)|*.xml|All Files (*.*)|*.*");
    dialog.filterIndex = memory.filterIndex;
    dialog.folder = memory.folder;
    dialog.fileName = memory.fileName;
    dialog.defaultSuffix = QStringLiteral("xml");
    dialog.overwritePrompt = true;
    dialog.viewMode = form_.settings().intValue(Key::DialogType);
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(dialog);
    // Cancelling, or getting an empty path, leaves both the field and the remembered entry
    // unchanged.
    if (!chosen || chosen->path.isEmpty())
        return;
    LabelXMLFilename->setText(chosen->path);
    FileDialogMemory::write(ini, FileDialogMemory::Kind::Save, kXmlDialogTag, chosen->path,
                            chosen->filterIndex);
}

void XmlExportPage::BtnExecuteXMLFileClick()
{
    const QString path = LabelXMLFilename->text();
    // isFile is false both for a missing path and for a folder, and both cases get the warning.
    if (QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        form_.prompter().warning(path + QStringLiteral("\r") + QStringLiteral(" does not exists"));
}

void XmlExportPage::cbXMLActiveClick()
{
    const bool active = cbXMLActive->isChecked();
    sourceGroup_->setVisible(active);
    SEdit->setEnabled(active);
    // Once the page has made room for it, the source window is scrolled into view.
    if (active)
        QTimer::singleShot(0, this, [this] {
            // This runs from a zero-delay timer, after the pending layout work, so the newly shown
            // group has its real size when ensureWidgetVisible scrolls to it.
            if (auto *scroll = form_.toolPage(tpCreateXmlFile)->findChild<QScrollArea *>())
                scroll->ensureWidgetVisible(sourceGroup_);
        });
}

void XmlExportPage::BtnCleanWindowClick()
{
    SEdit->clear();
    lbCarret->clear();
}

bool XmlExportPage::eventFilter(QObject *watched, QEvent *event)
{
    // Key releases arrive at the editor, and mouse releases arrive at its viewport.
    if ((watched == SEdit && event->type() == QEvent::KeyRelease) ||
        (watched == SEdit->viewport() && event->type() == QEvent::MouseButtonRelease))
        showCaret();
    // No event is consumed; the editor still receives every one.
    return QObject::eventFilter(watched, event);
}

void XmlExportPage::showCaret()
{
    int line = 0;
    int index = 0;
    SEdit->getCursorPosition(&line, &index);
    lbCarret->setText(QStringLiteral("Line: %1, Char: %2").arg(line + 1).arg(index + 1));
}

void XmlExportPage::BtnOpenXMLinEditorClick()
{
    Document &document = form_.document();
    // The enable rule's conditions are checked again here, because the method is public and can be
    // called without the button.
    if (!document.loaded() || form_.dbMode() != dbmBrowse)
        return;
    // The editor's own text, without a UTF-16 copy of it.
    const auto *text =
        reinterpret_cast<const char *>(SEdit->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    const auto length = qsizetype(SEdit->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    TError_Form &window = form_.textForm();
    window.useXmlHighlighting();
    // QByteArray copies the length bytes, so the text window keeps its own text even after SEdit
    // changes.
    window.setText(QByteArray(text, length));
    // The label shows the CSV document's name, not an XML path.
    window.setFileLabel(document.fileName());
    // The XML is not the document's file: Editor mode, so saving it asks for a name
    // instead of writing it over the CSV file.
    window.setMode(TError_Form::Mode::Editor);
    window.show();
    window.raise();
}
