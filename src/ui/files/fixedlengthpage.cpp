/*
 * Fills the fixed-length page's three groups and the two File menu actions, and writes the
 * document as a fixed-length text file in two ways. The measured save, savefileasfixed, reuses the
 * field ends of a fixed-length import when there is one, or else measures every column in a first
 * pass, and keeps the last field as it is. The manager save takes the widths typed in the
 * FixedLengthManager and pads the last field. Both go through writeFixedFile. The manager's rows
 * follow the grid's columns: after a grid build they are marked out of date and rebuilt when this
 * page is shown.
 */
#include "fixedlengthpage.h"

#include "derivedfile.h"
#include "fixedlengthmanager.h"
#include "importoperations.h"

#include "document/fileoperations.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcolors.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "common/operationcontext.h"
#include "common/textutil.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The dialogs remember their last use under these tags (SLOPfix, SLOPfixl, ...).
const QString kMeasuredDialogTag = QStringLiteral("fix");
// The two tags keep the measured save's dialog and the output-file dialog apart, so each remembers
// its own folder and filter.
const QString kManagerDialogTag = QStringLiteral("fixl");

// Each spin box reaches up to kMaxFixedWidth; the caller chooses the minimum, which is
// kMinFixedWidth for widths and 0 for the space between columns.
QSpinBox *widthBox(QWidget *parent, const char *name, int minimum)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, kMaxFixedWidth);
    box->setMaximumWidth(90);
    return box;
}

} // namespace

FixedLengthPage &fixedLengthPage(TMainForm &form)
{
    // The result is dereferenced without a check, so this is only for use once the page exists;
    // the constructor makes it a direct child of the window through QObject(&form).
    return *form.findChild<FixedLengthPage *>(QString(), Qt::FindDirectChildrenOnly);
}

// The order matters: the values and output groups must exist before stackSmallGroups looks them up
// by title, and the manager must exist before any grid signal can reach gridBuilt.
FixedLengthPage::FixedLengthPage(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("FixedLengthPage"));
    buildManagerGroup();
    buildValuesGroup();
    buildOutputGroup();
    stackSmallGroups();
    placeCommands();
    // The settings are read into the spin boxes and file field when the window loads them, and
    // written back when it saves.
    connect(&form_, &TMainForm::settingsLoaded, this, &FixedLengthPage::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &FixedLengthPage::saveSettings);
    // A file about to be loaded (or the document closed): the next grid is another file's.
    connect(&form_.fileOperations(), &FileOperations::storeColumnWidths, this, [this] { loadAnnounced_ = true; });
    // Every build of the grid resets its model, twice (emptied, then filled): the columns
    // are compared once the build is over.
    connect(form_.gridController().model(), &QAbstractItemModel::modelReset, this, [this] {
        // This check folds the two resets of one build into a single deferred check. The first
        // reset sets checkPending_ and queues gridBuilt with a zero delay. The second sees the
        // flag and returns. gridBuilt clears the flag once it runs after the build.
        if (checkPending_)
            return;
        checkPending_ = true;
        QTimer::singleShot(0, this, &FixedLengthPage::gridBuilt);
    });
    connect(form_.PageControl1, &QTabWidget::currentChanged, this, &FixedLengthPage::pageShown);
}

void FixedLengthPage::buildManagerGroup()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSaveasFixedFile"));
    group->setTitle(QStringLiteral(" Fixed Field Length Manager "));
    QBoxLayout *layout = groupLayout(group);
    manager_ = new FixedLengthManager(group);
    layout->addWidget(manager_, 1);
    auto *buttons = new QHBoxLayout;
    BtnUpdateFixPanel = named(new QPushButton(QStringLiteral("Update Fixed Panel"), group), "BtnUpdateFixPanel");
    // Pressing the button rebuilds every row, so any widths typed in before are lost.
    BtnUpdateFixPanel->setToolTip(QStringLiteral("a row for every column of the grid, every width back to %1")
                                      .arg(kDefaultFixedWidth));
    BtnReverseFFManager = named(new QPushButton(QStringLiteral("Reverse Selection"), group), "BtnReverseFFManager");
    buttons->addWidget(BtnUpdateFixPanel);
    buttons->addWidget(BtnReverseFFManager);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(BtnUpdateFixPanel, &QPushButton::clicked, this, &FixedLengthPage::UpdateFixPanel);
    connect(BtnReverseFFManager, &QPushButton::clicked, this, &FixedLengthPage::BtnReverseFFManagerClick);
    // Only the rebuild button follows the Browse rule; Reverse Selection only toggles check boxes
    // and stays enabled.
    form_.enableRules().add(BtnUpdateFixPanel, EnableRule::Browse);
}

void FixedLengthPage::buildValuesGroup()
{
    // The group is found or made by its title, and stackSmallGroups looks it up by the same
    // string, so the two must match.
    QGroupBox *group = form_.toolPage(tpFixedLength)->ensureGroup(QStringLiteral(" Values and Settings for FLManager "));
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    udFieldWidth = widthBox(group, "udFieldWidth", kMinFixedWidth);
    BtnAdd2AllFields = named(new QPushButton(QStringLiteral("Add Value"), group), "BtnAdd2AllFields");
    BtnAdd2AllFields->setToolTip(QStringLiteral("put the value into every row of the manager"));
    auto *all = new QHBoxLayout;
    all->addWidget(udFieldWidth);
    all->addWidget(BtnAdd2AllFields);
    form->addRow(QStringLiteral("Value for all Fields:"), all);
    UDFieldWidth2 = widthBox(group, "UDFieldWidth2", kMinFixedWidth);
    BtnAdd2AllCheckedFields = named(new QPushButton(QStringLiteral("Add Value"), group), "BtnAdd2AllCheckedFields");
    BtnAdd2AllCheckedFields->setToolTip(QStringLiteral("put the value into every checked row of the manager"));
    auto *checked = new QHBoxLayout;
    checked->addWidget(UDFieldWidth2);
    checked->addWidget(BtnAdd2AllCheckedFields);
    form->addRow(QStringLiteral("Value for checked Fields:"), checked);
    // A space of 0 is allowed, since the value is added to a measured width rather than used as a
    // width itself.
    PEditSpaceColumns = widthBox(group, "PEditSpaceColumns", 0);
    PEditSpaceColumns->setToolTip(QStringLiteral("added to a measured field width"));
    form->addRow(QStringLiteral("min Value between Columns:"), PEditSpaceColumns);
    groupLayout(group)->addLayout(form);
    groupLayout(group)->addStretch(1);
    connect(BtnAdd2AllFields, &QPushButton::clicked, this, &FixedLengthPage::BtnAdd2AllFieldsClick);
    connect(BtnAdd2AllCheckedFields, &QPushButton::clicked, this, &FixedLengthPage::BtnAdd2AllCheckedFieldsClick);
}

// The two small groups share one column, so the page fits the width of a 1280-pixel screen.
void FixedLengthPage::stackSmallGroups()
{
    ToolPage *page = form_.toolPage(tpFixedLength);
    QGroupBox *values = page->group(QStringLiteral(" Values and Settings for FLManager "));
    QGroupBox *output = page->group(QStringLiteral(" Output File "));
    QHBoxLayout *row = page->groupRow();
    // The index is taken before the groups are removed, so the new column goes where the values
    // group stood; if either group, the row or the index is missing, the page is left as built.
    const int at = values && output && row ? row->indexOf(values) : -1;
    if (at < 0)
        return;
    row->removeWidget(values);
    row->removeWidget(output);
    auto *column = new QVBoxLayout;
    column->addWidget(values);
    column->addWidget(output);
    column->addStretch(1);
    row->insertLayout(at, column);
}

void FixedLengthPage::buildOutputGroup()
{
    QGroupBox *group = form_.toolPage(tpFixedLength)->ensureGroup(QStringLiteral(" Output File "));
    group->setMinimumWidth(300);
    EditFixedFilename = named(new QLineEdit(group), "EditFixedFilename");
    EditFixedFilename->setToolTip(QStringLiteral("the file the manager's widths are saved to"));
    BtnSaveFixedFile = named(new QToolButton(group), "BtnSaveFixedFile");
    BtnSaveFixedFile->setText(QStringLiteral("..."));
    BtnSaveFixedFile->setToolTip(QStringLiteral("choose the output file"));
    auto *file = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Output File:"), group);
    label->setBuddy(EditFixedFilename);
    file->addWidget(EditFixedFilename, 1);
    file->addWidget(BtnSaveFixedFile);
    BtnSaveFileFixedkength = named(new QPushButton(QStringLiteral("Save File with Fixed Length Fields"), group),
                                   "BtnSaveFileFixedkength");
    groupLayout(group)->addWidget(label);
    groupLayout(group)->addLayout(file);
    groupLayout(group)->addWidget(BtnSaveFileFixedkength);
    groupLayout(group)->addStretch(1);
    connect(BtnSaveFixedFile, &QToolButton::clicked, this, &FixedLengthPage::BtnSaveFixedFileClick);
    connect(BtnSaveFileFixedkength, &QPushButton::clicked, this, &FixedLengthPage::BtnSaveFileFixedkengthClick);
    form_.enableRules().add(BtnSaveFileFixedkength, EnableRule::Browse);
}

void FixedLengthPage::placeCommands()
{
    // Both file menu entries come with the window; the tool pages' menu gets the plain one.
    SaveFixed1 = form_.findChild<QAction *>(QStringLiteral("miSavewithFixedLength"));
    SaveFixedCurrent1 = form_.findChild<QAction *>(QStringLiteral("miSavewithFixedLengthcurrentFilevalues"));
    // Both actions run the same save; Files1Click shows only one of them, chosen by whether the
    // document came from a fixed-length import.
    form_.provide(SaveFixed1, [this] { savefileasfixed(); });
    form_.provide(SaveFixedCurrent1, [this] { savefileasfixed(); });
    toolPagesMenu(form_.PageControl1)->addAction(SaveFixed1);
    // Which of the two File menu entries is visible is decided again each time the File menu is
    // about to show.
    connect(form_.FileMenu, &QMenu::aboutToShow, this, &FixedLengthPage::Files1Click);
}

void FixedLengthPage::loadSettings()
{
    const AppSettings &s = form_.settings();
    udFieldWidth->setValue(s.intValue(Key::fixedf_FieldWidth));
    UDFieldWidth2->setValue(s.intValue(Key::fixedf_FieldWidth2));
    PEditSpaceColumns->setValue(s.intValue(Key::PegtopIntEdit3));
    EditFixedFilename->setText(s.stringValue(Key::fixedf_file));
}

void FixedLengthPage::saveSettings()
{
    AppSettings &s = form_.settings();
    s.setValue(Key::fixedf_FieldWidth, udFieldWidth->value());
    s.setValue(Key::fixedf_FieldWidth2, UDFieldWidth2->value());
    s.setValue(Key::PegtopIntEdit3, PEditSpaceColumns->value());
    s.setValue(Key::fixedf_file, EditFixedFilename->text());
}

int FixedLengthPage::columnSpace() const
{
    return PEditSpaceColumns->value();
}

// ---- the manager ----

QStringList FixedLengthPage::gridCaptions() const
{
    // Row n stands for field n, wherever a header drag put its column.
    const TCSVListView *view = form_.gridController().ListView();
    QStringList captions;
    // Each caption is looked up through columnPosition, so row n gets field n's caption even after
    // columns were dragged.
    for (int field = 0; field < view->columnCount(); ++field)
        captions << view->columnCaption(view->columnPosition(field));
    return captions;
}

void FixedLengthPage::gridBuilt()
{
    checkPending_ = false;
    // A load announcement marks the rows out of date even when the captions are unchanged; without
    // one, only a difference in captions does.
    if (loadAnnounced_ || gridCaptions() != manager_->captions())
        outOfDate_ = true;
    // The flag is cleared on every build, so only the first build after a load counts as a new
    // file.
    loadAnnounced_ = false;
    // If the fixed-length page is already showing, the rows are rebuilt at once instead of waiting
    // for a page switch.
    pageShown(form_.PageControl1->currentIndex());
}

void FixedLengthPage::pageShown(int index)
{
    // The rows are rebuilt only when this page is current, they are out of date and a document is
    // loaded; otherwise they stay marked until one of the later calls finds all three.
    if (index == tpFixedLength && outOfDate_ && form_.document().loaded())
        UpdateFixPanel();
}

void FixedLengthPage::UpdateFixPanel()
{
    const GridSettings grid = form_.gridController().settings();
    const QPalette palette = manager_->palette();
    // Each grid colour is turned into a paint colour with the manager's Base colour as the
    // fallback, so the rows match the grid's alternating colours.
    manager_->MaakFixInvoer(gridCaptions(), paintColor(grid.oddColor, palette, palette.color(QPalette::Base)),
                            paintColor(grid.evenColor, palette, palette.color(QPalette::Base)));
    // A press of the button also clears the mark, so a rebuild already made is not repeated when
    // the page is shown.
    outOfDate_ = false;
}

void FixedLengthPage::BtnAdd2AllFieldsClick()
{
    manager_->setAllWidths(udFieldWidth->value());
}

void FixedLengthPage::BtnAdd2AllCheckedFieldsClick()
{
    manager_->setCheckedWidths(UDFieldWidth2->value());
}

void FixedLengthPage::BtnReverseFFManagerClick()
{
    manager_->reverseChecks();
}

void FixedLengthPage::Files1Click()
{
    // A fixed-length import shows the "current file values" entry instead of the plain one.
    const bool imported = form_.document().fixedImport();
    SaveFixed1->setVisible(!imported);
    SaveFixedCurrent1->setVisible(imported);
}

// ---- saving ----

std::optional<FixedLayout> FixedLengthPage::importedLayout(int columns) const
{
    // Only a document imported with fixed lengths has field ends to reuse; every other document is
    // measured.
    if (!form_.document().fixedImport())
        return std::nullopt;
    // The import's field ends are turned into a layout for the given number of columns.
    return layoutFromFieldEnds(form_.importOperations().fixedFieldEnds(), columns);
}

void FixedLengthPage::writeFixedFile(const QString &fileName, const QString &backup, const QString &status,
                                     const std::function<std::optional<FixedLayout>(OperationContext &)> &layout)
{
    Document &document = form_.document();
    OutputWrite write;
    // No undo snapshot is taken and the marks are left alone, since writing another file leaves
    // the document as it was.
    const OperationOutcome outcome = form_.runOperation(
        OperationRequest(status, QStringLiteral("Stopped by user"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No),
        [&](WindowOperation &operation) {
            write = writeDerivedFile(form_, fileName, backup, [&](const LineSink &sink) {
                // The layout is worked out inside produce, so the measuring pass runs within the
                // same operation and can be stopped like the write.
                const std::optional<FixedLayout> widths = layout(operation);
                if (!widths)
                    return false;
                const FixedOutcome fixed =
                    writeFixedLines(document.lines(), document.separatorUtf8(), *widths, operation, sink);
                // A stop and a failed sink both count as an incomplete feed.
                return !fixed.stopped && !fixed.sinkFailed;
            });
        });
    // A stop or a failure has been told already; the target is as it was.
    if (outcome == OperationOutcome::Finished && !write.written)
        tellDerivedFileFailed(form_, fileName, write);
}

void FixedLengthPage::savefileasfixed()
{
    // Outside browse mode the menu command does nothing.
    if (form_.dbMode() != dbmBrowse)
        return;
    FileOperations &files = form_.fileOperations();
    FileDialogRequest request =
        files.dialogRequest(FileDialogMemory::Kind::Save, QStringLiteral("save CSV file as fixed ..."), kMeasuredDialogTag);
    // A name typed without an extension gets ".txt".
    request.defaultSuffix = QStringLiteral("txt");
    request.overwritePrompt = true;
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(request);
    // A cancelled dialog or an empty name stops here, before anything is remembered.
    if (!chosen || chosen->path.isEmpty())
        return;
    // The target is checked before the dialog and the recent list record it, so a refused target
    // leaves no trace there.
    const std::optional<QString> backup = planDerivedFile(form_, chosen->path);
    if (!backup)
        return;
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen, kMeasuredDialogTag);
    files.DoeMRU(chosen->path);
    SaveFixedLength(chosen->path, *backup);
}

void FixedLengthPage::SaveFixedLength(const QString &fileName, const QString &backup)
{
    const Document &document = form_.document();
    // The column count comes from the grid, so a layout is built for every column the grid shows.
    const int columns = form_.gridCountInfo().columns;
    const std::optional<FixedLayout> imported = importedLayout(columns);
    // All columns are measured in one pass, then the lines are written in a second.
    const QString finalPass = QStringLiteral(" final pass ..");
    // With an import layout there is a single pass, so the status starts at the final pass.
    // Otherwise it shows pass 1 while measuring and switches once the widths are known.
    writeFixedFile(fileName, backup, imported ? finalPass : QStringLiteral("pass 1 .."),
                   [&](OperationContext &operation) -> std::optional<FixedLayout> {
                       if (imported)
                           return imported;
                       FixedMeasure measure =
                           measureFixedWidths(document.lines(), document.separatorUtf8(), columns, operation);
                       // A stop during measuring returns nullopt, which makes produce return
                       // false, so nothing is written.
                       if (measure.stopped)
                           return std::nullopt;
                       form_.SetStatusbar(1, finalPass);
                       // The measured save keeps the last field as it is, while the manager save
                       // pads it.
                       return FixedLayout{std::move(measure.widths), LastField::AsIs};
                   });
}

void FixedLengthPage::BtnSaveFixedFileClick()
{
    FileOperations &files = form_.fileOperations();
    FileDialogRequest request = files.dialogRequest(
        FileDialogMemory::Kind::Save, QStringLiteral("save file as Fixed Field Length file"), kManagerDialogTag);
    request.overwritePrompt = true;
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(request);
    if (!chosen || chosen->path.isEmpty())
        return;
    // This only sets the output name; the file is written later by the save button.
    EditFixedFilename->setText(chosen->path);
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen, kManagerDialogTag);
}

void FixedLengthPage::BtnSaveFileFixedkengthClick()
{
    const QString path = EditFixedFilename->text();
    // An empty name, an empty manager or any mode but browse ends the click with no message.
    if (path.isEmpty() || manager_->rowCount() == 0 || form_.dbMode() != dbmBrowse)
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        const DialogButton answer = form_.prompter().message(
            MessageKind::Confirmation, QStringLiteral("Create Folder?"),
            QStringLiteral("Folder:") + withSlash(folder) + QStringLiteral("\r") + QStringLiteral("does not exist, create it"),
            DialogButton::Yes | DialogButton::No);
        if (answer != DialogButton::Yes)
            return;
        // QDir::mkdir makes only the last folder level, so a target whose parent folder is also
        // missing gets this error.
        if (!QDir().mkdir(folder)) {
            form_.prompter().error(QStringLiteral("Cannot create folder: ") + folder + QStringLiteral(" "));
            return;
        }
    }
    // A nullopt means the user has already been told why the file can't be written.
    if (const std::optional<QString> backup = planDerivedFile(form_, path))
        SaveAsFixedFile(path, *backup);
}

void FixedLengthPage::SaveAsFixedFile(const QString &fileName, const QString &backup)
{
    const int columns = form_.gridCountInfo().columns;
    // A width for every column, never one read past the manager's rows.
    if (manager_->rowCount() != columns) {
        form_.prompter().information(widthCountMessage(std::size_t(manager_->rowCount()), columns) +
                                     QStringLiteral(": press \"Update Fixed Panel\""));
        return;
    }
    // The widths are copied from the manager once, before the write, and the last field is padded
    // to its width.
    const FixedLayout layout{manager_->widths(), LastField::Padded};
    writeFixedFile(fileName, backup, QStringLiteral("saving file ..."),
                   [&](OperationContext &) -> std::optional<FixedLayout> { return layout; });
}
