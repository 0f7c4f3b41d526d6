#include "toolpages.h"

#include "document/newcsv.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>

const QStringList &toolPageTexts()
{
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
    for (QChar c : caption)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

ToolPage::ToolPage(int index, const QString &caption, const QStringList &groupCaptions, QWidget *parent)
    : QWidget(parent), index_(index), caption_(caption)
{
    setObjectName(captionObjectName(QStringLiteral("ts"), caption));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    auto *strip = new QWidget(scroll);
    strip->setObjectName(objectName() + QStringLiteral("Strip"));
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(6, 6, 6, 6);
    row_->setSpacing(8);
    for (const QString &groupCaption : groupCaptions) {
        auto *box = new QGroupBox(groupCaption, strip);
        box->setObjectName(captionObjectName(QStringLiteral("gb"), groupCaption));
        box->setMinimumWidth(160);
        groups_ << box;
        row_->addWidget(box);
    }
    row_->addStretch(1);
    scroll->setWidget(strip);
}

QGroupBox *ToolPage::group(const QString &captionOrName) const
{
    for (QGroupBox *box : groups_)
        if (box->title() == captionOrName || box->objectName() == captionOrName)
            return box;
    return nullptr;
}

QList<ToolPage *> buildToolPages(QTabWidget *pageControl)
{
    // The page texts are the program's own comma lists: split them with no quote character.
    TNewCSV splitter;
    splitter.setDQ(QString());
    splitter.setSeparator(QStringLiteral(","));
    QList<ToolPage *> pages;
    const QStringList &texts = toolPageTexts();
    for (int i = 0; i < texts.size(); ++i) {
        splitter.SetSourceString(texts.at(i));
        QStringList fields = splitter.FieldList();
        const QString caption = fields.takeFirst();
        auto *page = new ToolPage(i, caption, fields, pageControl);
        pageControl->addTab(page, QString());
        pages << page;
    }
    return pages;
}
