#pragma once

#include <QColor>
#include <QScrollArea>
#include <QStringList>

#include <vector>

class QCheckBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;

// The "Fixed Field Length Manager": a scrolling list with one row per grid column, in column
// order, so that row n stands for field n. A row holds a check box (marks the row for the
// second "Add Value" and "Reverse Selection"; it does not choose what is saved), the
// column's caption and its width, typed or stepped within kMinFixedWidth .. kMaxFixedWidth.
//
// Other parts set widths through setWidth (the field-width buttons put a measured length
// there); the fixed-length save reads them with widths().
class FixedLengthManager : public QScrollArea
{
    Q_OBJECT

public:
    explicit FixedLengthManager(QWidget *parent = nullptr);

    // MaakFixInvoer: every row anew, one per caption, unchecked, with the default width;
    // rows alternate between the grid's two row colours (odd for rows 1, 3, ... from 0).
    void MaakFixInvoer(const QStringList &captions, const QColor &odd, const QColor &even);
    // EmptyDiverseList: no rows.
    void EmptyDiverseList();

    int rowCount() const { return int(rows_.size()); }
    // The captions the rows were made with.
    QStringList captions() const { return captions_; }

    // Field n's width; -1 when there is no row n.
    int width(int field) const;
    // Sets field n's width, brought within the range the row takes; false when there is no row n.
    bool setWidth(int field, int width);
    // Every row's width, field by field.
    std::vector<qint64> widths() const;
    // The first "Add Value": every row. The second: every checked row.
    void setAllWidths(int width);
    void setCheckedWidths(int width);

    bool isChecked(int field) const;
    void setChecked(int field, bool on);
    // "Reverse Selection": every row's check box toggled.
    void reverseChecks();

    // The row's controls (nullptr when there is no row n).
    QSpinBox *widthEdit(int field) const;
    QCheckBox *checkBox(int field) const;
    QLabel *captionLabel(int field) const;

    static constexpr int kRowHeight = 21;

private:
    struct Row
    {
        QWidget *panel = nullptr;
        QCheckBox *check = nullptr;
        QLabel *label = nullptr;
        QSpinBox *width = nullptr;
    };
    const Row *row(int field) const;

    QWidget *box_ = nullptr;
    QVBoxLayout *layout_ = nullptr;
    std::vector<Row> rows_;
    QStringList captions_;
};
