#pragma once

#include "shell/dbmode.h"

#include <QDialog>
#include <QStringList>

#include <cstddef>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;
class TMainForm;

// The record edit window: one labelled box per grid column, for editing the current record
// and stepping through the records (dbmEdit), inserting a record before it (dbmInsert) or
// adding records at the end (dbmAdd). It writes straight into the document, one undo
// level for each record written.
//
// The boxes stand in the grid's column order, each labelled with its column's caption and
// editing the field that column shows, so a header dragged but not yet applied still pairs
// every caption with its own values.
class TEditAddForm : public QDialog
{
    Q_OBJECT

public:
    // mode is dbmEdit, dbmInsert or dbmAdd; index the record it starts on.
    TEditAddForm(TMainForm &form, TDBmode mode, std::size_t index);
    ~TEditAddForm() override;

    TDBmode mode() const { return mode_; }
    std::size_t recordIndex() const { return index_; }
    bool dirty() const { return dirty_; }
    int addedCount() const { return added_; }
    int boxCount() const { return int(boxes_.size()); }
    // The box and label at position p (the grid's column order).
    QPlainTextEdit *box(int p) const { return boxes_.at(std::size_t(p)).edit; }
    QLabel *label(int p) const { return boxes_.at(std::size_t(p)).label; }
    QString headerText() const;
    QString statusText() const;

    // The window's commands.
    void BtnApplyClick();
    void BtnAddNewRecordClick();
    void BtnReadyClick();
    void BtnCancelClick();
    void BtnFirstClick();
    void BtnPrevClick();
    void BtnNextClick();
    void BtnLastClick();
    void SERowsChangingEx(int rows);
    void BtnHelpjeClick();

    // The help text shown instead of the boxes.
    static QStringList helpLines();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Box
    {
        int field = 0;
        QLabel *label = nullptr;
        QPlainTextEdit *edit = nullptr;
    };

    void buildWindow();
    void buildBoxes();
    void layoutBoxes();
    void setDirty(bool dirty);
    // Fills the boxes from record index_ (edit mode) or empties them.
    void loadRecord();
    void clearBoxes();
    // The line the boxes make; original is the line being replaced (its fields past the
    // grid's columns are kept).
    std::string builtLine(std::string_view original) const;
    // Writes the boxes as the mode says: replace, insert before or append. Each write that
    // changes the document takes one undo level.
    void writeRecord();
    void takeUndoLevel();
    // What Undo calls a record written here: "Edit Record", "Insert Record", "Add Record".
    QString undoName() const;
    // The grid and the counter after a line was written.
    void recordWritten(std::size_t line);
    // Before the edit window moves to another record: unapplied changes are written when
    // "Apply automatic" is ticked or the user says so.
    void leaveRecord();
    void moveTo(std::size_t index);
    void showLastRow();
    void updateStatus(QPlainTextEdit *edit);
    void readGeometry();
    void storeGeometry();

    TMainForm &form_;
    TDBmode mode_;
    std::size_t index_;
    bool dirty_ = false;
    bool loading_ = false;
    int added_ = 0;
    int addedLevels_ = 0; // undo levels of the records "Add Record" appended
    int levels_ = 0;      // undo levels taken since the window opened
    int rows_ = 1;
    // Cancel after "Add Record" gives the document back the changed flag it had here.
    bool changedAtOpen_ = false;
    std::vector<Box> boxes_;

    QLabel *header_ = nullptr;
    QLabel *status_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *boxArea_ = nullptr;
    QPlainTextEdit *help_ = nullptr;
    QWidget *bottom_ = nullptr;
    QFrame *dirtyStrip_ = nullptr;
    QCheckBox *applyAuto_ = nullptr;
    QCheckBox *emptyEdit_ = nullptr;
    QLabel *rowsLabel_ = nullptr;
    QSpinBox *rowsSpin_ = nullptr;
    QPushButton *apply_ = nullptr;
    QPushButton *first_ = nullptr;
    QPushButton *prev_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *last_ = nullptr;
    QPushButton *addRecord_ = nullptr;
    QPushButton *ready_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *helpButton_ = nullptr;
};
