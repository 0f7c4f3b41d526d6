/*
 * Implements the text window: a QsciScintilla editor as the central widget and a status bar with
 * mode and file labels. Bulk content goes through setText, which leaves no undo record. Error-list
 * lines arrive one at a time through the ErrorListView overrides. mode_ gates margin clicks: only
 * in Error mode is the clicked line parsed with ErrorList::reportedRow and a row emitted. Closing
 * the window empties it and resets the mode through the documentOpen_ query.
 */
#include "errorform.h"

#include "document/linestore.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int kGutter = 0;

} // namespace

QString TError_Form::modeText(Mode mode)
{
    switch (mode) {
    case Mode::Listview:
        return QStringLiteral("  [mode: Listview]");
    case Mode::CSVfile:
        return QStringLiteral("  [mode: CSVfile]");
    case Mode::Error:
        return QStringLiteral("  [mode: Error]");
    case Mode::Editor:
        return QStringLiteral("  [mode: Editor]");
    }
    // Reached only for a value outside the enumerators; the label is then left empty.
    return {};
}

TError_Form::TError_Form(QWidget *parent)
    : QMainWindow(parent), editor_(new QsciScintilla(this)), modeLabel_(new QLabel(this)),
      fileLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("Error_Form"));
    setWindowTitle(textFormCaption());
    editor_->setObjectName(QStringLiteral("RichError"));
    editor_->setUtf8(true);
    editor_->setEolMode(QsciScintilla::EolUnix);
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One margin with the line numbers; a click in it reports the line instead of
    // selecting it, which is what picks a row from the error list.
    editor_->setMarginType(kGutter, QsciScintilla::NumberMargin);
    // The width is measured from a six-digit string, so line numbers up to 999999 fit.
    editor_->setMarginWidth(kGutter, QStringLiteral("000000"));
    editor_->setMarginSensitivity(kGutter, true);
    // Margins 1 to 4 get zero width, so the number margin is the only one visible.
    for (int margin = 1; margin < 5; ++margin)
        editor_->setMarginWidth(margin, 0);
    setCentralWidget(editor_);
    connect(editor_, &QsciScintilla::marginClicked, this, &TError_Form::RichErrorGutterClick);

    modeLabel_->setObjectName(QStringLiteral("modeLabel"));
    fileLabel_->setObjectName(QStringLiteral("fileLabel"));
    statusBar()->addWidget(modeLabel_);
    statusBar()->addWidget(fileLabel_, 1);
    // Sets both mode_ and the label, so the label is not empty at start.
    setMode(Mode::Listview);
    applyPlacement(Placement{});
}

TError_Form::~TError_Form() = default;

void TError_Form::setMode(Mode mode)
{
    mode_ = mode;
    modeLabel_->setText(modeText(mode));
}

QString TError_Form::lineText(int line) const
{
    QString text = editor_->text(line);
    // text(line) includes the line's end; "\r\n" is removed completely so reportedRow sees the
    // bare text.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

QStringList TError_Form::lines() const
{
    // Splitting an empty text would give one empty string; an empty editor yields no lines
    // instead.
    if (editor_->length() == 0)
        return {};
    return editor_->text().split(QLatin1Char('\n'));
}

void TError_Form::setLines(const QStringList &lines)
{
    // A check of a large file can report millions of lines: they go to the editor as one
    // UTF-8 text, without a UTF-16 copy of the whole and without an undo record of it.
    QByteArray text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i].toUtf8();
    }
    setText(text);
}

void TError_Form::setLines(const LineStore &lines)
{
    setText(lines.joined('\n'));
}

void TError_Form::setText(const QByteArray &utf8)
{
    // Collection is off while the text is set and the buffer is then emptied, so Undo can neither
    // remove the load nor bring back earlier content. Collection is switched on again for later
    // edits.
    editor_->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0UL);
    // SCI_SETTEXT reads a NUL-terminated string, so a NUL byte inside utf8 would end the text
    // there.
    editor_->SendScintilla(QsciScintilla::SCI_SETTEXT, utf8.constData());
    editor_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1UL);
}

void TError_Form::useXmlHighlighting()
{
    // The lexer is created once; later calls change nothing.
    if (xmlLexer_)
        return;
    xmlLexer_ = new QsciLexerXML(editor_);
    // Uses the editor's fixed-width font, so highlighted text keeps the same font.
    xmlLexer_->setDefaultFont(editor_->font());
    editor_->setLexer(xmlLexer_);
}

void TError_Form::setFileLabel(const QString &path)
{
    fileLabel_->setText(path);
}

void TError_Form::applyPlacement(const Placement &placement)
{
    move(placement.left, placement.top);
    resize(placement.width, placement.height);
}

TError_Form::Placement TError_Form::placement() const
{
    return Placement{x(), y(), width(), height()};
}

void TError_Form::clearErrorLines()
{
    editor_->clear();
}

void TError_Form::appendErrorLine(const QString &line)
{
    // An empty editor still has one (empty) line; the first error line takes its place.
    if (editor_->length() == 0)
        editor_->setText(line);
    else
        editor_->append(QLatin1Char('\n') + line);
}

void TError_Form::insertErrorLine(int position, const QString &line)
{
    // An empty editor, or a position at or past the last line, appends instead. A negative
    // position is clamped to the first line below.
    if (editor_->length() == 0 || position >= editor_->lines()) {
        appendErrorLine(line);
        return;
    }
    // Inserted at column 0 of that line with its own line end, so the new line stands before the
    // existing one.
    editor_->insertAt(line + QLatin1Char('\n'), std::max(position, 0), 0);
}

void TError_Form::showErrorList()
{
    setMode(Mode::Error);
    show();
    raise();
}

void TError_Form::RichErrorGutterClick(int margin, int line, Qt::KeyboardModifiers)
{
    // Clicks in other margins, or in any mode but Error, are ignored.
    if (margin != kGutter || mode_ != Mode::Error)
        return;
    if (const auto row = ErrorList::reportedRow(lineText(line)))
        emit reportedRowClicked(*row);
}

void TError_Form::closeEvent(QCloseEvent *event)
{
    editor_->clear();
    fileLabel_->clear();
    setWindowTitle(QString());
    // When no query was set, the window counts as having no document open.
    setMode(documentOpen_ && documentOpen_() ? Mode::CSVfile : Mode::Listview);
    event->accept();
}
