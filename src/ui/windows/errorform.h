#pragma once

#include "common/errorlist.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class LineStore;
class QLabel;
class QsciLexerXML;
class QsciScintilla;

// The text window: a plain-text editor beside the main window, created at start-up and kept
// for the whole run. It shows the error list and the file check's report; clicking the
// margin of an error line picks the row that line reports.
class TError_Form : public QMainWindow, public ErrorListView
{
    Q_OBJECT

public:
    // What the window shows. The numbers are the ones stored and compared elsewhere.
    enum class Mode
    {
        Listview = 0,
        CSVfile = 1,
        Error = 6,
        Editor = 7
    };
    static QString modeText(Mode mode);

    static QString textFormCaption() { return QStringLiteral("Text Form"); }
    static QString errorListCaption() { return QStringLiteral("Error List"); }

    // Position and client size of the window (settings section EWindow).
    struct Placement
    {
        int left = 10;
        int top = 10;
        int width = 760;
        int height = 530;
        bool operator==(const Placement &) const = default;
    };

    explicit TError_Form(QWidget *parent = nullptr);
    ~TError_Form() override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    QsciScintilla *editor() const { return editor_; }
    QStringList lines() const;
    // Replaces the editor's content.
    void setLines(const QStringList &lines);
    // The same with lines of a line store (records removed from the document), taken as
    // they are stored, without a copy in UTF-16.
    void setLines(const LineStore &lines);
    // Replaces the editor's content with UTF-8 text, without an undo record of it.
    void setText(const QByteArray &utf8);
    // XML highlighting instead of the plain one, kept for the rest of the run.
    void useXmlHighlighting();
    bool xmlHighlighting() const { return xmlLexer_ != nullptr; }
    // The path shown in the status bar.
    void setFileLabel(const QString &path);

    void applyPlacement(const Placement &placement);
    Placement placement() const;

    // Asked when the window closes: with a document open it falls back to showing the
    // document's file, otherwise to the list mode.
    void setDocumentOpenQuery(std::function<bool()> query) { documentOpen_ = std::move(query); }

    // ErrorListView
    void clearErrorLines() override;
    void appendErrorLine(const QString &line) override;
    void insertErrorLine(int position, const QString &line) override;
    void showErrorList() override;

signals:
    // A margin click on an error line that reports a row; row counts from 0. Whether the
    // grid follows is the main window's decision (only while it is browsing).
    void reportedRowClicked(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void RichErrorGutterClick(int margin, int line, Qt::KeyboardModifiers modifiers);
    QString lineText(int line) const;

    QsciScintilla *editor_;
    QLabel *modeLabel_;
    QLabel *fileLabel_;
    QsciLexerXML *xmlLexer_ = nullptr;
    Mode mode_ = Mode::Listview;
    std::function<bool()> documentOpen_;
};
