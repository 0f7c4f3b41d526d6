/*
 * Keeps one Row of widgets per caption in rows_, in caption order, inside a vertical layout that
 * ends in a stretch. MaakFixInvoer deletes every row and builds them all anew. Each per-field
 * accessor goes through row(), which gives nullptr outside rows_, so a bad field index yields -1,
 * false, nullptr or nothing. The widths exist only in the spin boxes and are read back from them
 * each time.
 */
#include "fixedlengthmanager.h"

#include "ops/fixedlength.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

FixedLengthManager::FixedLengthManager(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FLManager"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(330);
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("FLManagerBox"));
    layout_ = new QVBoxLayout(box_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch stays below the rows, because each row is inserted at its index n, in front of
    // it; this keeps the rows at the top.
    layout_->addStretch(1);
    setWidget(box_);
}

void FixedLengthManager::EmptyDiverseList()
{
    // Deleting a panel also deletes its check box, labels and spin box, which are its children, so
    // every Row pointer dangles and the vector is cleared at once.
    for (const Row &r : rows_)
        delete r.panel;
    rows_.clear();
    captions_.clear();
}

void FixedLengthManager::MaakFixInvoer(const QStringList &captions, const QColor &odd, const QColor &even)
{
    // Hidden while its rows are made, so a wide document is not laid out row by row; shown
    // again whatever happens.
    box_->hide();
    // The guard shows the box at scope exit on every path, so a throw while rows are built cannot
    // leave the list hidden.
    const auto showAgain = qScopeGuard([this] { box_->show(); });
    EmptyDiverseList();
    rows_.reserve(std::size_t(captions.size()));
    for (int n = 0; n < captions.size(); ++n) {
        Row r;
        r.panel = new QWidget(box_);
        r.panel->setObjectName(QStringLiteral("__Panel__%1").arg(n));
        r.panel->setFixedHeight(kRowHeight);
        r.panel->setAutoFillBackground(true);
        QPalette palette = r.panel->palette();
        // Indexes start at 0, so the first row (n = 0) gets even and the second (n = 1) gets odd,
        // and so on alternately.
        palette.setColor(QPalette::Window, n % 2 == 1 ? odd : even);
        r.panel->setPalette(palette);
        auto *line = new QHBoxLayout(r.panel);
        line->setContentsMargins(4, 0, 4, 0);
        line->setSpacing(6);
        r.check = new QCheckBox(r.panel);
        r.check->setObjectName(QStringLiteral("__Check__%1").arg(n));
        r.label = new QLabel(captions.at(n) + QLatin1Char(':'), r.panel);
        r.label->setObjectName(QStringLiteral("LLLLLabel_%1").arg(n));
        r.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.label->setFixedWidth(140);
        r.label->setToolTip(captions.at(n));
        auto *caption = new QLabel(QStringLiteral("Fixed Length:"), r.panel);
        r.width = new QSpinBox(r.panel);
        r.width->setObjectName(QStringLiteral("__Edit__%1").arg(n));
        r.width->setRange(kMinFixedWidth, kMaxFixedWidth);
        r.width->setValue(kDefaultFixedWidth);
        r.width->setFixedHeight(kRowHeight - 2);
        r.width->setMinimumWidth(70);
        caption->setBuddy(r.width);
        line->addWidget(r.check);
        line->addWidget(r.label);
        line->addWidget(caption);
        line->addWidget(r.width);
        line->addStretch(1);
        // Inserting at n puts each new row after the rows already made and in front of the
        // stretch, whose index grows by one each time.
        layout_->insertWidget(n, r.panel);
        rows_.push_back(r);
    }
    // captions_ is set only after every row exists, so it always describes the rows as built; the
    // page compares it with the grid's captions.
    captions_ = captions;
}

const FixedLengthManager::Row *FixedLengthManager::row(int field) const
{
    // The only bounds check; every per-field method relies on it instead of indexing rows_ itself.
    return field >= 0 && field < rowCount() ? &rows_[std::size_t(field)] : nullptr;
}

int FixedLengthManager::width(int field) const
{
    const Row *r = row(field);
    return r ? r->width->value() : -1;
}

bool FixedLengthManager::setWidth(int field, int width)
{
    const Row *r = row(field);
    if (!r)
        return false;
    // A width below kMinFixedWidth becomes kMinFixedWidth and one above kMaxFixedWidth becomes
    // kMaxFixedWidth, the same range the spin box was given.
    r->width->setValue(std::clamp(width, kMinFixedWidth, kMaxFixedWidth));
    return true;
}

std::vector<qint64> FixedLengthManager::widths() const
{
    std::vector<qint64> all;
    all.reserve(rows_.size());
    for (const Row &r : rows_)
        all.push_back(r.width->value());
    return all;
}

void FixedLengthManager::setAllWidths(int width)
{
    // Each width goes through setWidth, so the value is clamped to the row's range.
    for (int n = 0; n < rowCount(); ++n)
        setWidth(n, width);
}

void FixedLengthManager::setCheckedWidths(int width)
{
    for (int n = 0; n < rowCount(); ++n)
        if (isChecked(n))
            setWidth(n, width);
}

bool FixedLengthManager::isChecked(int field) const
{
    const Row *r = row(field);
    // A missing row counts as unchecked, so setCheckedWidths and callers never reach past rows_.
    return r && r->check->isChecked();
}

void FixedLengthManager::setChecked(int field, bool on)
{
    if (const Row *r = row(field))
        r->check->setChecked(on);
}

void FixedLengthManager::reverseChecks()
{
    // Each row's state is flipped separately, so checked rows become unchecked and unchecked rows
    // become checked.
    for (const Row &r : rows_)
        r.check->setChecked(!r.check->isChecked());
}

QSpinBox *FixedLengthManager::widthEdit(int field) const
{
    const Row *r = row(field);
    return r ? r->width : nullptr;
}

QCheckBox *FixedLengthManager::checkBox(int field) const
{
    const Row *r = row(field);
    return r ? r->check : nullptr;
}

QLabel *FixedLengthManager::captionLabel(int field) const
{
    const Row *r = row(field);
    return r ? r->label : nullptr;
}
