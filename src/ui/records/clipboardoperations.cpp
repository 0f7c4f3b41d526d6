/*
 * Wires the window's clipboard commands. These copy the selected rows, the whole document or
 * chosen columns to the clipboard, paste clipboard lines at or below the selected row, or open the
 * clipboard text as a new unnamed document. A viewer page mirrors the clipboard. hasText_ caches
 * whether the clipboard holds text; it is refreshed on every clipboard change and feeds the enable
 * rules of the commands that need text. Commands that change the document switch the window to the
 * clipboard mode while they work. Text edited in the viewer can replace the clipboard's text when
 * a new document is made.
 */
#include "clipboardoperations.h"

#include "clipboardtext.h"

#include "document/fileoperations.h"
#include "files/saveselectionpage.h"
#include "grid/checklistbox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"
#include "shell/uiprompter.h"
#include "shell/waitcursor.h"

#include "document/linetext.h"
#include "document/separator.h"
#include "ops/rows.h"
#include "settings/writersettings.h"

#include <QAction>
#include <QBoxLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ClipboardOperations::ClipboardOperations(TMainForm &form) : form_(form)
{
    // Read before the commands are placed, so their enable rules see the right value from the
    // start.
    hasText_ = clipboardHoldsText();
    buildClipboardPage();
    placeCommands();
    // Keeps hasText_, the actions' enabled state and the viewer in step with the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardOperations::ClpBrdViewerClipboardChanged);
    // Turning to the page shows what the clipboard holds now.
    connect(form_.PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (clipboardPageShown())
            showClipboardInViewer(true);
    });
}

void ClipboardOperations::placeCommands()
{
    EnableRules &rules = form_.enableRules();
    const auto withText = [this] { return hasText_; };
    // An action or item, its handler, and when it may be used.
    const auto give = [&](QAction *action, void (ClipboardOperations::*handler)(), EnableRule rule,
                          bool needsText) {
        // An action the window lacks, such as a findChild lookup that finds nothing, is skipped.
        if (!action)
            return;
        form_.provide(action, [this, handler] { (this->*handler)(); });
        // Only commands marked as needing text get the hasText_ test. The copy commands and the
        // viewer toggle are enabled without it.
        rules.add(action, rule, Provided::Yes, needsText ? std::function<bool()>(withText) : nullptr);
    };
    give(form_.ActNewFromClipboard, &ClipboardOperations::PastefromClipboard1Click, EnableRule::NotSorting, true);
    give(form_.ActCopyasNewFile, &ClipboardOperations::PastefromClipboard1Click, EnableRule::NotSorting, true);
    give(form_.ActClipbClear, &ClipboardOperations::ClipbClear, EnableRule::Always, true);
    give(form_.ActViewClpBrdContent, &ClipboardOperations::ActViewClpBrdContentExecute, EnableRule::Always,
         true);
    give(form_.ActCopy2LV, &ClipboardOperations::paste1Click, EnableRule::Browse, true);
    give(form_.ActCopyLV2Clpbrd, &ClipboardOperations::CopyCSVFiletoClipboard, EnableRule::Browse, false);

    const auto item = [this](const char *name) { return form_.findChild<QAction *>(QLatin1String(name)); };
    give(item("miCopySelectedRecords"), &ClipboardOperations::CopySelectedItem, EnableRule::Browse, false);
    give(item("miPasteRecordsatCursorPos"), &ClipboardOperations::paste1Click, EnableRule::Browse, true);
    give(item("miPasteRecordsBelowCursorPos"), &ClipboardOperations::pasterecordsbelowcursor1Click,
         EnableRule::Browse, true);
    give(item("miClipboardViewer"), &ClipboardOperations::ClipboardViewer1Click, EnableRule::Always, false);
    // Its check mark follows the page, whichever way the page was shown or hidden.
    if (QAction *viewer = item("miClipboardViewer"))
        connect(form_.ViewMenu, &QMenu::aboutToShow, this, [this, viewer] {
            viewer->setChecked(form_.PageControl2->isTabVisible(form_.PageControl2->indexOf(form_.tsClipboard)));
        });

    // The grid's menu.
    QMenu *menu = form_.gridController().gridMenu();
    menu->addSeparator();
    const auto gridItem = [&](const char *caption, const char *name, void (ClipboardOperations::*handler)(),
                              EnableRule rule, bool needsText) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        give(action, handler, rule, needsText);
    };
    gridItem("Copy Selected Record(s)", "CopySelectedRecords1", &ClipboardOperations::CopySelectedItem,
             EnableRule::Browse, false);
    gridItem("Paste Record(s) at Cursor Pos", "paste1", &ClipboardOperations::paste1Click, EnableRule::Browse,
             true);
    gridItem("Paste Record(s) below Cursor Pos", "pasterecordsbelowcursor2",
             &ClipboardOperations::pasterecordsbelowcursor1Click, EnableRule::Browse, true);
    gridItem("Paste from Clipboard as a new File", "PastefromClipboard1",
             &ClipboardOperations::PastefromClipboard1Click, EnableRule::NotSorting, true);

    GridController &grid = form_.gridController();
    grid.setKeyCommand(GridKey::CopyRecords, [this] { CopySelectedItem(); });
    // The grid's copy and paste keys run the same handlers as the menu items, so the same mode
    // checks apply to them.
    grid.setKeyCommand(GridKey::PasteRecords, [this] { paste1Click(); });

    // "New from Clipboard" on the tool bar, after "New ...".
    QToolBar *files = form_.FileToolBar;
    const QList<QAction *> buttons = files->actions();
    // If ActNewFile is not on the bar, indexOf gives -1 and value(0) puts the button first. If
    // ActNewFile is last, value gives null and insertAction appends the button.
    files->insertAction(buttons.value(buttons.indexOf(form_.ActNewFile) + 1), form_.ActNewFromClipboard);
    if (auto *button = qobject_cast<QToolButton *>(files->widgetForAction(form_.ActNewFromClipboard)))
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // " Column data to Clipboard": the chosen columns of every record.
    QGroupBox *columns = form_.toolPage(tpColumnEdit2)->ensureGroup(QStringLiteral(" Column data to Clipboard"));
    auto *copyColumns = new QPushButton(QStringLiteral("Copy to Clipboard"), columns);
    copyColumns->setObjectName(QStringLiteral("BtnData2Clipboard"));
    connect(copyColumns, &QPushButton::clicked, this, &ClipboardOperations::BtnData2ClipboardClick);
    groupLayout(columns)->addWidget(copyColumns);
    // The column copy is only offered while browsing.
    rules.add(copyColumns, EnableRule::Browse);
}

void ClipboardOperations::buildClipboardPage()
{
    QWidget *page = form_.tsClipboard;
    // The page must already have a QVBoxLayout, since the cast result is used directly.
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    layout->setContentsMargins(2, 2, 2, 2);
    auto *label = new QLabel(QStringLiteral("Viewer:"), page);
    label->setObjectName(QStringLiteral("ClpBrdLabel"));
    layout->addWidget(label);
    memo_ = new QPlainTextEdit(page);
    memo_->setObjectName(QStringLiteral("ClpBrdMemo"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    label->setBuddy(memo_);
    layout->addWidget(memo_, 1);
    viewerNote_ = new QLabel(page);
    viewerNote_->setObjectName(QStringLiteral("ClpBrdNote"));
    viewerNote_->setWordWrap(true);
    // The Ignored horizontal policy lets a long note wrap within the panel's width instead of
    // widening it.
    viewerNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    viewerNote_->setVisible(false);
    layout->addWidget(viewerNote_);

    // The side panel may be made narrow: the buttons give up their width rather than widen it.
    auto *buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("ClpBrdButtons"));
    buttons->setSpacing(2);
    for (QAction *action : {form_.ActClipbClear, form_.ActViewClpBrdContent, form_.ActCopy2LV,
                            form_.ActCopyasNewFile, form_.ActCopyLV2Clpbrd}) {
        auto *button = new QToolButton(page);
        button->setObjectName(QStringLiteral("Btn") + action->objectName());
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    auto *toColumn = new QPushButton(QStringLiteral("Copy to Listview Column ..."), page);
    toColumn->setObjectName(QStringLiteral("BtnCopy2ListviewCol"));
    toColumn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(toColumn, &QPushButton::clicked, this, &ClipboardOperations::BtnCopy2ListviewColClick);
    buttons->addWidget(toColumn);
    // Enabled whenever the clipboard holds text, whatever the mode, since it only turns to another
    // page.
    form_.enableRules().add(toColumn, EnableRule::Always, Provided::Yes, [this] { return hasText_; });
    layout->addLayout(buttons);
}

bool ClipboardOperations::clipboardPageShown() const
{
    QTabWidget *panel = form_.PageControl2;
    const int index = panel->indexOf(form_.tsClipboard);
    // True only when the clipboard tab is both visible and current. A hidden tab that is still
    // current does not count.
    return panel->isTabVisible(index) && panel->currentIndex() == index;
}

// ---- copying ----

void ClipboardOperations::CopySelectedItem()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    TCSVListView *view = form_.gridController().ListView();
    // The selection comes as spans of rows, and copyRows takes the document lines those spans
    // cover.
    const RowSpans rows = view->selectedSpans();
    if (rows.empty())
        return;
    WaitCursor wait;
    putTextOnClipboard(form_.prompter(), joinLines(copyRows(form_.document().lines(), rows)));
    // The copied rows end deselected.
    if (view->selectionModel())
        view->selectionModel()->clearSelection();
}

void ClipboardOperations::CopyCSVFiletoClipboard()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    QElapsedTimer clock;
    clock.start();
    {
        WaitCursor wait;
        // The clipboard mode lasts only for the copy. The inner scope ends the wait cursor before
        // the elapsed time is shown.
        form_.SetdbMode(dbmClipbrd);
        putTextOnClipboard(form_.prompter(), joinLines(form_.document().lines()));
        form_.SetdbMode(dbmBrowse);
    }
    form_.showElapsed(QStringLiteral("copied in: "), clock.elapsed());
}

void ClipboardOperations::BtnData2ClipboardClick()
{
    if (form_.dbMode() != dbmBrowse)
        return;
    // The checked columns the grid shows, in the list's order.
    TCSVListView *view = form_.gridController().ListView();
    const CheckListBox *list = form_.gridController().lists()->checkList(QStringLiteral("cbData2Clip"));
    std::vector<int> fields;
    // Checked rows are read as grid column positions. Positions past the grid's columns and
    // hidden, zero-width columns are dropped, and columnTag turns each kept position into the
    // document field it shows. Example: checked rows 0 and 3, with column 3 hidden, give only
    // column 0's tag.
    for (const int p : list->checkedRows())
        if (p < view->columnCount() && view->columnWidth(p) > 0)
            fields.push_back(view->columnTag(p));
    if (fields.empty())
        return;
    Document &document = form_.document();
    ColumnCopy copy;
    // No snapshot, no marks change and no error list, since the document is only read.
    const OperationRequest request =
        OperationRequest(QStringLiteral(" copying column data ..."), QStringLiteral("Stopped by user"))
            .withSnapshot(Snapshot::None)
            .withMarksChanged(MarksChanged::No)
            .withErrorList(ErrorListUse::None);
    // The fields are written with the last captured separator: the document's own, or the
    // one chosen for the selection saved since the grid was built.
    const std::string separator = saveSelectionPage(form_).lastCapturedSeparator();
    const OperationOutcome outcome = form_.runOperation(request, [&](WindowOperation &operation) {
        copy = copyColumns(document.lines(), fields, document.separatorUtf8(), separator,
                           writeOptionsFrom(form_.settings()), operation);
    });
    // Nothing reaches the clipboard when the operation did not finish or was stopped. A record
    // lacking one of the fields gives an error message and no copy.
    if (outcome != OperationOutcome::Finished || copy.stopped)
        return;
    if (!copy.complete) {
        form_.prompter().error(missingFieldMessage(copy));
        return;
    }
    putTextOnClipboard(form_.prompter(), joinLines(copy.lines));
}

// ---- pasting ----

void ClipboardOperations::paste1Click()
{
    pasteRecords(PastePlace::At);
}

void ClipboardOperations::pasterecordsbelowcursor1Click()
{
    pasteRecords(PastePlace::Below);
}

void ClipboardOperations::pasteRecords(PastePlace place)
{
    // Does nothing when there is no text or no document. A missing selection, or any mode other
    // than browse, gets a prompt instead.
    if (!hasText_ || form_.dbMode() == dbmInactive)
        return;
    GridController &grid = form_.gridController();
    const int selected = grid.ListView()->firstSelectedRow();
    if (selected < 0 || form_.dbMode() != dbmBrowse) {
        form_.prompter().information(QStringLiteral("Select position to paste record(s)"));
        return;
    }
    // The clipboard is read once, before the operation, so the whole insert uses one text.
    const LineStore pasted = linesOf(clipboardText());
    grid.setCurrentRecordRow(selected);
    // Example: with row 4 selected, At inserts at index 4 and Below at index 5, so the pasted
    // lines land before or after that row.
    const std::size_t at = std::size_t(selected) + (place == PastePlace::Below ? 1 : 0);
    const OperationRequest request =
        OperationRequest(QStringLiteral(" adding %1 rows ... ").arg(qulonglong(pasted.size())))
            .undoName(QStringLiteral("Paste Record(s)"));
    form_.runOperation(request, [&](WindowOperation &operation) {
        form_.SetdbMode(dbmClipbrd);
        // Progress reports only the start and the end, because the insert is a single call.
        operation.progress(0, 1);
        insertLines(form_.document().lines(), pasted, at);
        operation.progress(1, 1);
    });
}

void ClipboardOperations::PastefromClipboard1Click()
{
    const TDBmode mode = form_.dbMode();
    if (!hasText_ || (mode != dbmBrowse && mode != dbmInactive))
        return;
    // The text is taken before the current document is closed.
    LineStore lines = linesOf(newDocumentText());
    if (mode == dbmBrowse) {
        // Closing may ask whether to save the changes first.
        form_.fileOperations().BtnCloseFileClick();
        // The user wanted the changes saved and the save did not happen: the document stays.
        if (form_.dbMode() == dbmBrowse)
            return;
    }
    Document &document = form_.document();
    {
        WaitCursor wait;
        form_.SetdbMode(dbmClipbrd);
        // swap puts the new lines in place without copying them element by element. The old lines
        // end up in the local and are released with it.
        document.lines().swap(lines);
        // An empty clipboard text leaves the document not loaded.
        document.setLoaded(!document.lines().empty());
        // Only the first line is used to detect the separator, and only when automatic detection
        // is on.
        if (form_.detectSeparator() && !document.lines().empty())
            if (const std::optional<QString> found = DetectSeparator(document.lines().front()))
                form_.SetSeparator(*found);
    }
    form_.SetdbMode(dbmBrowse);
    // The first line, or an empty view when there are no lines, is passed along with the no-file
    // name.
    form_.PopulateListView(Document::noFileName(),
                           document.lines().empty() ? std::string_view() : document.lines().front());
    // Nothing of it is on disk yet.
    if (!document.lines().empty())
        document.setChanged(true);
}

QString ClipboardOperations::newDocumentText() const
{
    // The viewer holds what the clipboard holds unless the user changed it there.
    if (!viewerPart_ && memo_->document()->isModified() && !memo_->document()->isEmpty()) {
        QString text = memo_->document()->toRawText();
        // toRawText gives line breaks as U+2029. Turning them back into newlines lets the lines
        // split as they would in clipboard text.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    return clipboardText();
}

// ---- the clipboard and its viewer ----

void ClipboardOperations::ClipbClear()
{
    // The mode goes back to what it was: clearing the clipboard opens no document.
    const TDBmode mode = form_.dbMode();
    WaitCursor wait;
    form_.SetdbMode(dbmClipbrd);
    QGuiApplication::clipboard()->clear();
    // false leaves the viewer empty, matching the cleared clipboard.
    showClipboardInViewer(false);
    form_.SetdbMode(mode);
}

void ClipboardOperations::ClipboardViewer1Click()
{
    QTabWidget *panel = form_.PageControl2;
    const int index = panel->indexOf(form_.tsClipboard);
    const bool show = !panel->isTabVisible(index);
    panel->setTabVisible(index, show);
    // Hiding the page turns the panel to its first page.
    panel->setCurrentIndex(show ? index : 0);
    if (QAction *item = form_.findChild<QAction *>(QStringLiteral("miClipboardViewer")))
        item->setChecked(show);
    if (show)
        showClipboardInViewer(true);
}

void ClipboardOperations::ActViewClpBrdContentExecute()
{
    showClipboardInViewer(true);
}

void ClipboardOperations::BtnCopy2ListviewColClick()
{
    // Only turns to the column-edit tool page; the copy into a column is done from there.
    form_.PageControl1->setCurrentIndex(tpColumnEdit2);
}

void ClipboardOperations::ClpBrdViewerClipboardChanged()
{
    hasText_ = clipboardHoldsText();
    form_.UpdateActions();
    // The viewer is refilled only while its page is shown; otherwise it is emptied, and turning to
    // the page fills it again.
    showClipboardInViewer(clipboardPageShown());
}

void ClipboardOperations::showClipboardInViewer(bool show)
{
    QString text;
    if (show && hasText_)
        text = clipboardText();
    // A long text is shown up to a line break, read only, so what the viewer holds is never
    // taken for the whole text.
    viewerPart_ = text.size() > kViewerLimit;
    if (viewerPart_) {
        const qsizetype total = text.size();
        qsizetype cut = text.lastIndexOf(QLatin1Char('\n'), kViewerLimit - 1);
        text.truncate(cut > 0 ? cut + 1 : kViewerLimit);
        viewerNote_->setText(QStringLiteral("The first %1 of %2 characters; pasting takes all of them.")
                                 .arg(text.size())
                                 .arg(total));
    }
    memo_->setPlainText(text);
    // Cleared so that newDocumentText can tell the user's edits from text loaded here.
    memo_->document()->setModified(false);
    // A cut text is read only, so it cannot be edited and then taken as the whole text.
    memo_->setReadOnly(viewerPart_);
    viewerNote_->setVisible(viewerPart_);
}
