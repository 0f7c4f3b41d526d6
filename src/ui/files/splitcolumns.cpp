/*
 * Builds the " Split CSV File " controls and cuts every line of the document at a chosen column
 * into two files. The prefix, kept in the settings by LoadProperties and SaveProperties, names
 * both files through columnSplitFileName. "Preview Filenames" only shows those names in the two
 * ellipsis labels. BtnSplitFileClick checks the mode, the start column, the document's file name
 * and the prefix, refuses names that resolve to the document itself, asks about records spanning
 * lines, then runs splitColumnsToFiles as a window operation and reports a failed file once it has
 * ended.
 */
#include "splitcolumns.h"

#include "document/fileoperations.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"
#include "widgets/ellipsislabel.h"

#include "ops/spanningrecords.h"
#include "ops/splitfile.h"
#include "settings/writersettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SplitColumns::SplitColumns(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("SplitColumns"));
    buildGroup();
}

QComboBox *SplitColumns::CBColToStart() const
{
    // The combo belongs to the grid's column lists and is looked up by name on every call.
    return form_.gridController().lists()->combo(QStringLiteral("CBColToStart"));
}

void SplitColumns::buildGroup()
{
    // The group holds "Column to Start at:" already (the column lists are placed first).
    QGroupBox *group = form_.toolGroup(QStringLiteral("gbSplitCSVFile"));
    group->setTitle(QStringLiteral(" Split CSV File "));
    QBoxLayout *layout = groupLayout(group);

    auto *names = new QFormLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setHorizontalSpacing(4);
    names->setVerticalSpacing(2);
    EditPrefix = new QLineEdit(QStringLiteral("_?_"), group);
    EditPrefix->setObjectName(QStringLiteral("EditPrefix"));
    EditPrefix->setToolTip(QStringLiteral("every ? becomes the number of the file"));
    names->addRow(QStringLiteral("Prefix:"), EditPrefix);
    EllipsisLabel1 = new EllipsisLabel(QStringLiteral("..."), group);
    EllipsisLabel1->setObjectName(QStringLiteral("EllipsisLabel1"));
    names->addRow(QStringLiteral("First File:"), EllipsisLabel1);
    EllipsisLabel2 = new EllipsisLabel(QStringLiteral("..."), group);
    EllipsisLabel2->setObjectName(QStringLiteral("EllipsisLabel2"));
    names->addRow(QStringLiteral("Second File:"), EllipsisLabel2);
    layout->addLayout(names);
    group->setMinimumWidth(260);

    auto *buttons = new QHBoxLayout;
    BtnSplitFile = new QPushButton(QStringLiteral("Split File"), group);
    BtnSplitFile->setObjectName(QStringLiteral("BtnSplitFile"));
    BtnSplitFile->setToolTip(QStringLiteral("Split the file in two files at the column to start at"));
    btnPreviewFileNames = new QPushButton(QStringLiteral("Preview Filenames"), group);
    btnPreviewFileNames->setObjectName(QStringLiteral("btnPreviewFileNames"));
    buttons->addWidget(BtnSplitFile);
    buttons->addWidget(btnPreviewFileNames);
    layout->addLayout(buttons);
    connect(BtnSplitFile, &QPushButton::clicked, this, &SplitColumns::BtnSplitFileClick);
    connect(btnPreviewFileNames, &QPushButton::clicked, this, &SplitColumns::btnPreviewFileNamesClick);
    // Both buttons follow the Browse rule, but only the split rechecks the mode when clicked.
    form_.enableRules().add(BtnSplitFile, EnableRule::Browse);
    form_.enableRules().add(btnPreviewFileNames, EnableRule::Browse);
}

void SplitColumns::LoadProperties()
{
    EditPrefix->setText(form_.settings().stringValue(Key::EditPrefix));
}

void SplitColumns::SaveProperties()
{
    form_.settings().setValue(Key::EditPrefix, EditPrefix->text());
}

void SplitColumns::showNames(const QString &first, const QString &second)
{
    EllipsisLabel1->setFullText(first);
    EllipsisLabel2->setFullText(second);
}

void SplitColumns::btnPreviewFileNamesClick()
{
    const Document &document = form_.document();
    const QString prefix = EditPrefix->text();
    // The preview needs a saved document and a placeholder in the prefix; refused, both labels
    // keep their text.
    if (!document.hasFileName() || !prefixHasPlaceholder(prefix)) {
        form_.prompter().information(columnPreviewRefusal());
        return;
    }
    showNames(columnSplitFileName(document.fileName(), prefix, 1),
              columnSplitFileName(document.fileName(), prefix, 2));
}

void SplitColumns::BtnSplitFileClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    Document &document = form_.document();
    const QString prefix = EditPrefix->text();
    ColumnSplit split;
    // The combo's index is taken as the column number; with no current item it is -1.
    split.startColumn = CBColToStart()->currentIndex();
    split.columnCount = form_.gridCountInfo().columns;
    split.separator = std::string(document.separatorUtf8());
    split.options = writeOptionsFrom(form_.settings());
    // Example: with 5 columns only 1 to 4 pass; 0, 5 and -1 are refused, as are an unsaved
    // document and a prefix with no placeholder.
    if (split.startColumn < 1 || split.startColumn >= split.columnCount || !document.hasFileName() ||
        !prefixHasPlaceholder(prefix)) {
        form_.prompter().information(columnSplitRefusal());
        return;
    }
    const QString first = columnSplitFileName(document.fileName(), prefix, 1);
    const QString second = columnSplitFileName(document.fileName(), prefix, 2);
    // A prefix that climbs folders ("?/../") could name the document itself.
    for (const QString &name : {first, second})
        if (sameFile(name, document.fileName())) {
            form_.prompter().warning(overwritesDocumentMessage(name));
            return;
        }
    // Records spanning lines are asked about only once both names have passed.
    if (!spanningRecordsAccepted(document.lines(), form_.prompter()))
        return;

    FileOperations &files = form_.fileOperations();
    // target.ansi takes the raw pointer below, so this holder must stay in scope until
    // runOperation returns.
    const auto ansi = files.ansiCodePage();
    ColumnFiles target;
    target.first = first;
    target.second = second;
    // Through the document writer's rules: the write encoding, the lines above the start row
    // in front. Files of these names are replaced.
    target.front = document.linesSkipped() ? &document.skippedLines() : nullptr;
    target.encoding = files.writeEncoding();
    target.ansi = ansi.get();
    ColumnFilesOutcome outcome;
    const OperationRequest request =
        OperationRequest(QStringLiteral(" splitting ... "), QStringLiteral("Stopped by User"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No);
    form_.runOperation(request, [&](WindowOperation &operation) {
        outcome = splitColumnsToFiles(document.lines(), split, target, operation);
        // The names are shown whenever the run was not stopped, even if a file failed.
        if (!outcome.stopped)
            showNames(first, second);
    });
    // A failure is reported only after the operation has ended.
    if (!outcome.failedPath.isEmpty())
        form_.prompter().error(QStringLiteral("Unable to save file ") + outcome.failedPath +
                               QStringLiteral("\r\n") + outcome.failure);
}
