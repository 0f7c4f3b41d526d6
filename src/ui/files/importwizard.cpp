/*
 * A modal three-page import wizard built on a stacked widget. On the select page the user picks a
 * source file, a target file and one of four import kinds. Next checks the files and reads a
 * preview, then shows either the import page, with one panel per kind, or the page for crippled
 * files. Finish gathers an ImportChoice from the shown page and passes it to
 * ImportOperations::finish, accepting the dialog on success. Settings are read once in the
 * constructor and written on every close in done(). The file dialogs remember their folders and
 * files in the ini file under two tags.
 */
#include "importwizard.h"

#include "importoperations.h"
#include "importpreview.h"
#include "importseparatorchoice.h"

#include "document/fileoperations.h"
#include "document/separatorchooser.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "common/textutil.h"
#include "document/fieldcounter.h"
#include "document/loader.h"
#include "settings/appsettings.h"
#include "settings/filedialogmemory.h"
#include "settings/tinifile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

namespace {

// Placeholder text for the file labels: sourceFile() and targetFile() return an empty string while
// a label shows it, and fillPreview puts it back when the source reads as empty.
const QString kNoFileChosen = QStringLiteral("[none]");
// Handed to both file dialogs as their filter; the entry the user picked comes back as filterIndex
// and is remembered with the file.
const QString kImportFilter =
    QStringLiteral("csv files (*.csv)|*.csv|text files (*.txt)|*.txt|all files (*.*)|*.*");
// The dialogs remember their use under these tags (section Files: LOPcsv2, LOPsrec2, ...).
const QString kImportSourceTag = QStringLiteral("csv2");
const QString kImportTargetTag = QStringLiteral("srec2");
// What the cursor position carries when it is dragged onto the positions field.
const QString kPositionMime = QStringLiteral("application/x-tabvou-cursor-position");

// Also used as the clamp when the saved crippled row count is read back.
constexpr int kMaxCrippledRows = 1000; // a selected row becomes the start row, which ends there

// Separator lists: the delimited panel gets tab, the manual and template tabs go without it, and
// the crippled page has tab last. In each list comma comes first, so comma starts checked.
const QList<SeparatorChoice> kImportSeparatorsWithTab{SeparatorChoice::Comma, SeparatorChoice::Semicolon,
                                      SeparatorChoice::Tab, SeparatorChoice::Pipe,
                                      SeparatorChoice::Other};
const QList<SeparatorChoice> kImportSeparatorsWithoutTab{SeparatorChoice::Comma, SeparatorChoice::Semicolon,
                                         SeparatorChoice::Pipe, SeparatorChoice::Other};
const QList<SeparatorChoice> kImportSeparatorsTabLast{SeparatorChoice::Comma, SeparatorChoice::Semicolon,
                                      SeparatorChoice::Pipe, SeparatorChoice::Other,
                                      SeparatorChoice::Tab};

// Names a widget and returns it with its own type, so it can be built, named and stored in a typed
// member in one expression.
template <class W> W *withName(W *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

// A row number typed into a field: a whole number from 1, else 0.
int importRowNumber(const QLineEdit *edit)
{
    // Input is trimmed, so " 12 " gives 12. Empty text, "0", "-3", text that isn't a number and
    // values that overflow int all give 0, which the callers treat as "not set".
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

// The validator only allows 1 up to INT_MAX, but it still accepts empty text, which
// importRowNumber reads as 0. The validator is parented to the edit, so it is deleted with it.
QLineEdit *importNumberEdit(QWidget *parent, const char *objectName, const QString &text = QString())
{
    auto *edit = withName(new QLineEdit(text, parent), objectName);
    edit->setValidator(new QIntValidator(1, INT_MAX, edit));
    edit->setMaximumWidth(90);
    return edit;
}

QLabel *importHelpText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// "Visible Rows of Source File:" with its field, in a line of its own.
QSpinBox *previewRowsSpin(QWidget *page, QBoxLayout *into, const char *objectName, int maximum)
{
    // The range runs from 1 to the caller's maximum, which readSettings also uses to clamp the
    // saved value.
    auto *spin = withName(new QSpinBox(page), objectName);
    spin->setRange(1, maximum);
    spin->setValue(kDefaultPreviewRows);
    // Typing "100" reads the preview once, at Enter or when the field is left.
    spin->setKeyboardTracking(false);
    auto *label = new QLabel(QStringLiteral("Visible Rows of Source File:"), page);
    label->setBuddy(spin);
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(spin);
    line->addStretch(1);
    into->addLayout(line);
    return spin;
}

// A label and its field in one row of a form.
void addImportRow(QGridLayout *grid, const QString &caption, QWidget *field)
{
    // rowCount() serves as the next row index, so each call appends below the rows already there.
    // The label is parented to the field's parent widget, so the field must already have one.
    const int row = grid->rowCount();
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
}

} // namespace

// The order matters. iniPath_ is set in the initializer list because buildSelectPage reads the ini
// file. The pages must exist before the separator choices are connected and before readSettings
// fills their fields. showPage comes last so the header reflects the kind that was read back.
TImportForm::TImportForm(TMainForm &form, ImportOperations &operations)
    : QDialog(&form), form_(form), operations_(operations),
      iniPath_(form.settingsLocation().iniFileName())
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import"));
    setModal(true);

    header_ = withName(new QLabel(this), "HeaderLabel");
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);

    pages_ = withName(new QStackedWidget(this), "Wizard");
    pages_->addWidget(buildSelectPage());
    pages_->addWidget(buildImportPage());
    pages_->addWidget(buildCrippledPage());

    back_ = withName(new QPushButton(QStringLiteral("< Back"), this), "BtnBack");
    next_ = withName(new QPushButton(QStringLiteral("Next >"), this), "BtnNext");
    finish_ = withName(new QPushButton(QStringLiteral("Finish"), this), "BtnFinish");
    cancel_ = withName(new QPushButton(QStringLiteral("Cancel"), this), "BtnCancel");
    // Keeps Enter in a field from clicking a wizard button; the row spin boxes commit their value
    // on Enter.
    for (QPushButton *button : {back_, next_, finish_, cancel_})
        button->setAutoDefault(false);
    connect(back_, &QPushButton::clicked, this, &TImportForm::WizardBackClick);
    connect(next_, &QPushButton::clicked, this, &TImportForm::WizardNextClick);
    connect(finish_, &QPushButton::clicked, this, &TImportForm::WizardFinishClick);
    // reject() ends in done(), so settings are also saved on Cancel.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(finish_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    // "other" in any of the choices also goes into the main window's Other field.
    for (ImportSeparatorChoice *choice :
         {delimitedSeparator_, manualSeparator_, templateSeparator_, crippledSeparator_})
        connect(choice, &ImportSeparatorChoice::otherChosen, this, [this](const QString &text) {
            form_.separatorChooser()->otherField()->setText(text);
        });

    // readSettings overrides the kind checked by default in buildSelectPage.
    readSettings();
    showPage(SelectPage);
    resize(940, 620);
}

TImportForm::~TImportForm() = default;

// ---- building the pages ----

QWidget *TImportForm::buildSelectPage()
{
    // A source label and a target label, each with a button that opens its file dialog, plus the
    // group of kind buttons.
    auto *page = withName(new QWidget(pages_), "tsSelectFile");
    auto *grid = new QGridLayout(page);
    auto *openSource =
        withName(new QPushButton(QStringLiteral("Select Import File (input):"), page), "BtnOpenFile");
    auto *saveTarget =
        withName(new QPushButton(QStringLiteral("Select Target File (output):"), page), "BtnSaveFile");
    sourceLabel_ = withName(new QLabel(kNoFileChosen, page), "LblSource");
    targetLabel_ = withName(new QLabel(kNoFileChosen, page), "LblTarget");
    for (QLabel *label : {sourceLabel_, targetLabel_})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(openSource, 0, 0);
    grid->addWidget(sourceLabel_, 0, 1);
    grid->addWidget(saveTarget, 1, 0);
    grid->addWidget(targetLabel_, 1, 1);
    connect(openSource, &QPushButton::clicked, this, &TImportForm::BtnOpenFileClick);
    connect(saveTarget, &QPushButton::clicked, this, &TImportForm::BtnSaveFileClick);

    auto *kindBox = withName(new QGroupBox(QStringLiteral(" Type of Import "), page), "rgWichFileType");
    auto *kindLayout = new QVBoxLayout(kindBox);
    kinds_ = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("with Delimiters"), QStringLiteral("without Delimiters"),
                               QStringLiteral("Fixed Length Fields"), QStringLiteral("crippled CSV File")};
    // Button ids 0 to 3 are cast straight to ImportKind by kind() and setKind(), so the captions
    // must stay in that enum's order.
    for (int k = 0; k < captions.size(); ++k) {
        auto *radio = new QRadioButton(captions.at(k), kindBox);
        radio->setObjectName(QStringLiteral("rbKind") + QString::number(k));
        kinds_->addButton(radio, k);
        kindLayout->addWidget(radio);
    }
    kinds_->button(0)->setChecked(true);
    grid->addWidget(kindBox, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    // The dialogs' memory names the files last chosen; a source only while it still exists.
    const TIniFile ini(iniPath_);
    const FileDialogMemory::Entry source =
        FileDialogMemory::read(ini, FileDialogMemory::Kind::Open, kImportSourceTag, form_.programFolder());
    const FileDialogMemory::Entry target =
        FileDialogMemory::read(ini, FileDialogMemory::Kind::Open, kImportTargetTag, form_.programFolder());
    // The folder and the file name are joined as they are, with no separator added between them.
    const QString rememberedSource = source.fileName.isEmpty() ? QString() : source.folder + source.fileName;
    const QString rememberedTarget = target.fileName.isEmpty() ? QString() : target.folder + target.fileName;
    if (!rememberedSource.isEmpty() && QFileInfo(rememberedSource).isFile())
        sourceLabel_->setText(rememberedSource);
    else if (!operations_.runSource().isEmpty())
        sourceLabel_->setText(operations_.runSource());
    if (!rememberedTarget.isEmpty())
        targetLabel_->setText(rememberedTarget);
    else if (!operations_.runTarget().isEmpty())
        targetLabel_->setText(operations_.runTarget());
    return page;
}

QWidget *TImportForm::buildImportPage()
{
    // The left column holds the row count spin, the preview and a progress bar. The right column
    // holds one panel per kind of import; WizardAfterNext shows only the panel for the chosen
    // kind.
    auto *page = withName(new QWidget(pages_), "tsImport");
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    rows_ = previewRowsSpin(page, left, "IntEdit1", kMaxPreviewRows);
    preview_ = withName(new ImportPreview(page), "SyntaxEdit");
    left->addWidget(preview_, 1);
    progress_ = withName(new QProgressBar(page), "ProgressBar");
    progress_->setRange(0, 100);
    // Hidden here; it is handed to operations_.finish when Finish is clicked.
    progress_->setVisible(false);
    left->addWidget(progress_);
    layout->addLayout(left, 1);
    // With keyboard tracking off, the preview is read again only once the typed value is
    // committed.
    connect(rows_, &QSpinBox::valueChanged, this, &TImportForm::IntEdit1Change);
    connect(preview_, &ImportPreview::caretReleased, this, &TImportForm::SyntaxClick);

    auto *right = new QVBoxLayout;
    // Kind 0.
    delimitedGroup_ = withName(new QGroupBox(QStringLiteral(" Import from File with Delimeters "), page),
                            "gbDelimiters");
    auto *delimited = new QVBoxLayout(delimitedGroup_);
    auto *delimitedForm = new QGridLayout;
    delimitedStart_ = importNumberEdit(delimitedGroup_, "EdStartRowDelimited");
    addImportRow(delimitedForm, QStringLiteral("Start Row:"), delimitedStart_);
    delimited->addLayout(delimitedForm);
    delimitedSeparator_ = new ImportSeparatorChoice(kImportSeparatorsWithTab, QStringLiteral("rbDelimited"), delimitedGroup_);
    delimited->addWidget(delimitedSeparator_);
    delimited->addStretch(1);
    right->addWidget(delimitedGroup_);

    // Kind 1.
    blanksGroup_ = withName(new QGroupBox(QStringLiteral(" Import from File without Delimiters "), page),
                         "gbNoDelimiters");
    auto *blanks = new QVBoxLayout(blanksGroup_);
    auto *blanksForm = new QGridLayout;
    // The marked row defaults to "1", the first row of the preview.
    blanksRow_ = importNumberEdit(blanksGroup_, "EdMarkedRowBlanks", QStringLiteral("1"));
    blanksStart_ = importNumberEdit(blanksGroup_, "EdStartRowBlanks");
    addImportRow(blanksForm, QStringLiteral("Row with Separators:"), blanksRow_);
    addImportRow(blanksForm, QStringLiteral("Start Row:"), blanksStart_);
    blanks->addLayout(blanksForm);
    blanks->addWidget(importHelpText(
        QStringLiteral("Insert Spaces as Delimiter, delimiting the Records in the File and input the Row to start from"),
        blanksGroup_));
    blanks->addStretch(1);
    right->addWidget(blanksGroup_);

    // Kind 2: the separators marked in a row of the preview, or typed positions.
    fixedPages_ = withName(new QTabWidget(page), "GBFixedFile");
    auto *manual = withName(new QWidget(fixedPages_), "tsManual");
    auto *manualLayout = new QVBoxLayout(manual);
    auto *manualForm = new QGridLayout;
    manualRow_ = importNumberEdit(manual, "EdMarkedRowManual", QStringLiteral("1"));
    manualStart_ = importNumberEdit(manual, "EdStartRowManual");
    addImportRow(manualForm, QStringLiteral("Row with Separators:"), manualRow_);
    addImportRow(manualForm, QStringLiteral("Start Row:"), manualStart_);
    manualLayout->addLayout(manualForm);
    manualSeparator_ = new ImportSeparatorChoice(kImportSeparatorsWithoutTab, QStringLiteral("rbManual"), manual);
    manualLayout->addWidget(manualSeparator_);
    manualLayout->addWidget(importHelpText(
        QStringLiteral("Select one of the Separators and add that Separator in Text View on the Position  needed"),
        manual));
    manualLayout->addStretch(1);
    fixedPages_->addTab(manual, QStringLiteral("Manual"));

    auto *templ = withName(new QWidget(fixedPages_), "tsTemplate");
    auto *templateLayout = new QVBoxLayout(templ);
    auto *templateForm = new QGridLayout;
    templateStart_ = importNumberEdit(templ, "EdStartRowTemplate");
    addImportRow(templateForm, QStringLiteral("Start Row:"), templateStart_);
    // SyntaxClick writes the caret's 1-based column here, and eventFilter makes the label a drag
    // source for that number.
    cursorPosition_ = withName(new QLabel(QStringLiteral("1"), templ), "LblCursorPosition");
    cursorPosition_->setFrameShape(QFrame::StyledPanel);
    cursorPosition_->setMinimumWidth(60);
    cursorPosition_->setCursor(Qt::OpenHandCursor);
    cursorPosition_->setToolTip(QStringLiteral("drag and drop onto the positions"));
    cursorPosition_->installEventFilter(this);
    addImportRow(templateForm, QStringLiteral("Horizontal Cursor Position:"), cursorPosition_);
    templateLayout->addLayout(templateForm);
    templateLayout->addWidget(importHelpText(
        QStringLiteral(" add positions of the separators below, separate them with a space; 1 45 60 90 100\n"
                       "or drag and drop from Horizontal Cursor Position"),
        templ));
    positions_ = withName(new QLineEdit(templ), "EdPositions");
    // The drag also carries the number as plain text, which a line edit would insert at the drop
    // point on its own. The filter takes the drop first and appends the number as a
    // space-separated entry instead.
    positions_->installEventFilter(this);
    templateLayout->addWidget(positions_);
    templateSeparator_ = new ImportSeparatorChoice(kImportSeparatorsWithoutTab, QStringLiteral("rbTemplate"), templ);
    templateLayout->addWidget(templateSeparator_);
    templateLayout->addStretch(1);
    fixedPages_->addTab(templ, QStringLiteral("Template"));
    connect(fixedPages_, &QTabWidget::currentChanged, this, &TImportForm::GBFixedFileChange);
    right->addWidget(fixedPages_);
    right->addStretch(1);

    auto *side = new QWidget(page);
    side->setLayout(right);
    side->setFixedWidth(340);
    layout->addWidget(side);
    return page;
}

QWidget *TImportForm::buildCrippledPage()
{
    // The button reads the source into an editable preview. A caret release picks the row to
    // repair, and the row's field count follows both that row and the chosen separator.
    auto *page = withName(new QWidget(pages_), "tsCrippled");
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    auto *open = withName(new QPushButton(QStringLiteral("Open the Crippled File"), page), "LbButton1");
    crippledFile_ = withName(new QLabel(page), "LblCrippledFile");
    top->addWidget(open);
    top->addWidget(crippledFile_, 1);
    left->addLayout(top);
    crippledRows_ = previewRowsSpin(page, left, "IntEdit2", kMaxCrippledRows);
    crippledPreview_ = withName(new ImportPreview(page), "SM");
    left->addWidget(crippledPreview_, 1);
    layout->addLayout(left, 1);
    connect(open, &QPushButton::clicked, this, &TImportForm::LbButton1Click);
    connect(crippledRows_, &QSpinBox::valueChanged, this, &TImportForm::IntEdit2Change);
    connect(crippledPreview_, &ImportPreview::caretReleased, this, &TImportForm::SMKeyUp);

    auto *right = new QVBoxLayout;
    crippledSeparator_ = new ImportSeparatorChoice(kImportSeparatorsTabLast, QStringLiteral("rbCrippled"), page);
    // Recounts whenever the separator changes, including each edit of the other field.
    connect(crippledSeparator_, &ImportSeparatorChoice::changed, this, &TImportForm::updateCountField);
    right->addWidget(crippledSeparator_);
    selectedRowLabel_ = withName(new QLabel(QStringLiteral("Selected Row: none"), page), "LblSelectedRow");
    countField_ = withName(new QLabel(QStringLiteral("Count Field: 0"), page), "LblCountField");
    right->addWidget(selectedRowLabel_);
    right->addWidget(countField_);
    right->addWidget(
        importHelpText(QStringLiteral("Click in Text Window to select the Row and Add Separators at the End"), page));
    right->addStretch(1);
    auto *side = new QWidget(page);
    side->setLayout(right);
    side->setFixedWidth(260);
    layout->addWidget(side);
    return page;
}

// ---- settings ----

void TImportForm::readSettings()
{
    // The kind is clamped to 0–3 so that setKind always finds a button; a stored 7 becomes 3
    // (crippled) and -1 becomes 0. Both row counts are clamped to their spin ranges. Of the start
    // rows, only the template's is kept.
    const TIniFile ini(iniPath_);
    setKind(ImportKind(std::clamp(AppSettings::readInt(ini, Key::rgWichFileType), 0, 3)));
    rows_->setValue(std::clamp(AppSettings::readInt(ini, Key::aantal_regels), 1, kMaxPreviewRows));
    crippledRows_->setValue(std::clamp(AppSettings::readInt(ini, Key::aantal_regels2), 1, kMaxCrippledRows));
    templateStart_->setText(AppSettings::readString(ini, Key::startregel));
    positions_->setText(AppSettings::readString(ini, Key::pos));
}

void TImportForm::writeSettings()
{
    TIniFile ini(iniPath_);
    // The counterpart of readSettings, writing the same five keys.
    AppSettings::writeKey(ini, Key::rgWichFileType, int(kind()));
    AppSettings::writeKey(ini, Key::aantal_regels, rows_->value());
    AppSettings::writeKey(ini, Key::aantal_regels2, crippledRows_->value());
    AppSettings::writeKey(ini, Key::startregel, templateStart_->text());
    AppSettings::writeKey(ini, Key::pos, positions_->text());
}

void TImportForm::done(int result)
{
    // Runs on every way the dialog closes (Finish, Cancel or Escape), since accept() and reject()
    // both end here.
    writeSettings();
    QDialog::done(result);
}

// ---- first page ----

ImportKind TImportForm::kind() const
{
    // checkedId() gives -1 when no button is checked; the max maps that case to 0.
    return ImportKind(std::max(kinds_->checkedId(), 0));
}

void TImportForm::setKind(ImportKind kind)
{
    // kind must be 0–3; any other id has no button.
    kinds_->button(int(kind))->setChecked(true);
}

QString TImportForm::sourceFile() const
{
    return sourceLabel_->text() == kNoFileChosen ? QString() : sourceLabel_->text();
}

QString TImportForm::targetFile() const
{
    return targetLabel_->text() == kNoFileChosen ? QString() : targetLabel_->text();
}

namespace {

// Fills a dialog request from what was remembered under tag. Both tags, even the save dialog's,
// are kept under Kind::Open, which is also where buildSelectPage reads them back.
FileDialogRequest importDialogRequest(const QString &iniPath, const QString &programFolder, const QString &tag,
                                const QString &title, int viewMode)
{
    const FileDialogMemory::Entry memory =
        FileDialogMemory::read(iniPath, FileDialogMemory::Kind::Open, tag, programFolder);
    FileDialogRequest request;
    request.title = title;
    request.filter = kImportFilter;
    request.filterIndex = memory.filterIndex;
    request.folder = memory.folder;
    request.fileName = memory.fileName;
    request.defaultSuffix = QStringLiteral("csv");
    request.viewMode = viewMode;
    return request;
}

} // namespace

// A cancelled dialog or an empty path changes nothing. Otherwise the choice is remembered, shown
// and handed to the operations as the run source.
void TImportForm::BtnOpenFileClick()
{
    const std::optional<FileDialogResult> chosen = form_.prompter().openFile(
        importDialogRequest(iniPath_, form_.programFolder(), kImportSourceTag, QStringLiteral("open file"),
                      form_.settings().intValue(Key::DialogType)));
    if (!chosen || chosen->path.isEmpty())
        return;
    FileDialogMemory::write(iniPath_, FileDialogMemory::Kind::Open, kImportSourceTag, chosen->path,
                            chosen->filterIndex);
    sourceLabel_->setText(chosen->path);
    operations_.setRunSource(chosen->path);
}

void TImportForm::BtnSaveFileClick()
{
    FileDialogRequest request =
        importDialogRequest(iniPath_, form_.programFolder(), kImportTargetTag, QStringLiteral("save file"),
                      form_.settings().intValue(Key::DialogType));
    // Unlike the open dialog, saving asks before an existing file is replaced.
    request.overwritePrompt = true;
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(request);
    if (!chosen || chosen->path.isEmpty())
        return;
    FileDialogMemory::write(iniPath_, FileDialogMemory::Kind::Open, kImportTargetTag, chosen->path,
                            chosen->filterIndex);
    targetLabel_->setText(chosen->path);
    operations_.setRunTarget(chosen->path);
}

// ---- the flow ----

int TImportForm::currentPage() const
{
    return pages_->currentIndex();
}

void TImportForm::showPage(int page)
{
    // Back and Finish work only away from the select page, and Next only on it. The header is
    // recomputed because it depends on both the page and the kind.
    pages_->setCurrentIndex(page);
    back_->setEnabled(page != SelectPage);
    next_->setEnabled(page == SelectPage);
    finish_->setEnabled(page != SelectPage);
    header_->setText(headerText());
}

QString TImportForm::headerText() const
{
    switch (currentPage()) {
    case ImportPage:
        // The Crippled case never has the import page, so it falls through to the select page's
        // text.
        switch (kind()) {
        case ImportKind::Delimited:
            return QStringLiteral("select separator and row to start from");
        case ImportKind::Blanks:
            return QStringLiteral("insert spaces and select rows");
        case ImportKind::FixedWidth:
            return fixedPages_->currentIndex() == 0
                       ? QStringLiteral("select one of the separators and add separator")
                       : QStringLiteral("select one of the separators and add separator positions");
        case ImportKind::Crippled:
            break;
        }
        break;
    case CrippledPage:
        return QStringLiteral("open crippled Source File");
    default:
        break;
    }
    return QStringLiteral("select file and select type");
}

bool TImportForm::fillPreview()
{
    LoadedText text;
    // Cleared first, so after any failure the preview stays empty.
    preview_->clearLines();
    switch (operations_.readSource(sourceFile(), std::size_t(rows_->value()), text)) {
    case LoadStatus::Ok:
        preview_->setLines(text.lines);
        return true;
    case LoadStatus::Empty:
        // Clearing the label is how the caller tells an empty source from a failed read:
        // sourceFile() is now empty, while a failed read keeps the path.
        sourceLabel_->setText(kNoFileChosen);
        return false;
    case LoadStatus::Failed:
        break;
    }
    return false;
}

bool TImportForm::WizardBeforeNext()
{
    // A crippled import needs only a source; the file is read later by the crippled page's own
    // button.
    if (kind() == ImportKind::Crippled) {
        if (!sourceFile().isEmpty())
            return true;
        form_.prompter().information(ImportText::selectSource());
        return false;
    }
    bool filled = false;
    if (!sourceFile().isEmpty()) {
        filled = fillPreview();
        // A file that can't be read was reported as such; an empty one is asked about below.
        if (!filled && !sourceFile().isEmpty())
            return false;
    }
    // Other kinds need a readable, non-empty source and a target; an empty source ends up here
    // too, because its label was reset.
    if (filled && !targetFile().isEmpty())
        return true;
    form_.prompter().information(ImportText::selectSourceOrTarget());
    return false;
}

void TImportForm::WizardNextClick()
{
    // Next works only from the select page, and only once the checks pass.
    if (currentPage() != SelectPage || !WizardBeforeNext())
        return;
    showPage(kind() == ImportKind::Crippled ? CrippledPage : ImportPage);
    WizardAfterNext();
}

void TImportForm::WizardAfterNext()
{
    if (currentPage() == ImportPage) {
        // The preview is filled here only if it is still empty.
        if (preview_->rowCount() == 0)
            fillPreview();
        delimitedGroup_->setVisible(kind() == ImportKind::Delimited);
        blanksGroup_->setVisible(kind() == ImportKind::Blanks);
        fixedPages_->setVisible(kind() == ImportKind::FixedWidth);
        preview_->setFocus();
    } else if (currentPage() == CrippledPage && crippledFile_->text() != sourceFile()) {
        // Another source: what was selected in the previous one means nothing here.
        clearCrippledPreview();
    }
}

void TImportForm::WizardBackClick()
{
    // The pages keep their fields and previews, so going forward again finds them unchanged.
    if (currentPage() != SelectPage)
        showPage(SelectPage);
}

void TImportForm::GBFixedFileChange()
{
    // The header text for fixed-width imports depends on which tab is shown.
    header_->setText(headerText());
}

void TImportForm::IntEdit1Change()
{
    // Reading the preview again replaces its lines, so edits made in it are lost.
    if (currentPage() == ImportPage && !sourceFile().isEmpty())
        fillPreview();
}

// ---- the preview of kinds 0-2 ----

QLineEdit *TImportForm::startRowEdit() const
{
    // The start-row field of the panel being shown; for fixed width it depends on the tab, and the
    // crippled kind has none.
    switch (kind()) {
    case ImportKind::Delimited:
        return delimitedStart_;
    case ImportKind::Blanks:
        return blanksStart_;
    case ImportKind::FixedWidth:
        return fixedPages_->currentIndex() == 0 ? manualStart_ : templateStart_;
    case ImportKind::Crippled:
        break;
    }
    return nullptr;
}

// The caret's row and column are 0-based and the fields are 1-based. A caret at row 2, column 9
// writes start row "3" and cursor position "10". Each click overwrites the start row.
void TImportForm::SyntaxClick()
{
    if (preview_->rowCount() == 0)
        return;
    if (QLineEdit *start = startRowEdit())
        start->setText(QString::number(preview_->caretRow() + 1));
    cursorPosition_->setText(QString::number(preview_->caretColumn() + 1));
}

// Entries are joined by single spaces: "1 45" plus "60" gives "1 45 60", and an empty field just
// takes "60".
void TImportForm::Edit3DragDrop(const QString &position)
{
    const QString text = positions_->text();
    positions_->setText(text.isEmpty() ? position : text + QLatin1Char(' ') + position);
}

bool TImportForm::eventFilter(QObject *watched, QEvent *event)
{
    // A press records where the drag starts and is passed on to the label. A move with the left
    // button held starts a drag once it has gone startDragDistance (measured as a Manhattan
    // length) from that point; a press at (5,5) followed by a move to (9,12) has gone 4 + 7 = 11.
    // QDrag takes ownership of the mime data, and exec() blocks until the drop ends.
    if (watched == cursorPosition_) {
        // The cursor position is dragged onto the positions field.
        if (event->type() == QEvent::MouseButtonPress) {
            dragStart_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove &&
                   (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton) &&
                   (static_cast<QMouseEvent *>(event)->position().toPoint() - dragStart_).manhattanLength() >=
                       QApplication::startDragDistance()) {
            auto *mime = new QMimeData;
            mime->setData(kPositionMime, cursorPosition_->text().toUtf8());
            mime->setText(cursorPosition_->text());
            auto *drag = new QDrag(cursorPosition_);
            drag->setMimeData(mime);
            drag->exec(Qt::CopyAction);
            return true;
        }
    } else if (watched == positions_) {
        // Edit3DragOver: only the cursor position is taken.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasFormat(kPositionMime)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(kPositionMime)) {
                drop->acceptProposedAction();
                Edit3DragDrop(QString::fromUtf8(drop->mimeData()->data(kPositionMime)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the crippled file ----

void TImportForm::clearCrippledPreview()
{
    // Resets the preview, the file name, the lines as read and the selection; updateCountField
    // then shows 0, because no row is selected.
    crippledPreview_->clearLines();
    crippledFile_->clear();
    crippledRead_.clear();
    selectedRow_ = 0;
    selectedRowLabel_->setText(QStringLiteral("Selected Row: none"));
    updateCountField();
}

void TImportForm::LbButton1Click()
{
    const QString source = sourceFile();
    // Cleared first, so a failed read leaves an empty page with no file name, and the page is
    // cleared again the next time it is entered.
    clearCrippledPreview();
    if (source.isEmpty()) {
        form_.prompter().information(ImportText::selectSource());
        return;
    }
    LoadedText text;
    if (operations_.readSource(source, std::size_t(crippledRows_->value()), text) != LoadStatus::Ok)
        return;
    // setLines must run before the lines are moved into crippledRead_. crippledRead_ keeps the
    // lines as read, apart from the editable preview, for crippledChoice to compare against.
    crippledPreview_->setLines(text.lines);
    crippledRead_ = std::move(text.lines);
    crippledFile_->setText(source);
    crippledPreview_->setFocus();
}

void TImportForm::IntEdit2Change()
{
    // Reading the file again discards edits and the selected row.
    if (currentPage() == CrippledPage)
        LbButton1Click();
}

void TImportForm::SMKeyUp()
{
    if (crippledPreview_->rowCount() == 0)
        return;
    // selectedRow_ is 1-based, and 0 means no row is selected; a caret on preview row 4 selects
    // row 5.
    selectedRow_ = crippledPreview_->caretRow() + 1;
    selectedRowLabel_->setText(QStringLiteral("Selected Row: ") + QString::number(selectedRow_));
    updateCountField();
}

void TImportForm::updateCountField()
{
    // The row's field count, split by the chosen separator with a double quote as the quote
    // character. The count is read from the edited preview text, so adding separators at the end
    // of the row raises it.
    std::size_t count = 0;
    if (selectedRow_ > 0) {
        const FieldCounter counter(crippledSeparator_->separator().toStdString(), "\"");
        count = counter.count(crippledPreview_->rowText(selectedRow_ - 1));
    }
    countField_->setText(QStringLiteral("Count Field: ") + QString::number(count));
}

// ---- Finish ----

bool TImportForm::importChoice(ImportChoice &choice)
{
    // Reads the shown panel into choice. Each kind needs a start row and a non-empty separator;
    // blanks and fixed width also need positions. When something is missing, the operations are
    // told of the refusal or an error is shown, and the method returns false.
    choice.kind = kind();
    choice.source = sourceFile();
    choice.target = targetFile();
    const int previewRows = preview_->rowCount();
    // The marked row must be a row of the preview, which is where it is read from.
    auto markedRow = [&](const QLineEdit *edit) {
        const int row = importRowNumber(edit);
        return row <= previewRows ? row : 0;
    };
    QString separator;
    int startRow = 0;
    switch (choice.kind) {
    case ImportKind::Delimited:
        startRow = importRowNumber(delimitedStart_);
        separator = delimitedSeparator_->separator();
        break;
    case ImportKind::Blanks: {
        const int row = markedRow(blanksRow_);
        startRow = importRowNumber(blanksStart_);
        if (row == 0 || startRow == 0) {
            operations_.refuse(choice.kind);
            return false;
        }
        // The positions come from the blanks in the marked row; the trimmed row is kept as the row
        // of columns, and the separator is a single space.
        const std::string marked = preview_->rowText(row - 1);
        choice.request.positions = blankPositions(marked);
        choice.columnsRow = std::string(trimBlanks(marked));
        separator = QStringLiteral(" ");
        break;
    }
    case ImportKind::FixedWidth: {
        const bool manual = fixedPages_->currentIndex() == 0;
        startRow = importRowNumber(manual ? manualStart_ : templateStart_);
        separator = (manual ? manualSeparator_ : templateSeparator_)->separator();
        if (separator.isEmpty() || startRow == 0) {
            operations_.refuse(choice.kind);
            return false;
        }
        if (manual) {
            const int row = markedRow(manualRow_);
            if (row == 0) {
                operations_.refuse(choice.kind);
                return false;
            }
            // The positions are found by locating the chosen separator in the marked row of the
            // preview.
            choice.request.positions = separatorPositions(preview_->rowText(row - 1), separator.toStdString());
        } else {
            // A typed list that parsePositions rejects is refused.
            const std::optional<ImportPositions> typed = parsePositions(positions_->text());
            if (!typed) {
                operations_.refuse(choice.kind);
                return false;
            }
            choice.request.positions = *typed;
        }
        break;
    }
    case ImportKind::Crippled:
        // Crippled imports are finished from their own page through crippledChoice.
        return false;
    }
    // Checks the delimited kind, whose case tests nothing itself; blanks and fixed width have
    // already checked their start row.
    if (startRow == 0) {
        operations_.refuse(choice.kind);
        return false;
    }
    // Reached with an empty separator only by the delimited kind when "other" is chosen and its
    // field is empty.
    if (separator.isEmpty()) {
        form_.prompter().error(ImportText::setSeparator());
        return false;
    }
    choice.separator = separator;
    choice.request.kind = choice.kind;
    choice.request.startRow = startRow;
    choice.request.separator = separator.toStdString();
    return true;
}

bool TImportForm::crippledChoice(ImportChoice &choice)
{
    // Only the source and the separator are set here; the target and the request stay as
    // constructed.
    choice.kind = ImportKind::Crippled;
    choice.source = sourceFile();
    choice.separator = crippledSeparator_->separator();
    if (choice.separator.isEmpty()) {
        form_.prompter().error(ImportText::setSeparator());
        return false;
    }
    // With no row selected, the choice is still ready, and it carries no crippled row.
    if (selectedRow_ > 0) {
        // The row goes back over the file's line of the same number: the preview must still
        // hold the file's rows one for one (no row added or removed by the editing).
        const auto read = int(crippledRead_.size());
        // For example, if 50 lines were read and the user deleted one row, the preview has 49 rows
        // and the import is refused.
        if (crippledPreview_->rowCount() != read || selectedRow_ > read) {
            operations_.refuse(ImportKind::Crippled);
            return false;
        }
        choice.crippledRow = selectedRow_;
        choice.crippledText = crippledPreview_->rowText(selectedRow_ - 1);
        choice.crippledRead = crippledRead_.line(std::size_t(selectedRow_ - 1));
    }
    return true;
}

void TImportForm::WizardFinishClick()
{
    if (currentPage() == SelectPage)
        return;
    ImportChoice choice;
    const bool ready = currentPage() == CrippledPage ? crippledChoice(choice) : importChoice(choice);
    if (!ready)
        return;
    // The dialog is disabled while finish runs, so nothing can be clicked or edited meanwhile. On
    // failure it is enabled again and stays open with its fields as they were.
    setEnabled(false);
    const bool imported = operations_.finish(choice, progress_);
    setEnabled(true);
    if (imported)
        accept();
}
