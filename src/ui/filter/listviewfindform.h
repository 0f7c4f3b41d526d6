#pragma once

#include "ops/search.h"

#include <QDialog>

class HistoryComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TMainForm;

// The column search window "Column Search": searches one column of the document, stepping
// from match to match ("Find", "Find next", also F3) or replacing in every matching record
// ("Replace all"). It stays on top of the main window without holding it.
//
// A run reads the cells from the document's lines and holds the main window in Busy mode, so
// no command can change the lines under it; "Stop!!", Esc and the main window's Stop end it.
class TListViewFindForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHistoryCapacity = 15;

    explicit TListViewFindForm(TMainForm &form);
    ~TListViewFindForm() override;

    // First opening in a run: the histories are read. Every opening: the column list is
    // refilled and the window shown.
    void Init();
    // Whether the window was opened in this run (F3 in the main window needs that).
    bool opened() const { return opened_; }
    bool searching() const { return searching_; }

    // The run of the main button ("Find", "Find next" or "Replace"; also F3).
    void btnSearchClick();
    // "Stop!!" and Esc.
    void BtnStopClick() { stop_ = true; }
    // "Close": status line and both flags cleared, the window hidden.
    void btnCloseClick();

    // Start-up: the window's place.
    void loadSettings();
    // Exit: the histories and the window's place.
    void saveSettings();

    // The controls, by the program's names.
    QComboBox *SearchColomn() const { return column_; }
    HistoryComboBox *cSearchText() const { return searchText_; }
    HistoryComboBox *cReplaceText() const { return replaceText_; }
    QCheckBox *cbExact() const { return exact_; }
    QCheckBox *cbCaseSensitive() const { return caseSensitive_; }
    QCheckBox *cbFromCursor() const { return fromCursor_; }
    QCheckBox *cbReplace() const { return replace_; }
    QPushButton *btnSearch() const { return search_; }
    QPushButton *BtnStop() const { return stopButton_; }
    QPushButton *btnClose() const { return close_; }
    QLabel *LabelError() const { return errors_; }
    QLabel *statusLine() const { return status_; }
    QProgressBar *progressBar() const { return progress_; }
    QWidget *upperPanel() const { return upper_; }

protected:
    bool event(QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    class RunContext;

    void buildControls();
    void fillColumns();
    void setMainButtonCaption();
    void clearContinue() { continue_ = false; }
    void setRunning(bool running);
    void countError();
    // The column and the text to find as the controls set them.
    ColumnSearchRule currentRule() const;
    // Replace all with a text that can't be written into a record: told and refused.
    bool refusesReplacement();

    TMainForm &form_;
    QWidget *upper_ = nullptr;
    QComboBox *column_ = nullptr;
    HistoryComboBox *searchText_ = nullptr;
    HistoryComboBox *replaceText_ = nullptr;
    QCheckBox *exact_ = nullptr;
    QCheckBox *caseSensitive_ = nullptr;
    QCheckBox *fromCursor_ = nullptr;
    QCheckBox *replace_ = nullptr;
    QPushButton *search_ = nullptr;
    QPushButton *stopButton_ = nullptr;
    QPushButton *close_ = nullptr;
    QLabel *errors_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;

    bool opened_ = false;
    bool searching_ = false;
    bool stop_ = false;
    // Set once a run examined a row or ended on a match: the next run starts after the
    // selected row.
    bool continue_ = false;
    int errorCount_ = 0;
    // The field last chosen here, and the header click it was last compared with.
    int lastColumn_ = -1;
    int seenHeaderClick_ = -1;
};
