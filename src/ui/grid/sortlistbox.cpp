/*
 * A checkable list whose entries each carry, in Qt::UserRole, the grid column they were built for,
 * so the column travels with the entry when it is reordered. A press records the row under the
 * cursor. Moves with the left button held are swallowed, so the selection stays put during the
 * drag. The release moves the pressed entry onto the row under the cursor.
 */
#include "sortlistbox.h"

#include <QMouseEvent>

SortListBox::SortListBox(QWidget *parent) : CheckListBox(parent)
{
    setObjectName(QStringLiteral("SortListBox"));
}

void SortListBox::setColumns(const QStringList &captions)
{
    setEntries(captions);
    // The column is stored on the item itself, so it survives moveEntry's take-and-insert.
    for (int k = 0; k < count(); ++k)
        item(k)->setData(Qt::UserRole, k);
}

int SortListBox::columnOf(int row) const
{
    const QListWidgetItem *it = item(row);
    // Gives -1 for a row outside the list.
    return it ? it->data(Qt::UserRole).toInt() : -1;
}

QList<int> SortListBox::columnOrder() const
{
    QList<int> order;
    // Example: entries A, B, C built for columns 0, 1, 2, with A dragged onto C's row, become B,
    // C, A. The order is then 1, 2, 0.
    for (int r = 0; r < count(); ++r)
        order << columnOf(r);
    return order;
}

void SortListBox::moveEntry(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // The entry takes its caption, its column and its check mark along.
    QListWidgetItem *item = takeItem(from);
    insertItem(to, item);
    setCurrentRow(to);
}

void SortListBox::mousePressEvent(QMouseEvent *event)
{
    const QListWidgetItem *item = itemAt(event->position().toPoint());
    // A press on empty space stores -1, which makes the release do nothing.
    pressedRow_ = item ? row(item) : -1;
    CheckListBox::mousePressEvent(event);
}

void SortListBox::mouseMoveEvent(QMouseEvent *event)
{
    // While an entry is carried the selection stays on it.
    if (pressedRow_ >= 0 && (event->buttons() & Qt::LeftButton))
        return;
    CheckListBox::mouseMoveEvent(event);
}

void SortListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const int from = pressedRow_;
    // Cleared before anything else, so a later release without a press cannot move a stale row.
    pressedRow_ = -1;
    CheckListBox::mouseReleaseEvent(event);
    const QListWidgetItem *target = itemAt(event->position().toPoint());
    if (from >= 0 && target && row(target) != from)
        moveEntry(from, row(target));
}
