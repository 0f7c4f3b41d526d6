#pragma once

#include <QListWidget>

// A list of entries with a check box each; operations read the checked positions as
// column indexes. The tag tells the shared "Select All / Deselect All / Reverse
// Selection" menu which list it is about.
class CheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CheckListBox(QWidget *parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Replaces the entries; none is checked, the first is selected.
    void setEntries(const QStringList &texts);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    void checkAll(bool checked);
    void invertChecks();

signals:
    // Any mouse button went down on the list.
    void mouseDown(CheckListBox *list);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int tag_ = -1;
};
