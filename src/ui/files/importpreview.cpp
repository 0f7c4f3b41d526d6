#include "importpreview.h"

#include "document/linestore.h"

#include <QFontDatabase>
#include <QKeyEvent>

ImportPreview::ImportPreview(QWidget *parent) : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    // A fixed-pitch font keeps the columns of fixed-width text under each other.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setWhitespaceVisibility(QsciScintilla::WsVisible);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginWidth(0, QStringLiteral("000000"));
    for (int margin = 1; margin < 5; ++margin)
        setMarginWidth(margin, 0);
}

void ImportPreview::setLines(const LineStore &lines)
{
    const QByteArray text = lines.joined('\n');
    // Appended with its length, so a NUL inside a line does not end the text.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void ImportPreview::clearLines()
{
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
}

int ImportPreview::rowCount() const
{
    return SendScintilla(SCI_GETLENGTH) == 0 ? 0 : int(SendScintilla(SCI_GETLINECOUNT));
}

std::string ImportPreview::rowText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(row));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(row));
    // A range with its length (and room for the NUL Scintilla ends it with): NUL bytes in
    // the row come back too.
    std::string text(std::size_t(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, text.data());
    text.resize(std::size_t(end - start));
    return text;
}

int ImportPreview::caretRow() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
}

int ImportPreview::caretColumn() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(caretRow()));
    return int(SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos));
}

void ImportPreview::keyReleaseEvent(QKeyEvent *event)
{
    QsciScintilla::keyReleaseEvent(event);
    emit caretReleased();
}

void ImportPreview::mouseReleaseEvent(QMouseEvent *event)
{
    QsciScintilla::mouseReleaseEvent(event);
    emit caretReleased();
}
