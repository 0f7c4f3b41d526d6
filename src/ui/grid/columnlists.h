#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

class CheckListBox;
class ColumnComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class SortListBox;

enum class ColumnListKind
{
    CheckList,
    Combo,
    List
};

// One column-selection list: its control name, kind, where it sits, its tag for the
// check-list menu (-1 for none) and its hint.
struct ColumnListInfo
{
    QString name;
    ColumnListKind kind;
    QString page;
    QString group;
    QString label;
    int tag;
    QString hint;
    bool sharedMenu; // uses the "Select All / Deselect All / Reverse Selection" menu
};

// The thirty lists on the tool pages (and the side panel) from which operations pick
// their columns. Entry k of every list is grid column k. The lists are made here and
// placed into their groups by the window; they are refilled at every grid build.
class ColumnLists : public QObject
{
    Q_OBJECT

public:
    // Actions of the check-list menu, as its items carry them.
    enum MenuAction
    {
        SelectAll = 0,
        Reverse = 1,
        DeselectAll = 2
    };

    // Creates every list as a child of owner.
    explicit ColumnLists(QWidget *owner);

    static const std::vector<ColumnListInfo> &table();

    QWidget *list(const QString &name) const;
    CheckListBox *checkList(const QString &name) const;
    ColumnComboBox *combo(const QString &name) const;
    QListWidget *plainList(const QString &name) const;
    SortListBox *sortListBox() const;
    QListWidget *columnJumpList() const;
    // The number of entries a list holds.
    int entryCount(const QString &name) const;

    // "(un)Check All", next to the columns to save.
    QPushButton *checkAllButton() const { return checkAll_; }
    QMenu *checkListMenu() const { return menu_; }
    // The tag of the check list the menu is about (the last one pressed).
    int menuTag() const { return menuTag_; }

    // Empties every list and gives each one entry per caption; every list but the
    // column jump list selects its first entry. No entry is checked.
    void fill(const QStringList &captions);
    // The check-list menu's command on the list whose tag is the menu's tag.
    void ReverseSelectionCB(int action);
    // Inverts every entry of the columns-to-save list.
    void BtnCheckAllClick();
    // Selects entry position in the lists a header click preselects.
    void preselect(int position);

private:
    QList<QWidget *> widgets_;
    QList<CheckListBox *> menuLists_;
    QPushButton *checkAll_ = nullptr;
    QMenu *menu_ = nullptr;
    int menuTag_ = -1;
};
