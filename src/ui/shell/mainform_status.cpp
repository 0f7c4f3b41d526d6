// The main window's work modes, status bar, long operations and separator choice.
#include "mainform.h"
#include "uiprompter.h"

#include "document/separatorchooser.h"
#include "document/sepform.h"

#include "common/elapsed.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

void TMainForm::SetdbMode(TDBmode mode)
{
    mode_ = mode;
    // When no text is returned for a mode, the label keeps its previous text.
    if (const std::optional<QString> text = dbModeText(mode))
        sbMode->setText(*text);
    // Only Stop works while an operation runs; Exit waits for it.
    TBtnStop19->setVisible(mode == dbmBusy);
    // Actions are re-enabled for the new mode before listeners of modeChanged run.
    UpdateActions();
    emit modeChanged(mode);
}

void TMainForm::SetStatusbar(int value, const QString &text)
{
    // A value of 1 starts a gauge with the hint text, 2 clears both, and any other value changes
    // nothing.
    if (value == 1) {
        sbHint->setText(text);
        ProgressBar1->setValue(0);
        // The gauge is a third of the status bar wide and 20 high; for example, a 900-wide bar
        // gives 300x20.
        ProgressBar1->setFixedSize(qRound(statusBar()->width() / 3.0), 20);
        ProgressBar1->setVisible(true);
    } else if (value == 2) {
        sbHint->clear();
        ProgressBar1->setVisible(false);
    }
}

void TMainForm::setGridCountProvider(std::function<GridCountInfo()> provider)
{
    gridCount_ = std::move(provider);
}

void TMainForm::SetCount(qint64 count)
{
    const GridCountInfo info = gridCountInfo();
    // The caller supplies the row count, while columns, selected rows and the current row come
    // from the grid's count information.
    RowColCount->setText(countText(count, info.columns, info.selectedRows, info.currentRow));
}

void TMainForm::HintsOnBar(const QString &hint)
{
    // The bar shows hints only when they are on but not shown as pop-ups; eventFilter lets pop-up
    // tips through in the opposite case.
    if (!hintNormal_ && showHint_)
        sbHint->setText(QLatin1Char(' ') + hint);
}

void TMainForm::setHintOptions(bool hintNormal, bool showHint)
{
    hintNormal_ = hintNormal;
    showHint_ = showHint;
}

void TMainForm::showElapsed(const QString &prefix, qint64 milliseconds)
{
    ElapsedLabel->setText(elapsedText(prefix, milliseconds));
}

void TMainForm::setElapsedLabelVisible(bool visible)
{
    ElapsedLabel->setVisible(visible);
}

void TMainForm::updateDocumentIdentity()
{
    // During start-up FormCreate sets the start caption, so the document name isn't put in the
    // title then.
    if (!starting_)
        setWindowTitle(QStringLiteral("TabvoU ") + document_.fileName());
    // Three pictures: no document, saved, holding unsaved changes.
    QStyle::StandardPixmap picture = QStyle::SP_FileIcon;
    QIcon::Mode iconMode = QIcon::Disabled;
    QString state = QStringLiteral("none");
    // Unsaved changes take precedence over having a file name.
    if (document_.ldbChanged()) {
        picture = QStyle::SP_DialogSaveButton;
        iconMode = QIcon::Normal;
        state = QStringLiteral("changed");
    } else if (document_.hasFileName()) {
        picture = QStyle::SP_DialogApplyButton;
        iconMode = QIcon::Normal;
        state = QStringLiteral("unchanged");
    }
    sbGlyph->setPixmap(style()->standardIcon(picture).pixmap(16, 16, iconMode));
    sbGlyph->setProperty("documentState", state);
    sbGlyph->setToolTip(state == QStringLiteral("none") ? QStringLiteral("no document") : state);
}

// ---- Long operations ----

OperationOutcome TMainForm::runOperation(const OperationRequest &request,
                                         const std::function<void(WindowOperation &)> &body)
{
    WindowOperation operation(*this, request);
    try {
        // Any exception from the body ends the operation as failed: an OperationFailure passes its
        // message on, and anything else fails without one. Otherwise finish() decides the outcome.
        body(operation);
    } catch (const OperationFailure &failure) {
        operation.fail(failure.message());
        return OperationOutcome::Failed;
    } catch (...) {
        operation.fail();
        return OperationOutcome::Failed;
    }
    return operation.finish();
}

void TMainForm::recoverAfterFailure(bool restoreSnapshot)
{
    // Hides the gauge first, optionally rolls the document back, then returns to browsing and
    // recounts the rows from the document.
    SetStatusbar(2);
    if (restoreSnapshot)
        restoreOperationSnapshot();
    SetdbMode(dbmBrowse);
    SetCount(qint64(document_.lineCount()));
}

void TMainForm::restoreOperationSnapshot()
{
    // The grid update signals always come in a pair around the restore, but documentRestored is
    // sent only when a snapshot was actually restored.
    emit gridUpdateStarted();
    if (document_.restoreSnapshot())
        emit documentRestored();
    emit gridUpdateFinished();
}

// ---- Separators ----

QString TMainForm::GetSeparator() const
{
    return separatorChooser_->separator();
}

QString TMainForm::GetSeparatorForIni() const
{
    return separatorForIni(GetSeparator());
}

void TMainForm::SetSeparator(const QString &value)
{
    separatorChooser_->select(value);
    // The status label is taken from the chooser after select(), so it shows what the chooser
    // accepted.
    sbSeparator->setText(separatorChooser_->statusText());
}

void TMainForm::RBCommaClick()
{
    // Re-applies the chooser's current choice so the status label follows a clicked choice.
    SetSeparator(GetSeparator());
}

void TMainForm::setDetectSeparator(bool on)
{
    detectSeparator_ = on;
    tbGetSepAuto9->setChecked(on);
    miGetSepAutomatically->setChecked(on);
}

void TMainForm::DoeSetSep()
{
    TSepForm form(this);
    form.move(storedDialogPosition(Key::SepLeft, Key::SepTop));
    form.preselect(GetSeparatorForIni());
    if (form.exec() == QDialog::Accepted)
        SetSeparator(form.separator());
    // The dialog's closing position is stored whether it was accepted or cancelled.
    storeDialogPosition(Key::SepLeft, Key::SepTop, form.closedAt());
}
