/*
 * Keeps the whole text in fullText_ and elides it in the middle again at construction, on each new
 * text and on each resize.
 */
#include "ellipsislabel.h"

#include <QResizeEvent>

EllipsisLabel::EllipsisLabel(const QString &text, QWidget *parent) : QLabel(parent), fullText_(text)
{
    // The label takes the width its place gives it, however long the path.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    elide();
}

void EllipsisLabel::setFullText(const QString &text)
{
    fullText_ = text;
    setToolTip(text);
    elide();
}

QSize EllipsisLabel::minimumSizeHint() const
{
    // The narrowest width still shows an ellipsis with one character on each side.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("M...M")), QLabel::minimumSizeHint().height());
}

void EllipsisLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void EllipsisLabel::elide()
{
    const int room = contentsRect().width();
    // Before layout the width can be 0; the full text is then shown unshortened.
    setText(room > 0 ? fontMetrics().elidedText(fullText_, Qt::ElideMiddle, room) : fullText_);
}
