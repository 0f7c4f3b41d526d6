/*
 * A list widget of checkable entries with single selection. Check states are read and set by row,
 * and mouse presses are announced before the list handles them.
 */
#include "checklistbox.h"

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void CheckListBox::setEntries(const QStringList &texts)
{
    clear();
    for (const QString &t : texts) {
        auto *item = new QListWidgetItem(t);
        // Checkable by the user but not editable, so the entry's text can't be changed in place.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        addItem(item);
    }
    // An empty list is left with no current row.
    if (count() > 0)
        setCurrentRow(0);
}

bool CheckListBox::isChecked(int row) const
{
    const QListWidgetItem *it = item(row);
    // item() gives null for a row out of range, which reads as unchecked; setChecked ignores such
    // a row.
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int row, bool checked)
{
    if (QListWidgetItem *it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> CheckListBox::checkedRows() const
{
    QList<int> rows;
    for (int r = 0; r < count(); ++r)
        if (isChecked(r))
            rows << r;
    return rows;
}

void CheckListBox::checkAll(bool checked)
{
    for (int r = 0; r < count(); ++r)
        setChecked(r, checked);
}

void CheckListBox::invertChecks()
{
    for (int r = 0; r < count(); ++r)
        setChecked(r, !isChecked(r));
}

void CheckListBox::mousePressEvent(QMouseEvent *event)
{
    // Emitted before the base handler, so receivers see the list before the press changes its
    // current row.
    emit mouseDown(this);
    QListWidget::mousePressEvent(event);
}
