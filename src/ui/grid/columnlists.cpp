/*
 * Builds the column-selection controls described by one static table and keeps them filled with
 * the grid's captions. The constructor walks table() once and creates a check list, a
 * ColumnComboBox or a plain QListWidget for each entry. Each widget is hidden and named after its
 * entry, so list() and its typed wrappers find it by object name. Check lists that share the menu
 * go into menuLists_. Pressing one, or opening its context menu, stores its tag in menuTag_, and
 * ReverseSelectionCB applies the chosen menu command to the list with that tag. fill() must be
 * called with the captions after each grid build, so that entry k stays column k.
 */
#include "columnlists.h"

#include "checklistbox.h"
#include "columncombobox.h"
#include "sortlistbox.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>

namespace {

// The default tooltip of a check list; an entry that passes its own hint replaces it.
const QString kCheckColumns = QStringLiteral("check the columns to operate on");

// Check lists get a menu tag and, unless sharedMenu is false, join the shared Select All /
// Deselect All / Reverse menu. The braced return fills ColumnListInfo in member order, so the
// argument order here must follow the struct.
ColumnListInfo checkEntry(const char *name, const char *page, const char *group, const char *label,
                          int tag, const QString &hint = kCheckColumns, bool sharedMenu = true)
{
    return {QLatin1String(name),
            ColumnListKind::CheckList,
            QLatin1String(page),
            QLatin1String(group),
            QLatin1String(label),
            tag,
            hint,
            sharedMenu};
}

// Combo boxes take tag -1 and never join the shared menu; the hint is empty unless given, and an
// empty hint sets no tooltip.
ColumnListInfo comboEntry(const char *name, const char *page, const char *group, const char *label,
                          const QString &hint = QString())
{
    return {QLatin1String(name),
            ColumnListKind::Combo,
            QLatin1String(page),
            QLatin1String(group),
            QLatin1String(label),
            -1,
            hint,
            false};
}

// Plain lists carry a tag but no hint and no shared menu.
ColumnListInfo listEntry(const char *name, const char *page, const char *group, const char *label,
                         int tag)
{
    return {QLatin1String(name),
            ColumnListKind::List,
            QLatin1String(page),
            QLatin1String(group),
            QLatin1String(label),
            tag,
            QString(),
            false};
}

} // namespace

const std::vector<ColumnListInfo> &ColumnLists::table()
{
    // Built on the first call and shared by every ColumnLists. The tags of the check lists are
    // distinct, so a tag names exactly one list for the shared menu. The constructor picks
    // SortListBox by this entry's name, not by its kind.
    static const std::vector<ColumnListInfo> lists{
        checkEntry("cbHideCols", "Start and Item Edit", " Hide - Unhide Columns ",
                   " Select Columns to hide: ", 10),
        comboEntry("CBColEdit", "Column Edit 1", " Edit Column ",
                   "Column to Edit:", QStringLiteral("select column to edit")),
        checkEntry("cbColDelCols", "Column Edit 1", " Delete Columns ", " Select Columns: ", 1),
        comboEntry("cbSourceCol", "Column Edit 1", " Copy - Move Column ", "Source Column:"),
        comboEntry("cbTargetCol", "Column Edit 1", " Copy - Move Column ", "Target Column:"),
        checkEntry("cbSumColumn", "Column Edit 1", "Sum a Column ", "Select Columns:", 15),
        comboEntry("cbAddDataColumn", "Column Edit 2", " Add Data to Column ",
                   "Select Column:", QStringLiteral("select column to add data to")),
        checkEntry("cbData2Clip", "Column Edit 2", " Column data to Clipboard", "Select Columns:", 20),
        comboEntry("CBMoveSignCol", "Date Thousands Decimal", " Move Signs [+ -] ", "Select Column:"),
        checkEntry("cbChangeSeps", "Date Thousands Decimal", " Thousands Separators and Decimal Marks ",
                   "", 11),
        checkEntry("cbColDateFormat", "Date Thousands Decimal", " Date Format ", "Select Columns:", 0),
        comboEntry("CBCol1Join", "Join and Split", " Join Columns ", "First Column:"),
        comboEntry("CBCol2Join", "Join and Split", " Join Columns ", "Second Column:"),
        comboEntry("CBColToStart", "Join and Split", " Split CSV File ", "Column to Start at:"),
        comboEntry("CBSplitCol", "Join and Split", " Split Column @ Pos ", "Column to Split:"),
        comboEntry("CBSplitColText", "Join and Split", " Split Column @ Text ", "Column to Split:"),
        comboEntry("CBSplitColNumeric", "Join and Split", " Split @ Numeric ", "Column to Split:"),
        checkEntry("cbColAddZeros", "Leading Zeros", " Add leading Zeros ", "Select Columns:", 2),
        checkEntry("cbColDeleteZeros", "Leading Zeros", " Delete leading Zeros ", "Select Columns:", 3),
        comboEntry("CBPrefixCol", "Modify", " Add Prefix or Suffix ", "Select Column:"),
        comboEntry("CBInCharCol", "Modify", " Insert Chars ", "Select Column:"),
        checkEntry("cbColDelChars", "Modify", " Delete  first - last number of Characters ",
                   "Select Columns:", 4),
        comboEntry("CBPreSuffixCol", "Modify", " Add Prefix and Suffix ", "Select Column:"),
        checkEntry("CBColProp", "Proper", " Proper Strings Words and Sentences  ", "Select Columns", 5),
        listEntry("lbColFilter", "Filter and Dups", " Filter ", "", 6),
        checkEntry("LBKolommen", "Filter and Dups", " Remove Duplicates ", "Columns to Act on:", 7,
                   QStringLiteral("check the columns to remove duplicates")),
        checkEntry("LBColumns", "Save", " Save Selection as ... ", "Columns to Save:", 8,
                   QStringLiteral("check the columns to save")),
        checkEntry("cbColAddZeros2", "Fixed Length", " Min and Max Field Width [Current File ] ",
                   "Select one Column:", 9, kCheckColumns, false),
        checkEntry("SortListBox", "Sort", "", "Column Names:", 100,
                   QStringLiteral("Reorder Columns by drag and drop them"), false),
        listEntry("lbColumnJump", "Navigation", "", "", -1),
    };
    return lists;
}

ColumnLists::ColumnLists(QWidget *owner) : QObject(owner)
{
    menu_ = new QMenu(owner);
    menu_->setObjectName(QStringLiteral("CheckListMenu"));
    // The texts are in display order, but the values they carry are not (Deselect All carries 2,
    // Reverse 1), so commands are told apart by value, never by menu position.
    const std::pair<const char *, int> items[] = {
        {"Select All", SelectAll}, {"Deselect All", DeselectAll}, {"Reverse Selection", Reverse}};
    for (const auto &[text, action] : items) {
        QAction *a = menu_->addAction(QLatin1String(text));
        a->setData(action);
        // The init-capture copies the action into the lambda, since a structured binding cannot be
        // captured directly before C++20; each item thus calls ReverseSelectionCB with its own
        // command.
        connect(a, &QAction::triggered, this, [this, action = action] { ReverseSelectionCB(action); });
    }

    for (const ColumnListInfo &info : table()) {
        QWidget *w = nullptr;
        switch (info.kind) {
        case ColumnListKind::CheckList: {
            // SortListBox derives from CheckListBox, so both kinds take the tag and the optional
            // menu wiring below.
            CheckListBox *box = info.name == QLatin1String("SortListBox") ? new SortListBox(owner)
                                                                          : new CheckListBox(owner);
            box->setTag(info.tag);
            if (info.sharedMenu) {
                menuLists_ << box;
                // A mouse press records the list's tag, so a menu opened afterwards acts on the
                // list pressed last.
                connect(box, &CheckListBox::mouseDown, this,
                        [this](CheckListBox *l) { menuTag_ = l->tag(); });
                box->setContextMenuPolicy(Qt::CustomContextMenu);
                // For a scroll area the requested position is in viewport coordinates, hence the
                // mapping through viewport(). The tag is set before the popup so the command
                // chosen reaches this box.
                connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &pos) {
                    menuTag_ = box->tag();
                    menu_->popup(box->viewport()->mapToGlobal(pos));
                });
            }
            w = box;
            break;
        }
        case ColumnListKind::Combo:
            w = new ColumnComboBox(owner);
            break;
        case ColumnListKind::List: {
            auto *list = new QListWidget(owner);
            list->setUniformItemSizes(true);
            w = list;
            break;
        }
        }
        // list() finds widgets by this name, so names in the table must stay unique.
        w->setObjectName(info.name);
        if (!info.hint.isEmpty())
            w->setToolTip(info.hint);
        w->hide(); // until the window puts it into its group
        widgets_ << w;
    }

    checkAll_ = new QPushButton(QStringLiteral("(un)Check All"), owner);
    checkAll_->setObjectName(QStringLiteral("BtnCheckAll"));
    checkAll_->hide();
    connect(checkAll_, &QPushButton::clicked, this, &ColumnLists::BtnCheckAllClick);
}

QWidget *ColumnLists::list(const QString &name) const
{
    // A linear search over all the widgets; nullptr when no widget has that name.
    for (QWidget *w : widgets_)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

CheckListBox *ColumnLists::checkList(const QString &name) const
{
    // nullptr both for an unknown name and for a widget of another kind; the same holds for the
    // other typed lookups.
    return qobject_cast<CheckListBox *>(list(name));
}

ColumnComboBox *ColumnLists::combo(const QString &name) const
{
    return qobject_cast<ColumnComboBox *>(list(name));
}

QListWidget *ColumnLists::plainList(const QString &name) const
{
    return qobject_cast<QListWidget *>(list(name));
}

SortListBox *ColumnLists::sortListBox() const
{
    return qobject_cast<SortListBox *>(list(QStringLiteral("SortListBox")));
}

QListWidget *ColumnLists::columnJumpList() const
{
    return plainList(QStringLiteral("lbColumnJump"));
}

int ColumnLists::entryCount(const QString &name) const
{
    QWidget *w = list(name);
    // -1 marks an unknown name or a widget that is neither a combo box nor a list widget.
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->count();
    if (auto *l = qobject_cast<QListWidget *>(w))
        return l->count();
    return -1;
}

void ColumnLists::fill(const QStringList &captions)
{
    // The most specific kind is tested first: a SortListBox is also a CheckListBox, so testing
    // CheckListBox first would send it through setEntries instead of setColumns.
    for (QWidget *w : widgets_) {
        if (auto *sortList = qobject_cast<SortListBox *>(w)) {
            sortList->setColumns(captions);
        } else if (auto *box = qobject_cast<CheckListBox *>(w)) {
            box->setEntries(captions);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->clear();
            c->addItems(captions);
            // Index -1 leaves the combo box with no current item when there are no captions.
            c->setCurrentIndex(captions.isEmpty() ? -1 : 0);
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            l->clear();
            l->addItems(captions);
            // The column jump list is left with no current row; every other plain list starts on
            // its first entry.
            if (l != columnJumpList() && l->count() > 0)
                l->setCurrentRow(0);
        }
    }
}

void ColumnLists::ReverseSelectionCB(int action)
{
    // menuTag_ starts at -1, which no check list carries, so a command before any list was pressed
    // does nothing. Because tags are distinct, at most one list acts and the loop returns after
    // it.
    for (CheckListBox *box : menuLists_) {
        if (box->tag() != menuTag_)
            continue;
        // The wait cursor covers the whole command and is restored before returning.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        switch (action) {
        case SelectAll:
            box->checkAll(true);
            break;
        case DeselectAll:
            box->checkAll(false);
            break;
        case Reverse:
            box->invertChecks();
            break;
        }
        QApplication::restoreOverrideCursor();
        return;
    }
}

void ColumnLists::BtnCheckAllClick()
{
    if (CheckListBox *box = checkList(QStringLiteral("LBColumns")))
        box->invertChecks();
}

void ColumnLists::preselect(int position)
{
    // Only these four combo boxes and the delete list follow a header click. A position outside a
    // list's range leaves that list as it is: with five captions, position 5 changes nothing.
    for (const char *name : {"CBColEdit", "CBPrefixCol", "CBSplitCol", "CBSplitColText"}) {
        ColumnComboBox *c = combo(QLatin1String(name));
        if (c && position >= 0 && position < c->count())
            c->setCurrentIndex(position);
    }
    // A selection only: the check marks stay as they are.
    CheckListBox *del = checkList(QStringLiteral("cbColDelCols"));
    if (del && position >= 0 && position < del->count())
        del->setCurrentRow(position);
}
