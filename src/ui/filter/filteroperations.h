#pragma once

#include "ops/filter.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class CsvListModel;
class HistoryComboBox;
class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMainForm;
class TNewCSV;

// The filter in the main window: the group " Filter " on the page "Filter and Dups", the
// marking of the grid's rows, "Save Filtered Items ..." and "Delete Filtered Items".
//
// The rule is read from the controls; the grid asks it about every row it paints (DoeFilter),
// the save and the delete about every line, through the same RecordFilter.
class FilterOperations : public QObject
{
    Q_OBJECT

public:
    explicit FilterOperations(TMainForm &form);
    ~FilterOperations() override;
    FilterOperations(const FilterOperations &) = delete;
    FilterOperations &operator=(const FilterOperations &) = delete;

    // The controls, by the program's names.
    HistoryComboBox *CFilter() const { return text_; }
    QPushButton *BtnDelFilter() const { return clearHistory_; }
    QCheckBox *cbFilter() const { return filterOn_; }
    QCheckBox *cbCaseSens() const { return caseSensitive_; }
    QCheckBox *cbReverseFilter() const { return reverse_; }
    QGroupBox *rgOptionsFilter() const { return options_; }
    QRadioButton *globalOption() const { return global_; }
    QRadioButton *exactOption() const { return exact_; }
    QCheckBox *lKolFilter() const { return columnFilter_; }
    QListWidget *lbColFilter() const;
    QPushButton *BtnSaveFilteredItems() const { return save_; }
    QPushButton *BtnDeleteFilteredItems() const { return delete_; }
    // "Delete Filtered Items" in the grid's menu.
    QAction *deleteFilteredItemsItem() const { return menuDelete_; }

    // The rule as the controls set it, for a grid of the given number of columns.
    FilterRule currentRule(int columns) const;

    // The grid's question about the row it is painting: true when it is marked. Nothing is
    // marked while "Set Filter" is off.
    bool DoeFilter(const TNewCSV &record);

    void BtnSaveFilteredItemsClick();
    void DeleteFilteredItems();

    // Start-up: "filerop", "lKolFilter" and the filter text's history.
    void loadSettings();
    // Exit: the same back.
    void saveSettings();

private:
    void buildControls();
    void registerRules();
    // The rule changed: the next row painted is judged anew, and the grid repaints.
    void ruleChanged();
    // A click on a check box or a column: the text joins its history, which is written.
    void optionClicked();
    // The rule both bulk operations apply; nullopt (after telling the user) when they must
    // not go ahead.
    std::optional<FilterRule> bulkRule();
    // Writes the lines the rule marks to fileName; backup is the file's backup made for it
    // (empty: none), put back when nothing was written.
    void SaveFilterdItems(const QString &fileName, const QString &backup, const FilterRule &rule);
    int gridColumns() const;

    TMainForm &form_;
    HistoryComboBox *text_ = nullptr;
    QPushButton *clearHistory_ = nullptr;
    QCheckBox *filterOn_ = nullptr;
    QCheckBox *caseSensitive_ = nullptr;
    QCheckBox *reverse_ = nullptr;
    QGroupBox *options_ = nullptr;
    QRadioButton *global_ = nullptr;
    QRadioButton *exact_ = nullptr;
    QCheckBox *columnFilter_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *delete_ = nullptr;
    QAction *menuDelete_ = nullptr;

    // The grid's filter, made from the controls when the rule or the grid changed.
    std::optional<RecordFilter> gridFilter_;
    bool gridFilterStale_ = true;
    QPointer<CsvListModel> model_;
};
