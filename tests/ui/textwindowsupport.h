#pragma once

#include <Qsci/qsciscintilla.h>

#include <QPoint>
#include <QTest>

// Clicks in the text window's editor, as the user does.
namespace testsupport {

// The middle of a line, in viewport coordinates; x in the margin or in the text.
inline QPoint pointOnLine(QsciScintilla *editor, int line, bool inMargin)
{
    const long position = editor->positionFromLineIndex(line, 0);
    const int top = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height =
        int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const int x = inMargin ? 3 : editor->marginWidth(0) + 20;
    return QPoint(x, top + height / 2);
}

inline void clickMargin(QsciScintilla *editor, int line)
{
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pointOnLine(editor, line, true));
}

} // namespace testsupport
