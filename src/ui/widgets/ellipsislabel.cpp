#include "ellipsislabel.h"

#include <QFontMetrics>

EllipsisLabel::EllipsisLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // The width comes from the layout, never from the text, which follows the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void EllipsisLabel::setFullText(const QString &text)
{
    fullText_ = text;
    setToolTip(text);
    elide();
}

QSize EllipsisLabel::minimumSizeHint() const
{
    // Any width will do: the text adapts to it.
    return QSize(20, QLabel::minimumSizeHint().height());
}

void EllipsisLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void EllipsisLabel::elide()
{
    setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(width(), 20)));
}
