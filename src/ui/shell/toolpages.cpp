/*
 * Builds the window's tool-page tabs from comma-separated texts. Each text is split so that its
 * first field becomes the page caption and the rest become captions of empty group boxes. A
 * ToolPage lays its groups in one horizontal row inside a scroll area. Other parts later find a
 * group by caption or object name, add missing ones through ensureGroup, and fill them through
 * groupLayout. Object names are derived from captions, so code and tests can find pages and groups
 * by the text the user reads. The shared context menu is created once per tab widget and found
 * again by its object name.
 */
#include "toolpages.h"

#include "document/newcsv.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

const QStringList &toolPageTexts()
{
    // A function-local static, built on the first call and returned by reference, so every caller
    // shares one list. buildToolPages adds tabs in this order, which is the order of the
    // ToolPageIndex values.
    static const QStringList texts = {
        QStringLiteral(
            "Start and Item Edit,Set Separator,Set Start Row,Edit Record,Hide - Unhide Columns"),
        QStringLiteral(
            "Column Edit 1,Edit Column,Delete Columns,Copy - Move Column,Add - Insert Column"),
        QStringLiteral("Column Edit 2,Add Data to Listview Column,Add Random Numbers,Add Row Number,Add "
                       "empty Rows"),
        QStringLiteral(
            "Date Thousands Decimal,Change Date Format,Change 1000 and Decimal Seps,Move Signs"),
        QStringLiteral("Join and Split,Join 2 Columns,Split @ Text Position,Split @ Position,"
                       "Split @ Number,Split CSV File"),
        QStringLiteral("Leading Zeros,Add leading Zeros,Delete leading Zeros"),
        QStringLiteral("Modify,Add Pre- or Suffix,Add Pre- and Suffix,Insert Chars,Delete Chars,"
                       "Set Data Width"),
        QStringLiteral("Proper Strings"),
        QStringLiteral("Filter and Dups,Filter File,Remove Duplicates"),
        QStringLiteral("Save,Save Selection as,Append / Merge File,Split current File"),
        QStringLiteral("Search Replace,Global Search,Global Replace,Column Search"),
        QStringLiteral("Create XML File"),
        QStringLiteral("Fixed Length,Save as Fixed File"),
        QStringLiteral("Sort,How to Sort"),
    };
    return texts;
}

QString captionObjectName(const QString &prefix, const QString &caption)
{
    QString name = prefix;
    // Spaces and punctuation are dropped alike: prefix "gb" with "Add - Insert Column" gives
    // "gbAddInsertColumn". Two captions that differ only in punctuation therefore get the same
    // name.
    for (QChar c : caption)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

ToolPage::ToolPage(const QString &caption, const QStringList &groupCaptions, QWidget *parent)
    : QWidget(parent), caption_(caption), groupCaptions_(groupCaptions)
{
    // Set first, because the scroll area's and the strip's names below are built from it.
    setObjectName(captionObjectName(QStringLiteral("ts"), caption));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The strip follows the viewport's size, so the trailing stretch keeps the groups packed to
    // the left. A strip wider than the page makes the area scroll.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    auto *strip = new QWidget(scroll);
    strip->setObjectName(objectName() + QStringLiteral("Strip"));
    // row_ must exist before newGroup runs, since newGroup parents each box to row_'s widget.
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(6, 6, 6, 6);
    row_->setSpacing(8);
    for (const QString &groupCaption : groupCaptions)
        row_->addWidget(newGroup(groupCaption));
    // The stretch is always the last item of the row; ensureGroup inserts new groups before it.
    row_->addStretch(1);
    scroll->setWidget(strip);
}

QGroupBox *ToolPage::newGroup(const QString &caption)
{
    auto *box = new QGroupBox(caption, row_->parentWidget());
    box->setObjectName(captionObjectName(QStringLiteral("gb"), caption));
    box->setMinimumWidth(160);
    // groups_ keeps creation order, which group(int) indexes, even when ensureGroup puts a box
    // earlier in the row.
    groups_ << box;
    return box;
}

QGroupBox *ToolPage::ensureGroup(const QString &caption)
{
    if (QGroupBox *box = group(caption))
        return box;
    // Finds a group whose title was changed later but whose object name still comes from this
    // caption.
    if (QGroupBox *box = group(captionObjectName(QStringLiteral("gb"), caption)))
        return box;
    QGroupBox *box = newGroup(caption);
    // After the groups there may be lone buttons and, last, the stretch.
    int at = 0;
    // Remembers the position after the last group box. With items [gbA, gbB, button, stretch], at
    // becomes 2 and the new group goes between gbB and the button. The stretch item has no widget,
    // so the cast yields nullptr and it is skipped.
    for (int i = 0; i < row_->count(); ++i)
        if (qobject_cast<QGroupBox *>(row_->itemAt(i)->widget()))
            at = i + 1;
    row_->insertWidget(at, box);
    return box;
}

QBoxLayout *groupLayout(QGroupBox *group)
{
    // An existing box layout is returned as it is, so every part that calls this appends to the
    // same column in call order.
    if (auto *box = qobject_cast<QBoxLayout *>(group->layout()))
        return box;
    if (QLayout *other = group->layout()) {
        // Someone gave the group another kind of layout: our controls go into a part of it.
        auto *part = new QWidget(group);
        // Each call in this case adds another child widget to the foreign layout, with its own
        // vertical layout.
        other->addWidget(part);
        auto *layout = new QVBoxLayout(part);
        layout->setContentsMargins(0, 0, 0, 0);
        return layout;
    }
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(3);
    // A group is never narrower than what it holds (the page scrolls instead), and its
    // controls stand at the top rather than spread over its height.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

QGroupBox *ToolPage::group(const QString &captionOrName) const
{
    // Exact, case-sensitive comparison in creation order; with duplicate titles the earliest group
    // wins.
    for (QGroupBox *box : groups_)
        if (box->title() == captionOrName || box->objectName() == captionOrName)
            return box;
    return nullptr;
}

QMenu *toolPagesMenu(QTabWidget *pageControl)
{
    const QString name = QStringLiteral("ToolPagesMenu");
    // Only direct children count, so a menu belonging to a page control does not match. Later
    // calls return the same menu, and the connection below is made only once.
    if (auto *menu = pageControl->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly))
        return menu;
    auto *menu = new QMenu(pageControl);
    menu->setObjectName(name);
    // With this policy the tab widget emits customContextMenuRequested with a position in its own
    // coordinates, hence mapToGlobal before popup.
    pageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends when the menu is deleted.
    QObject::connect(pageControl, &QWidget::customContextMenuRequested, menu,
                     [pageControl, menu](const QPoint &pos) { menu->popup(pageControl->mapToGlobal(pos)); });
    return menu;
}

QList<ToolPage *> buildToolPages(QTabWidget *pageControl)
{
    // The page texts are the program's own comma lists: split them with no quote character.
    TNewCSV splitter;
    splitter.setDQ(QString());
    splitter.setSeparator(QStringLiteral(","));
    QList<ToolPage *> pages;
    const QStringList &texts = toolPageTexts();
    for (const QString &text : texts) {
        splitter.SetSourceString(text);
        QStringList fields = splitter.FieldList();
        // A text with a single field, such as "Proper Strings", gives a page with an empty group
        // list.
        const QString caption = fields.takeFirst();
        // Pages are parented to the tab widget, which also owns them after addTab.
        auto *page = new ToolPage(caption, fields, pageControl);
        pageControl->addTab(page, caption);
        pages << page;
    }
    return pages;
}
