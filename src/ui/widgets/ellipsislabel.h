#pragma once

#include <QLabel>

// A label for a path: a text too long for the label's width is shortened in the middle
// with an ellipsis, so both the folder's start and the file name stay readable. The whole
// text is kept (fullText) and shown as the tip.
class EllipsisLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EllipsisLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return fullText_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString fullText_;
};
