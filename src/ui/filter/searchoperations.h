#pragma once

#include <QObject>

#include <memory>

class HistoryComboBox;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class TListViewFindForm;
class TMainForm;

// Search and replace in the main window: the groups " Global Search " and " Global  Replace "
// on the page "Search Replace", and the column search window with the commands that open it
// ("Column Search" on the page, in the Edit menu, the grid's menu and the tool bar) and F3.
class SearchOperations : public QObject
{
    Q_OBJECT

public:
    explicit SearchOperations(TMainForm &form);
    ~SearchOperations() override;
    SearchOperations(const SearchOperations &) = delete;
    SearchOperations &operator=(const SearchOperations &) = delete;

    // The controls, by the program's names.
    HistoryComboBox *EditSearch1() const { return findText_; }
    QCheckBox *CBSearchCaseSens() const { return findCase_; }
    QPushButton *BtnSearch() const { return find_; }
    QLabel *Label14() const { return foundLabel_; }
    QPushButton *BtnDelSearch1() const { return clearFind_; }
    HistoryComboBox *EditSearch() const { return searchText_; }
    HistoryComboBox *EditReplace() const { return replaceText_; }
    QCheckBox *cbCaseSensReplace() const { return replaceCase_; }
    QPushButton *BtnReplace() const { return replace_; }
    QPushButton *BtnDelSearch() const { return clearSearch_; }
    QPushButton *BtnDelReplace() const { return clearReplace_; }
    QPushButton *BtnColSearch() const { return columnSearch_; }
    // "Column Search ..." in the grid's menu.
    QAction *columnSearchItem() const { return menuColumnSearch_; }
    TListViewFindForm &findForm() { return *findForm_; }

    // "Find": the next record from the global search start row whose line holds the text.
    void BtnSearchClick();
    // The text to find changed: the search starts at the top again.
    void EditSearch11Change();
    // "Replace": every occurrence in the whole document.
    void BtnReplaceClick();
    // Opens the column search window.
    void BtnColSearchClick();

    // Start-up: the three histories and the column search window's place.
    void loadSettings();
    // Exit: the histories, the column search window's histories and place.
    void saveSettings();

private:
    void buildControls();

    TMainForm &form_;
    HistoryComboBox *findText_ = nullptr;
    QCheckBox *findCase_ = nullptr;
    QPushButton *find_ = nullptr;
    QLabel *foundLabel_ = nullptr;
    QPushButton *clearFind_ = nullptr;
    HistoryComboBox *searchText_ = nullptr;
    HistoryComboBox *replaceText_ = nullptr;
    QCheckBox *replaceCase_ = nullptr;
    QPushButton *replace_ = nullptr;
    QPushButton *clearSearch_ = nullptr;
    QPushButton *clearReplace_ = nullptr;
    QPushButton *columnSearch_ = nullptr;
    QAction *menuColumnSearch_ = nullptr;
    std::unique_ptr<TListViewFindForm> findForm_;
    // The last found row of the global search (deselected before the next search).
    int lastFound_ = 0;
    // The document the global search position belongs to.
    QString searchedFile_;
};
