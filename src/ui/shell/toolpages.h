#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QTabWidget;

// The fourteen tool pages below the grid, in tab order.
enum ToolPageIndex : int
{
    tpStartAndItemEdit = 0,
    tpColumnEdit1,
    tpColumnEdit2,
    tpDateThousandsDecimal,
    tpJoinAndSplit,
    tpLeadingZeros,
    tpModify,
    tpProperStrings,
    tpFilterAndDups,
    tpSave,
    tpSearchReplace,
    tpCreateXmlFile,
    tpFixedLength,
    tpSort,
    toolPageCount
};

// Each page as one comma-separated text: its caption, then the captions of its groups. The
// navigation tree and the page captions are made from these texts.
const QStringList &toolPageTexts();

// Object names are made from captions, so a control can be found by what the user reads:
// "ts" + the page caption and "gb" + the group caption, each with every character that is
// not a letter or digit left out. "Join and Split" is page "tsJoinandSplit", its group
// "Split @ Text Position" is "gbSplitTextPosition". mi + caption names the menu items that
// have no action of their own ("Edit Record ..." is "miEditRecord").
QString captionObjectName(const QString &prefix, const QString &caption);

// One tool page: a row of group boxes in a horizontally scrolling strip. The groups are
// empty and have no layout until the part that owns them fills them.
class ToolPage : public QWidget
{
    Q_OBJECT

public:
    ToolPage(const QString &caption, const QStringList &groupCaptions, QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    // The captions of the groups the page was made with, as its text names them (the group
    // boxes may be retitled later, and pages may gain groups the text does not name).
    QStringList groupCaptions() const { return groupCaptions_; }
    int groupCount() const { return int(groups_.size()); }
    QGroupBox *group(int i) const { return groups_.at(i); }
    // The group whose caption (or object name) is given; nullptr when the page has none.
    QGroupBox *group(const QString &captionOrName) const;
    // The group with this caption, added after the page's groups when it has none yet. A
    // few groups are not among the page texts (so the navigation tree does not list them),
    // and more than one part may put controls into them.
    QGroupBox *ensureGroup(const QString &caption);

    // The row the groups stand in; widgets that travel between pages are put here.
    QHBoxLayout *groupRow() const { return row_; }

private:
    QGroupBox *newGroup(const QString &caption);

    QString caption_;
    QStringList groupCaptions_;
    QList<QGroupBox *> groups_;
    QHBoxLayout *row_ = nullptr;
};

// The layout of a page group: the one it has, or a new vertical one. Several parts put
// controls into the same group, so none of them may assume it is the first.
QBoxLayout *groupLayout(QGroupBox *group);

// Gives widget its object name, which tests and the settings find it by, and returns it.
template <class W> W *named(W *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}
// The context menu of the tool pages (a right click on a page where no control has a menu of
// its own), made at its first use; each part puts its commands into it.
QMenu *toolPagesMenu(QTabWidget *pageControl);

// Builds the fourteen pages into pageControl, each tab captioned with its page's caption.
QList<ToolPage *> buildToolPages(QTabWidget *pageControl);
