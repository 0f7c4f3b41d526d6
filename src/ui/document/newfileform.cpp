/*
 * The new-file dialog builds the lines of a fresh CSV file from a separator, a field count, a row
 * count, optional captions and an encoding. It writes them as a file of their own through
 * FileOperations::writeNewFile, with a backup when a file of that name already exists. Only after
 * that write succeeds does it close the current document and load the new file as the document.
 * The dialog's fields are read from the ini file when it is built and written back after a
 * successful write. NewFile1Click is the entry point: it offers to save changes first, then runs
 * the dialog modally.
 */
#include "newfileform.h"

#include "encodeform.h"
#include "fileoperations.h"

#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"
#include "widgets/ellipsislabel.h"

#include "document/document.h"
#include "ops/newfile.h"
#include "settings/appsettings.h"
#include "settings/tinifile.h"
#include "settings/writersettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNothingToDo = QStringLiteral("Nothing to do");
// The save dialog of the name remembers its last use under the document's own tag.
const QString kDialogTag = QStringLiteral("new");

} // namespace

// FormCreate must run after encodings_ holds its buttons, because it ticks one of them. The dialog
// is centred after adjustSize, so rect() already has the dialog's final size.
Tnew_file_form::Tnew_file_form(TMainForm &form) : QDialog(&form), form_(form)
{
    setObjectName(QStringLiteral("new_file_form"));
    setWindowTitle(QStringLiteral("Tabvo"));

    auto *header = new QLabel(QStringLiteral("create a new CSV file"), this);
    header->setObjectName(QStringLiteral("Header"));
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    header->setFont(bold);

    separator_ = new QLineEdit(this);
    separator_->setObjectName(QStringLiteral("NewSep"));
    separator_->setMaxLength(1);
    separator_->setFixedWidth(40);
    fields_ = new QSpinBox(this);
    fields_->setObjectName(QStringLiteral("NewCountField"));
    // The field count may be 0, while at least one row is always asked for.
    fields_->setRange(0, kMostNewFileFields);
    rows_ = new QSpinBox(this);
    rows_->setObjectName(QStringLiteral("NewCountRow"));
    rows_->setRange(1, kMostNewFileRows);
    rows_->setToolTip(QStringLiteral("Max rows 25"));
    captions_ = new QLineEdit(this);
    captions_->setObjectName(QStringLiteral("NewCaptions"));
    captions_->setToolTip(QStringLiteral("Column captions for the first line, separated by the separator"));
    name_ = new EllipsisLabel(QString(), this);
    name_->setObjectName(QStringLiteral("NewName"));
    name_->setFrameShape(QFrame::StyledPanel);
    name_->setMinimumWidth(260);
    nameButton_ = new QPushButton(QStringLiteral("..."), this);
    nameButton_->setObjectName(QStringLiteral("BtnNewName"));
    nameButton_->setFixedWidth(30);
    nameButton_->setToolTip(QStringLiteral("save the new CSV file as ..."));

    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Separator:"), separator_);
    form2->addRow(QStringLiteral("Number of Fields:"), fields_);
    form2->addRow(QStringLiteral("Number of Rows:"), rows_);
    form2->addRow(QStringLiteral("Captions:"), captions_);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(nameButton_);
    form2->addRow(QStringLiteral("Filename:"), nameRow);

    auto *encodingBox = new QGroupBox(QStringLiteral(" Encoding "), this);
    encodingBox->setObjectName(QStringLiteral("RGEncoding"));
    auto *grid = new QGridLayout(encodingBox);
    encodings_ = new QButtonGroup(this);
    // Each radio button's id is its index in TEncodeForm::order(), and encodingOfIndex maps the
    // checked id back to an encoding.
    const QList<TextEncoding> &order = TEncodeForm::order();
    for (int index = 0; index < order.size(); ++index) {
        auto *radio = new QRadioButton(encodingCaption(order.at(index)), encodingBox);
        radio->setObjectName(QStringLiteral("RGEncoding%1").arg(index));
        encodings_->addButton(radio, index);
        // Two columns, filled row by row.
        grid->addWidget(radio, index / 2, index % 2);
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    ok_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(form2);
    layout->addWidget(encodingBox);
    layout->addLayout(buttons);
    // The layout fixes the dialog's size, so the dialog cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(nameButton_, &QPushButton::clicked, this, &Tnew_file_form::BtnNewNameClick);
    connect(ok_, &QPushButton::clicked, this, &Tnew_file_form::BtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
    adjustSize();
    if (const QScreen *screen = form_.screen())
        move(screen->availableGeometry().center() - rect().center());
}

// QList::value returns Ansi for any index outside the list, including the -1 that checkedId gives
// when no button is ticked.
TextEncoding Tnew_file_form::encodingOfIndex(int index)
{
    const QList<TextEncoding> &order = TEncodeForm::order();
    return order.value(index, TextEncoding::Ansi);
}

void Tnew_file_form::FormCreate()
{
    const TIniFile ini(form_.settingsLocation().iniFileName());
    // Only the first character is taken, to match the one-character limit of the separator field.
    separator_->setText(AppSettings::readString(ini, Key::NewSep).left(1));
    fields_->setValue(AppSettings::readInt(ini, Key::NewCountField));
    rows_->setValue(AppSettings::readInt(ini, Key::NewCountRow));
    name_->setFullText(AppSettings::readString(ini, Key::NewName));
    const int index = AppSettings::readInt(ini, Key::RGEncoding);
    // A stored index outside 0 to 4, such as -1 or 7, ticks the first button instead.
    if (QAbstractButton *radio = encodings_->button(index >= 0 && index < 5 ? index : 0))
        radio->setChecked(true);
}

void Tnew_file_form::storeSettings()
{
    TIniFile ini(form_.settingsLocation().iniFileName());
    const TIniFile::Batch batch(ini);
    AppSettings::writeKey(ini, Key::NewCountField, fields_->value());
    AppSettings::writeKey(ini, Key::NewCountRow, rows_->value());
    // The name is never kept: the next new file must not replace this one by accident.
    AppSettings::writeKey(ini, Key::NewName, QString());
    AppSettings::writeKey(ini, Key::NewSep, separator_->text());
    // When no button is ticked, checkedId gives -1, which is stored as 0.
    AppSettings::writeKey(ini, Key::RGEncoding, std::max(0, encodings_->checkedId()));
}

void Tnew_file_form::NewFile1Click(TMainForm &form)
{
    // Nothing happens while an operation runs, or when the user cancels the save question or a
    // chosen save did not happen. The dialog lives on the stack and is gone once exec returns.
    if (operationRunning(form.dbMode()) || !form.fileOperations().SaveChanges())
        return;
    Tnew_file_form dialog(form);
    dialog.exec();
}

void Tnew_file_form::BtnNewNameClick()
{
    FileOperations &files = form_.fileOperations();
    // Here the default extension is always csv, replacing the one from the options.
    FileDialogRequest request = files.saveDialogRequest(QStringLiteral("save the new CSV file as ..."), kDialogTag);
    request.defaultSuffix = QStringLiteral("csv");
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(request);
    if (!chosen || chosen->path.isEmpty())
        return;
    // An existing file stays where it is until OK writes the new one: Cancel must leave it.
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen, kDialogTag);
    name_->setFullText(chosen->path);
}

void Tnew_file_form::BtnOKClick()
{
    const QString fileName = name_->fullText();
    NewFileRequest request;
    request.separator = separator_->text().toStdString();
    request.fields = fields_->value();
    request.rows = rows_->value();
    request.captions = captions_->text().toStdString();
    request.options = writeOptionsFrom(form_.settings());
    // An empty name is refused without building any lines. newFileLines can also answer
    // NothingToDo from the request itself.
    const NewFileLines made = fileName.isEmpty() ? NewFileLines{NewFileRefusal::NothingToDo, 0, false, {}}
                                                 : newFileLines(request);
    UiPrompter &prompter = form_.prompter();
    if (made.refusal == NewFileRefusal::NothingToDo) {
        prompter.message(MessageKind::Information, Prompter::programTitle(), kNothingToDo, DialogButton::Yes);
        // Nothing to do closes the dialog as cancelled.
        reject();
        return;
    }
    // Any other refusal keeps the dialog open, so the user can correct it.
    if (made.refusal) {
        // Another separator can still be typed.
        prompter.warning(newFileRefusalMessage(*made.refusal));
        separator_->setFocus();
        return;
    }

    // The file written first: only a new file that exists replaces the open document. A file
    // of the name goes to its backup at the moment the new content takes its place.
    FileOperations &files = form_.fileOperations();
    const TextEncoding encoding = encodingOfIndex(encodings_->checkedId());
    // A backup is planned only when the file exists. A nullopt means makeBackup has already told
    // the user; a failed write is reported by writeNewFile. In both cases the dialog stays open
    // and the open document is left untouched.
    const std::optional<QString> backup =
        QFileInfo::exists(fileName) ? files.makeBackup(fileName) : std::optional<QString>(QString());
    if (!backup || !files.writeNewFile(fileName, made.lines, encoding, *backup))
        return;
    // Settings are stored only once the file exists. The result of openNewFile is not checked, so
    // the dialog closes even when the new file stays unopened.
    storeSettings();
    openNewFile(fileName, made.hasCaptions);
    accept();
}

// The file goes to the recent files first, so it can still be reached if the current document
// cannot be closed. Returns false in that case, true once the new file is loaded.
bool Tnew_file_form::openNewFile(const QString &fileName, bool withCaptions)
{
    FileOperations &files = form_.fileOperations();
    Document &document = form_.document();
    files.DoeMRU(fileName);
    // Closing asks to save changes, and it only acts in Browse mode.
    if (form_.dbMode() == dbmBrowse)
        files.BtnCloseFileClick();
    // Changes the user chose to save and could not: the document stays, and the new file
    // waits in the recent files.
    if (document.loaded() && document.ldbChanged())
        return false;
    // The load state is prepared before LoadCSV: there is no file name, the start row is 1 for
    // this file, and the dialog's separator and encoding are used. The first line counts as
    // captions only when captions were given.
    form_.SetdbMode(dbmSave);
    document.SetCSVFile(Document::noFileName(), false);
    files.cbUseValueateveryFile()->setChecked(false);
    files.setStartRow(1);
    form_.SetSeparator(separator_->text());
    files.setWriteEncoding(encodingOfIndex(encodings_->checkedId()));
    GridController &grid = form_.gridController();
    grid.CBUseFirstRow()->setChecked(withCaptions);
    // The handler is called directly, so the grid takes up the new setting before the load.
    grid.CBUseFirstRowClick();
    // Detection is off, so the separator typed in the dialog is kept rather than guessed from the
    // file.
    files.LoadCSV(fileName, false);
    files.finishLoadMode();
    return true;
}
