#pragma once

#include <QComboBox>
#include <QList>

// The width a combo box's drop-down list opens with: it starts at the box's own width and
// grows to the widest entry + 8 pixels when every entry fits without a scroll bar, or
// + 25 pixels (room for the bar) when they don't. It never shrinks below the box.
int dropDownWidth(int boxWidth, const QList<int> &entryWidths, bool fitsWithoutScrolling);

// A drop-down list of column captions that opens wide enough for its longest caption.
class ColumnComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColumnComboBox(QWidget *parent = nullptr);

    // The width the drop-down list gets when it opens now.
    int popupWidth() const;
    void showPopup() override;
};
