#include "celledit.h"

#include "celleditorform.h"
#include "csvlistmodel.h"
#include "csvlistview.h"
#include "gridcontroller.h"

#include "common/linebreaks.h"
#include "document/document.h"
#include "ops/celledit.h"
#include "settings/writersettings.h"
#include "shell/mainform.h"
#include "shell/toolpages.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>

namespace {

// The box's background while it does not have the focus: a light grey.
const QColor kUnfocusedBackground(225, 226, 234);

} // namespace

CellEditing::CellEditing(TMainForm &form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("CellEditing"));
    buildStrip();
    buildItems();

    GridController &grid = form_.gridController();
    TCSVListView *view = grid.ListView();
    connect(view, &TCSVListView::OnLeftClickCell, this, &CellEditing::ListViewLeftClickCell);
    connect(view, &TCSVListView::OnRightClickCell, this, &CellEditing::ListViewRightClickCell);
    // A rebuilt grid (another file, Undo, a column operation) shows other lines: the cell
    // clicked before is gone.
    connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] { dropCurrentCell(); });
    grid.setCellEditSuspension([this] { suspendForGrid(); }, [this] { EnableCellEdit(); });
    connect(&grid, &GridController::fontChosen, this, [this](const QFont &font) {
        SetCellEditFont(font);
        form_.settings().setValue(Key::fontCE, font.family());
    });
    connect(&form_, &TMainForm::modeChanged, this, &CellEditing::modeChanged);
    connect(&form_, &TMainForm::settingsLoaded, this, &CellEditing::loadSettings);
    connect(&form_, &TMainForm::settingsSaving, this, &CellEditing::saveSettings);
}

void CellEditing::buildStrip()
{
    QWidget *strip = form_.CellTextBar;
    auto *layout = qobject_cast<QHBoxLayout *>(strip->layout());
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(QStringLiteral("Cell Text:"), strip);
    edit_ = new QLineEdit(strip);
    edit_->setObjectName(QStringLiteral("EditCell"));
    edit_->setToolTip(QStringLiteral("Press Enter when ready"));
    label->setBuddy(edit_);
    editorButton_ = new QPushButton(QStringLiteral("..."), strip);
    editorButton_->setObjectName(QStringLiteral("BtnCellEdit"));
    editorButton_->setToolTip(QStringLiteral("Open cell editor"));
    editorButton_->setFixedWidth(30);
    direct_ = new QCheckBox(QStringLiteral("Enable Direct Editing"), strip);
    direct_->setObjectName(QStringLiteral("cbDirectEditing"));
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(editorButton_);
    layout->addWidget(direct_);

    connect(edit_, &QLineEdit::returnPressed, this, &CellEditing::EditCellReturn);
    // Only what the user types or pastes: a text set by a click writes nothing.
    connect(edit_, &QLineEdit::textEdited, this, &CellEditing::EditCellChange);
    connect(editorButton_, &QPushButton::clicked, this, &CellEditing::BtnCellEditClick);
    // Focused: the system's window colour and black; otherwise a light grey and grey.
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: gray; }"
                                        "QLineEdit:focus { background-color: palette(base); color: black; }")
                             .arg(kUnfocusedBackground.name()));

    EnableRules &rules = form_.enableRules();
    rules.add(edit_, EnableRule::Always, Provided::Yes, [this] { return on_ && hasCurrentCell(); });
    rules.add(editorButton_, EnableRule::Browse, Provided::Yes, [this] { return hasCurrentCell(); });
}

void CellEditing::buildItems()
{
    toolItem_ = new QAction(QStringLiteral("Cell Edit"), &form_);
    toolItem_->setObjectName(QStringLiteral("tbCellEdit7"));
    toolItem_->setToolTip(QStringLiteral("Enable or Disable Cell Edit"));
    toolItem_->setStatusTip(toolItem_->toolTip());
    toolItem_->setCheckable(true);
    form_.ToolsToolBar->addAction(toolItem_);
    form_.provide(toolItem_, [this] { tbCellEdit7Click(); });

    menuItem_ = form_.findChild<QAction *>(captionObjectName(QStringLiteral("mi"), QStringLiteral("Cell Edit")));
    if (menuItem_) {
        menuItem_->setToolTip(QStringLiteral("Enable or Disable cell Edit"));
        menuItem_->setStatusTip(menuItem_->toolTip());
        form_.provide(menuItem_, [this] { tbCellEdit7Click(); });
    }

    QMenu *menu = form_.gridController().gridMenu();
    menu->addSeparator();
    gridItem_ = menu->addAction(QStringLiteral("Cell Edit"));
    gridItem_->setObjectName(QStringLiteral("CellEdit1"));
    gridItem_->setCheckable(true);
    form_.provide(gridItem_, [this] { tbCellEdit7Click(); });
    gridEditorItem_ = menu->addAction(QStringLiteral("Edit Field in Cell Editor ..."));
    gridEditorItem_->setObjectName(QStringLiteral("EditFieldinCellEditor1"));
    form_.provide(gridEditorItem_, [this] { BtnCellEditClick(); });
    form_.enableRules().add(gridEditorItem_, EnableRule::Browse, Provided::Yes,
                            [this] { return on_ && hasCurrentCell(); });
}

void CellEditing::loadSettings()
{
    const AppSettings &settings = form_.settings();
    direct_->setChecked(settings.boolValue(Key::cbDirectEditing));
    SetCellEditFont(QFont(settings.stringValue(Key::fontCE)));
    SetCellEdit(settings.boolValue(Key::lCellEdit));
}

void CellEditing::saveSettings()
{
    AppSettings &settings = form_.settings();
    settings.setValue(Key::lCellEdit, suspended_ ? rememberedOn_ : on_);
    settings.setValue(Key::cbDirectEditing, direct_->isChecked());
}

// ---- the switch ----

void CellEditing::tbCellEdit7Click()
{
    if (form_.starting())
        return;
    // The user's choice replaces the one a suspension would bring back.
    suspended_ = false;
    // A cell clicked while the switch was off is not shown: the box starts empty and
    // unusable until the next click, so Enter can't blank a cell nobody looked at.
    dropCurrentCell();
    SetCellEdit(!on_);
}

void CellEditing::SetCellEdit(bool on)
{
    on_ = on;
    for (QAction *item : {toolItem_, menuItem_, gridItem_}) {
        if (!item)
            continue;
        const QSignalBlocker quiet(item);
        item->setChecked(on);
    }
    edit_->setEnabled(on && hasCurrentCell());
    form_.CellTextBar->setVisible(on);
    if (!on)
        setBoxText(QString());
}

// ---- the current cell ----

void CellEditing::ListViewLeftClickCell(int row, int field)
{
    cellClicked(row, field);
}

void CellEditing::ListViewRightClickCell(int row, int field)
{
    cellClicked(row, field);
}

void CellEditing::cellClicked(int row, int field)
{
    // A click ends the level of direct editing's writes.
    levelOpen_ = false;
    try {
        row_ = row;
        column_ = row >= 0 ? field : -1;
        clickedText_ = row >= 0 ? form_.gridController().ListView()->GetTextAtColRow(field, row) : QString();
        setBoxText(on_ && hasCurrentCell() ? clickedText_ : QString());
        // At once, not at the next idle moment: the click may be followed by typing.
        edit_->setEnabled(on_ && hasCurrentCell());
        editorButton_->setEnabled(form_.dbMode() == dbmBrowse && hasCurrentCell());
        if (on_ && row >= 0 && direct_->isChecked() && form_.settings().boolValue(Key::lSetFocus)) {
            edit_->setFocus(Qt::OtherFocusReason);
            edit_->deselect();
        }
    } catch (const std::exception &) {
        // A click that can't be shown leaves no current cell.
        dropCurrentCell();
    }
}

void CellEditing::dropCurrentCell()
{
    row_ = -1;
    column_ = -1;
    clickedText_.clear();
    levelOpen_ = false;
    setBoxText(QString());
    edit_->setEnabled(false);
}

void CellEditing::setBoxText(const QString &text)
{
    // textEdited is not raised by this: the text shown is no edit.
    edit_->setText(text);
    edit_->setCursorPosition(int(text.size()));
}

// ---- writing ----

void CellEditing::EditCellReturn()
{
    write(direct_->isChecked());
    // Enter ends the level of direct editing's writes.
    levelOpen_ = false;
}

void CellEditing::EditCellChange()
{
    if (direct_->isChecked())
        write(true);
}

void CellEditing::write(bool sameLevel)
{
    if (!on_ || !hasCurrentCell() || form_.dbMode() != dbmBrowse)
        return;
    Document &document = form_.document();
    const bool join = sameLevel && levelOpen_ && document.lines().version() == levelVersion_;
    bool changed = false;
    try {
        changed = writeCell(document, std::size_t(row_), column_, edit_->text().toStdString(),
                            writeOptionsFrom(form_.settings()), join ? CellUndo::SameLevel : CellUndo::NewLevel);
    } catch (const std::exception &) {
        // The line stays as it was.
        return;
    }
    if (!changed)
        return;
    if (sameLevel) {
        levelOpen_ = true;
        levelVersion_ = document.lines().version();
    }
    GridController &grid = form_.gridController();
    grid.model()->refreshRows();
    // The first line may give the captions.
    if (row_ == 0 && grid.CBUseFirstRow()->isChecked())
        grid.CBUseFirstRowClick();
}

void CellEditing::BtnCellEditClick()
{
    if (form_.dbMode() != dbmBrowse || !hasCurrentCell())
        return;
    // The level of direct editing's writes ends here; the window's text is one edit.
    levelOpen_ = false;
    TCellEditorForm window(edit_->text(), row_, column_, form_.gridController().ListView()->font(),
                           form_.settingsLocation().iniFileName(), &form_);
    if (window.exec() != QDialog::Accepted || !hasCurrentCell())
        return;
    // The box shows what the line will hold: a record has no line break.
    setBoxText(QString::fromStdString(withoutLineBreaks(window.text().toStdString())));
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->deselect();
    if (direct_->isChecked())
        write(true);
}

// ---- suspension ----

void CellEditing::DisableCellEdit()
{
    if (form_.starting())
        return;
    levelOpen_ = false;
    // Suspended with the switch off already (an operation under way): what is remembered
    // stays. Otherwise (browsing, or the switch back after a key in the grid) it is taken now.
    if (!suspended_ || on_) {
        rememberedOn_ = on_;
        rememberedDirect_ = direct_->isChecked();
        SetCellEdit(false);
        suspended_ = true;
    }
    dropCurrentCell();
    {
        const QSignalBlocker quiet(direct_);
        direct_->setChecked(rememberedDirect_);
    }
}

void CellEditing::EnableCellEdit()
{
    if (form_.starting() || !suspended_)
        return;
    suspended_ = false;
    SetCellEdit(rememberedOn_);
}

void CellEditing::suspendForGrid()
{
    // A key or a drop in the grid drops the current cell; the switch comes back at once and
    // the mark stays for the resume that follows.
    const bool switchedOff = suspended_ && !on_;
    DisableCellEdit();
    if (!switchedOff && suspended_)
        SetCellEdit(rememberedOn_);
}

void CellEditing::modeChanged(TDBmode mode)
{
    if (mode == dbmBrowse)
        EnableCellEdit();
    else
        DisableCellEdit();
}

// ---- looks ----

void CellEditing::SetCellEditFont(const QFont &font)
{
    // The colours come from the style sheet (black on white focused, grey on light grey
    // not); a font of the sheet would override this one, so it names none.
    edit_->setFont(font);
}
