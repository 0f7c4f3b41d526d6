#pragma once

#include <QObject>

class QLabel;
class QPlainTextEdit;
class TMainForm;

// Records through the system clipboard in the main window: copying the selected records,
// the whole document or chosen columns; pasting records at or below the selected row; a
// new document from the clipboard; emptying it; and the side panel's "Clipboard" page with
// its viewer. The clipboard's change notification keeps the paste commands enabled exactly
// while the clipboard holds text.
class ClipboardOperations : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardOperations(TMainForm &form);
    ClipboardOperations(const ClipboardOperations &) = delete;
    ClipboardOperations &operator=(const ClipboardOperations &) = delete;

    void CopySelectedItem();
    // Paste at the cursor: the clipboard's lines before the first selected row.
    void paste1Click();
    // Paste below the cursor: after the first selected row.
    void pasterecordsbelowcursor1Click();
    void CopyCSVFiletoClipboard();
    void PastefromClipboard1Click();
    void ClipbClear();
    void ClipboardViewer1Click();
    void ActViewClpBrdContentExecute();
    void BtnData2ClipboardClick();
    void BtnCopy2ListviewColClick();
    void ClpBrdViewerClipboardChanged();

    bool clipboardHasText() const { return hasText_; }
    QPlainTextEdit *ClpBrdMemo() const { return memo_; }
    // Set when the viewer shows only the first part of a long clipboard text (read only).
    bool viewerShowsPart() const { return viewerPart_; }

    // The most characters the viewer shows; a longer clipboard text is shown up to the last
    // line break before it.
    static constexpr qsizetype kViewerLimit = 1'000'000;

private:
    enum class PastePlace
    {
        At,
        Below
    };
    void placeCommands();
    void buildClipboardPage();
    void pasteRecords(PastePlace place);
    bool clipboardPageShown() const;
    // The viewer shows the clipboard's text (or its first part), or is emptied.
    void showClipboardInViewer(bool show);
    // What "New from Clipboard" reads: what the user typed into the viewer, else the
    // clipboard's text.
    QString newDocumentText() const;

    TMainForm &form_;
    bool hasText_ = false;
    bool viewerPart_ = false;
    QPlainTextEdit *memo_ = nullptr;
    QLabel *viewerNote_ = nullptr;
};
