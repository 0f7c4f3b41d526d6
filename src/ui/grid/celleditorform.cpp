/*
 * Builds the modal cell editor: a memo that holds the cell's text, a word-wrap box, a status line
 * and OK/Cancel buttons. The constructor reads the window's place, size and wrap choice from the
 * settings file. storePlacement writes them back whenever the window is deactivated and again in
 * done, so OK, Cancel and Escape all save. An event filter on the memo blocks keys that would
 * insert a line break and refreshes the status line after each key or click. text() hands the
 * result back with CR LF between lines.
 */
#include "celleditorform.h"

#include "settings/appsettings.h"
#include "settings/tinifile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least size of the window, and also the floor for the stored size: a stored width of 0 opens
// the window 380 wide.
constexpr int kEditorMinimumWidth = 380;
constexpr int kEditorMinimumHeight = 200;

} // namespace

TCellEditorForm::TCellEditorForm(const QString &text, int row, int column, const QFont &font,
                                 const QString &iniPath, QWidget *parent)
    : QDialog(parent), iniPath_(iniPath)
{
    setObjectName(QStringLiteral("CellEditorForm"));
    // row and column arrive counted from 0 and are shown from 1, so row 2, column 1 reads "Row 3,
    // Column 2".
    setWindowTitle(QStringLiteral("Cell Editor:  Row %1, Column %2").arg(row + 1).arg(column + 1));
    setMinimumSize(kEditorMinimumWidth, kEditorMinimumHeight);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setFont(font);
    memo_->setPlainText(text);
    memo_->moveCursor(QTextCursor::End);
    // Mouse events reach the viewport, not the memo itself, so the filter is installed on both.
    memo_->installEventFilter(this);
    memo_->viewport()->installEventFilter(this);

    wordWrap_ = new QCheckBox(QStringLiteral("Word Wrap"), this);
    wordWrap_->setObjectName(QStringLiteral("cbWordWrap"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    // Enter belongs to the memo (where it breaks no line), never to a default button.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The status line has a row of its own: at the smallest width it still reads whole.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addWidget(status_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(wordWrap_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    const TIniFile ini(iniPath_);
    wordWrap_->setChecked(AppSettings::readBool(ini, Key::cbWordWrap));
    // Called once before toggled is connected, so the stored choice takes effect without a signal.
    applyWordWrap();
    connect(wordWrap_, &QCheckBox::toggled, this, [this] { applyWordWrap(); });
    setGeometry(AppSettings::readInt(ini, Key::ceWindow_Left), AppSettings::readInt(ini, Key::ceWindow_Top),
                std::max(kEditorMinimumWidth, AppSettings::readInt(ini, Key::ceWindow_Width)),
                std::max(kEditorMinimumHeight, AppSettings::readInt(ini, Key::ceWindow_Height)));
    updateStatus();
}

QString TCellEditorForm::text() const
{
    // QPlainTextEdit separates lines with a single LF; "a\nb" comes back as "a\r\nb".
    return memo_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TCellEditorForm::applyWordWrap()
{
    memo_->setLineWrapMode(wordWrap_->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCellEditorForm::updateStatus()
{
    const QTextCursor cursor = memo_->textCursor();
    // The position is counted within the cursor's own paragraph, while the length covers the whole
    // text with each LF as one character: for "ab\ncd" with the cursor at the end, this shows 2
    // and 5.
    status_->setText(QStringLiteral("Cursor Position: %1, Length: %2")
                         .arg(cursor.positionInBlock())
                         .arg(memo_->toPlainText().size()));
}

bool TCellEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key press, so the memo never sees it.
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        // A field is part of one line: Enter (with or without Shift), Ctrl+M and Ctrl+N
        // would put a line break into it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (control && (key->key() == Qt::Key_M || key->key() == Qt::Key_N)))
            return true;
    }
    // Release events come after the press has changed the text or moved the cursor, so the status
    // read here is current.
    if ((watched == memo_ && event->type() == QEvent::KeyRelease) ||
        (watched == memo_->viewport() && event->type() == QEvent::MouseButtonRelease)) {
        // The key and the button acted on their press: the memo is up to date.
        updateStatus();
    }
    // Every event, including a swallowed key's release, still passes to the base handler.
    return QDialog::eventFilter(watched, event);
}

bool TCellEditorForm::event(QEvent *event)
{
    // Saved on each deactivation, so the placement is kept even when another window takes the
    // focus.
    if (event->type() == QEvent::WindowDeactivate)
        storePlacement();
    return QDialog::event(event);
}

void TCellEditorForm::done(int result)
{
    // Stored before the base class closes the dialog, while x(), y() and the size still describe
    // the open window.
    storePlacement();
    QDialog::done(result);
}

void TCellEditorForm::storePlacement()
{
    TIniFile ini(iniPath_);
    // The batch is held while all five keys are written to the same file.
    const TIniFile::Batch batch(ini);
    AppSettings::writeKey(ini, Key::ceWindow_Left, x());
    AppSettings::writeKey(ini, Key::ceWindow_Top, y());
    AppSettings::writeKey(ini, Key::ceWindow_Width, width());
    AppSettings::writeKey(ini, Key::ceWindow_Height, height());
    AppSettings::writeKey(ini, Key::cbWordWrap, wordWrap_->isChecked());
}
