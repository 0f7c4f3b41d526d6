#pragma once

#include "checklistbox.h"

// The column-order list of the "Sort" page: column captions, each carrying the grid
// column it was made for, put in order by dragging an entry onto another one.
class SortListBox : public CheckListBox
{
    Q_OBJECT

public:
    explicit SortListBox(QWidget *parent = nullptr);

    // Entry k is captions[k], carrying column k; the first is selected.
    void setColumns(const QStringList &captions);
    // The column carried by entry row.
    int columnOf(int row) const;
    QList<int> columnOrder() const;
    // Moves the entry at from to position to, and selects it there.
    void moveEntry(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int pressedRow_ = -1;
};
