#pragma once

#include <Qsci/qsciscintilla.h>

#include <string>

class LineStore;

// A preview of the import wizard: the first lines of a file, editable, with blanks, tabs and
// control characters shown. Its rows are kept as the bytes they were read as (UTF-8, control
// characters and NUL included), so a row the user edited can go back into the file exactly.
class ImportPreview : public QsciScintilla
{
    Q_OBJECT

public:
    explicit ImportPreview(QWidget *parent = nullptr);

    // Replaces the text with lines, one per row, without an undo record of it.
    void setLines(const LineStore &lines);
    void clearLines();
    // The number of rows; 0 when the preview is empty.
    int rowCount() const;
    // The text of row (from 0) without its line break, as UTF-8 bytes.
    std::string rowText(int row) const;
    // The caret's row and its column in characters, both from 0.
    int caretRow() const;
    int caretColumn() const;

signals:
    // A key or a mouse button was released in the preview: the caret may stand elsewhere.
    void caretReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
