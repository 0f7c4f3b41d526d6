/*
 * Builds the " Split current File " controls, cuts the document's lines into a chosen number of
 * files and lists every file written. BtnSplitBestandClick asks for a base name through a save
 * dialog remembered under its own tag. SplitFile reads the count, the extension and the two check
 * boxes into a SplitIntoFiles, runs splitIntoFiles as a window operation that names each file in
 * the status hint, and refills the list. Each list entry carries its path under Qt::UserRole. A
 * double click or Enter opens the selected entry's path as the document.
 */
#include "splitcurrentfile.h"

#include "document/fileoperations.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"

#include "ops/splitfile.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

namespace {

// The save dialog remembers its last use under this tag (SLOPsplit, ...).
const QString kSplitDialogTag = QStringLiteral("split");

} // namespace

SplitCurrentFile::SplitCurrentFile(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("SplitCurrentFile"));
    buildGroup();
}

void SplitCurrentFile::buildGroup()
{
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSplitcurrentFile"));
    group->setTitle(QStringLiteral(" Split current File "));
    QBoxLayout *layout = groupLayout(group);

    // The controls, the list of files written under them: beside them the "Save" page would
    // not fit the width of a 1280 pixels screen once the separator group joins it.
    auto *controls = new QFormLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setVerticalSpacing(2);
    spENumberofFiles = new QSpinBox(group);
    spENumberofFiles->setObjectName(QStringLiteral("spENumberofFiles"));
    // Any number may be typed; a count the lines can't be split into is refused at the split.
    spENumberofFiles->setRange(INT_MIN, INT_MAX);
    spENumberofFiles->setValue(0);
    spENumberofFiles->setMaximumWidth(90);
    controls->addRow(QStringLiteral("Number of Files:"), spENumberofFiles);
    edFileExt = new QLineEdit(QStringLiteral(".csv"), group);
    edFileExt->setObjectName(QStringLiteral("edFileExt"));
    edFileExt->setMaximumWidth(90);
    controls->addRow(QStringLiteral("File Extenssion:"), edFileExt);
    cbWithColHeaders = new QCheckBox(QStringLiteral("Column Headers"), group);
    cbWithColHeaders->setObjectName(QStringLiteral("cbWithColHeaders"));
    cbWithColHeaders->setToolTip(
        QStringLiteral("with \"Use Start Row as Column Captions\": the caption line at the top of every file"));
    controls->addRow(QStringLiteral("Every File with:"), cbWithColHeaders);
    cbSkippedLines = new QCheckBox(QStringLiteral("the skipped Lines"), group);
    cbSkippedLines->setObjectName(QStringLiteral("cbSkippedLines"));
    cbSkippedLines->setToolTip(QStringLiteral("the lines above the start row at the top of every file"));
    controls->addRow(QString(), cbSkippedLines);
    BtnSplitBestand = new QPushButton(QStringLiteral("Split File ..."), group);
    BtnSplitBestand->setObjectName(QStringLiteral("BtnSplitBestand"));
    BtnSplitBestand->setToolTip(QStringLiteral("Split the current file into smaller files"));
    controls->addRow(QString(), BtnSplitBestand);
    layout->addLayout(controls);

    lbSplitFiles = new QListWidget(group);
    lbSplitFiles->setObjectName(QStringLiteral("lbSplitFiles"));
    lbSplitFiles->setToolTip(QStringLiteral("double click to open a file"));
    lbSplitFiles->setMinimumHeight(60);
    // Long entries scroll sideways instead of wrapping.
    lbSplitFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbSplitFiles->setWordWrap(false);
    layout->addWidget(lbSplitFiles, 1);

    connect(BtnSplitBestand, &QPushButton::clicked, this, &SplitCurrentFile::BtnSplitBestandClick);
    // The clicked item is ignored; lbSplitFilesDblClick works from the current item.
    connect(lbSplitFiles, &QListWidget::itemDoubleClicked, this, [this] { lbSplitFilesDblClick(); });
    // The filter lets Enter on the list reach eventFilter.
    lbSplitFiles->installEventFilter(this);
    form_.enableRules().add(BtnSplitBestand, EnableRule::Browse);
}

bool SplitCurrentFile::eventFilter(QObject *watched, QEvent *event)
{
    // Enter opens the selected file, as a double click does.
    if (watched == lbSplitFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lbSplitFilesDblClick();
            // Returning true consumes the key so the list does not handle it as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SplitCurrentFile::BtnSplitBestandClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    FileOperations &files = form_.fileOperations();
    FileDialogRequest request =
        files.dialogRequest(FileDialogMemory::Kind::Save, QStringLiteral("save smaller CSV files"), kSplitDialogTag);
    // The dialog's default suffix is given without the dot: ".csv" becomes "csv".
    QString suffix = form_.settings().stringValue(Key::cRunExtension);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    request.defaultSuffix = suffix;
    request.overwritePrompt = true;
    const std::optional<FileDialogResult> chosen = form_.prompter().saveFile(request);
    if (!chosen || chosen->path.isEmpty())
        return;
    // The dialog is remembered under the split tag only once a name was chosen.
    files.rememberDialog(FileDialogMemory::Kind::Save, *chosen, kSplitDialogTag);
    SplitFile(chosen->path);
}

void SplitCurrentFile::SplitFile(const QString &fileName)
{
    Document &document = form_.document();
    FileOperations &files = form_.fileOperations();
    const auto ansi = files.ansiCodePage();
    SplitIntoFiles split;
    split.files = spENumberofFiles->value();
    split.extension = edFileExt->text();
    // The caption line goes in only when both "Column Headers" and the grid's start-row caption
    // option are checked.
    split.captionLine = cbWithColHeaders->isChecked() && form_.gridController().CBUseFirstRow()->isChecked();
    split.skippedLines = cbSkippedLines->isChecked();
    SplitTarget target;
    target.chosenName = fileName;
    // An unnamed document passes an empty name.
    target.documentFile = document.hasFileName() ? document.fileName() : QString();
    target.encoding = files.writeEncoding();
    target.ansi = ansi.get();
    const LineStore noLines;
    // skipped refers to either the document's store or the empty local one; both live until this
    // method returns.
    const LineStore &skipped = document.linesSkipped() ? document.skippedLines() : noLines;

    SplitFilesResult result;
    // An empty progress text and no error list for this run.
    const OperationRequest request = OperationRequest(QString(), QStringLiteral("Stopped by User"))
                                         .withSnapshot(Snapshot::None)
                                         .withMarksChanged(MarksChanged::No)
                                         .withErrorList(ErrorListUse::None);
    form_.runOperation(request, [&](WindowOperation &operation) {
        // The callback runs for each file as it is written, so the status hint shows the current
        // one.
        result = splitIntoFiles(document.lines(), skipped, split, target, operation, [this](const QString &name) {
            form_.sbHint->setText(QStringLiteral("writing: ") + name + QStringLiteral(" ..."));
        });
    });
    // On a refusal the extension field and the list keep what they held.
    if (result.refusal) {
        form_.prompter().warning(*result.refusal);
        return;
    }
    // The extension field shows the normalized form used for the split.
    edFileExt->setText(normalizedExtension(split.extension));
    lbSplitFiles->clear();
    // entries and paths are read at the same index, so result.paths needs at least as many items
    // as result.entries.
    for (qsizetype k = 0; k < result.entries.size(); ++k) {
        auto *item = new QListWidgetItem(result.entries.at(k), lbSplitFiles);
        // The path goes with the entry as it is: a name holding "|" or a quote still opens.
        item->setData(Qt::UserRole, result.paths.at(k));
    }
    // The list is filled before the failed file is reported.
    if (!result.failedPath.isEmpty())
        form_.prompter().error(QStringLiteral("Unable to save file ") + result.failedPath +
                               QStringLiteral("\r\n") + result.failure);
}

void SplitCurrentFile::lbSplitFilesDblClick()
{
    const QListWidgetItem *item = lbSplitFiles->currentItem();
    // The current item must also be selected; a current but unselected entry opens nothing.
    if (!item || !item->isSelected())
        return;
    form_.fileOperations().openFileAsDocument(item->data(Qt::UserRole).toString());
}
