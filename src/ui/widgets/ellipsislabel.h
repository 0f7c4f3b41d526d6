#pragma once

#include <QLabel>

// A label for a path: a text too long for the label is shortened with an ellipsis in the
// middle, so the start of the path and the file name stay readable; the full text is the
// label's tool tip.
class EllipsisLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EllipsisLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QString fullText() const { return fullText_; }
    // Shows text (shortened to the label's width) and makes it the hint.
    void setFullText(const QString &text);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString fullText_;
};
