/*
 * Widens a combo box's drop-down to fit its longest entry, measured in the box's font.
 */
#include "columncombobox.h"

#include <QAbstractItemView>

// Width only grows, entry by entry: for a 100-wide box and a 120-wide entry, the list fits gives
// 128, and scrolling gives 145, which leaves room for a scroll bar.
int dropDownWidth(int boxWidth, const QList<int> &entryWidths, bool fitsWithoutScrolling)
{
    int width = boxWidth;
    for (const int w : entryWidths) {
        if (fitsWithoutScrolling) {
            if (width - 5 < w)
                width = w + 8;
        } else if (width - 25 < w) {
            width = w + 25;
        }
    }
    return width;
}

ColumnComboBox::ColumnComboBox(QWidget *parent) : QComboBox(parent) {}

int ColumnComboBox::popupWidth() const
{
    // Measured in the box's own font, so a bold box measures bold.
    const QFontMetrics fm(font());
    QList<int> widths;
    widths.reserve(count());
    for (int i = 0; i < count(); ++i)
        widths << fm.horizontalAdvance(itemText(i));
    // A list whose entries all show without a scroll bar takes the smaller margin.
    return dropDownWidth(width(), widths, maxVisibleItems() >= count() - 1);
}

void ColumnComboBox::showPopup()
{
    view()->setMinimumWidth(popupWidth());
    QComboBox::showPopup();
}
