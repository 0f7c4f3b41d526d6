#pragma once

#include "common/casefold.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMainForm;
class TextOrder;

// The three sorts of the main window: a click on a column header (when "Column Sort" is
// on), "Global Sort" over the whole raw lines (ascending and descending by turns), and
// "Sort CSV file" on the "Sort" page, which puts the columns into the order of the page's
// column list and sorts by the checked columns. Texts are ordered by the locale the
// program runs in (LC_ALL, LC_COLLATE, LANG), with or without case as the settings say.
class SortOperations : public QObject
{
    Q_OBJECT

public:
    explicit SortOperations(TMainForm &form);
    ~SortOperations() override;
    SortOperations(const SortOperations &) = delete;
    SortOperations &operator=(const SortOperations &) = delete;

    // The settings were read: the toggles and choices show them.
    void LoadProperties();

    // The column sort on field column (from 0).
    void SortKolom(int column, bool ascending);
    void GlobalSort();
    void BtnSortClick();
    void TBtnColumnSort7Click();

    // A column sort is under way (header clicks then do nothing).
    bool sorting() const { return sorting_; }
    // The direction the next global sort takes.
    bool nextGlobalSortAscending() const { return !globalAscending_; }

    QAction *TBtnColumnSort7 = nullptr; // tool bar "Column Sort"
    QPushButton *BtnSort = nullptr;     // "Sort CSV file"
    QPushButton *BtnGlobalSort = nullptr;
    QGroupBox *rgSortOrder = nullptr; // " Sort Order "
    QRadioButton *rbAtoZ = nullptr;
    QRadioButton *rbZtoA = nullptr;
    QLabel *HowToSort = nullptr; // the page's fixed text

private:
    void placeControls();
    const TextOrder &textOrder(CaseRule rule);
    CaseRule columnSortCase() const;

    TMainForm &form_;
    bool sorting_ = false;
    bool globalAscending_ = false;
    std::unique_ptr<TextOrder> caseSensitive_;
    std::unique_ptr<TextOrder> caseInsensitive_;
};
