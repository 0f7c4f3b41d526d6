#pragma once

#include "grid/gridsettings.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class ShellIntegration;
class TMainForm;

// The options dialog ("Options"): six pages chosen in a tree on the left. Some controls act
// at once so the user sees the result (hints, tab position, the elapsed-time label, the
// grid's colours, lines and widths, cell editing) and "Cancel" puts them back as they were
// when the dialog opened; the rest take effect with "OK". The page "4-System" also ties the
// program into the desktop for the user's own account.
class TOptionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TOptionForm(TMainForm &form, QWidget *parent = nullptr);
    ~TOptionForm() override;

    enum Page { pgMisc, pgMMisc, pgDQ, pgFilterManager, pgSystem, pgListview, pageCount };
    static QString pageCaption(int page);

    QStackedWidget *pages() const { return pages_; }
    QTreeWidget *TreeView1() const { return tree_; }
    // The page shown (from 0).
    int currentPage() const;
    void setCurrentPage(int page);

    void BtnOkClick();
    void BtnCancelClick();
    // The desktop commands of the page "4-System".
    void BtnRegisterClick();
    void BtnUnregisterClick();
    void BtnAddToExplorerClick();
    void Button1Click();
    void BtnSHortCutClick();

    // Page "0-Misc".
    QCheckBox *cbOpenLastUsed = nullptr;
    QCheckBox *cbTrim = nullptr;
    QCheckBox *cbShowHints = nullptr;
    QRadioButton *rbHintPopup = nullptr;
    QRadioButton *rbHintStatusbar = nullptr;
    QCheckBox *cbElapsedVisible = nullptr;
    QSpinBox *seMaxFiles = nullptr;
    QCheckBox *cbCharset = nullptr;
    QCheckBox *cbColumnSort = nullptr;
    QRadioButton *rbSortLeft = nullptr;
    QRadioButton *rbSortRight = nullptr;
    QCheckBox *cbCaseSens = nullptr;
    QSpinBox *seBackups = nullptr;
    QCheckBox *cbCheckInstalled = nullptr;
    QCheckBox *cbRemoveObsolete = nullptr;
    // Page "1-MMisc".
    QCheckBox *cbShowErrors = nullptr;
    QRadioButton *rbColStartOne = nullptr;
    QRadioButton *rbColStartZero = nullptr;
    QCheckBox *cbTaskbarVisible = nullptr;
    QCheckBox *cbTaskbarFullPath = nullptr;
    QCheckBox *cbSetFocus = nullptr;
    QCheckBox *cbAutoSave = nullptr;
    QSpinBox *seAutoSaveMinutes = nullptr;
    // Page "2-DQ".
    QCheckBox *cbDQ = nullptr;
    QRadioButton *rbDQAN = nullptr;
    QRadioButton *rbDQA = nullptr;
    QCheckBox *cbDQEmptyCells = nullptr;
    // Page "3-Filter Manager".
    QTreeWidget *lvFilters = nullptr;
    QLineEdit *edFilterName = nullptr;
    QLineEdit *edFilter = nullptr;
    QPushButton *btnFilterAdd = nullptr;
    QPushButton *btnFilterDelete = nullptr;
    QPushButton *btnFilterReplace = nullptr;
    // Page "4-System".
    QLineEdit *EditExt = nullptr;
    QLineEdit *EditFileType = nullptr;
    QLineEdit *EditDescription = nullptr;
    QPushButton *BtnRegister = nullptr;
    QPushButton *BtnUnregister = nullptr;
    QPushButton *BtnAddToExplorer = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *ShortcutEdit = nullptr;
    QPushButton *BtnSHortCut = nullptr;
    QLabel *lbSystemInfo = nullptr;
    QRadioButton *rbDialogSmallIcons = nullptr;
    QRadioButton *rbDialogDetails = nullptr;
    QRadioButton *rbDialogDefault = nullptr;
    // Page "5-Listview".
    QLabel *swOdd = nullptr;
    QLabel *swEven = nullptr;
    QLabel *swBackground = nullptr;
    QCheckBox *cbEvenOdd = nullptr;
    QPushButton *btnDefaultColors = nullptr;
    QPushButton *btnBackgroundColor = nullptr;
    QPushButton *btnEvenColor = nullptr;
    QPushButton *btnOddColor = nullptr;
    QCheckBox *cbBgIsEven = nullptr;
    QSpinBox *seColWidth = nullptr;
    QPushButton *btnApplyColWidth = nullptr;
    QCheckBox *cbSaveColWidths = nullptr;
    QCheckBox *cbSetMinColWidth = nullptr;
    QSpinBox *seMinColWidth = nullptr;
    QCheckBox *cbGridLines = nullptr;
    QRadioButton *rbTabs = nullptr;
    QRadioButton *rbButtons = nullptr;
    QRadioButton *rbFlatButtons = nullptr;
    QGroupBox *gbTabPosition = nullptr;
    QRadioButton *rbTabTop = nullptr;
    QRadioButton *rbTabBottom = nullptr;
    QCheckBox *cbCellEdit = nullptr;

    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Cancel, Escape and the close button put the immediate controls back.
    void reject() override;
    // Every close stores the page and the place.
    void done(int result) override;

private:
    // What the immediate controls change, as it stood when the dialog opened.
    struct Opening
    {
        bool hintNormal = true;
        bool showHint = true;
        int tabPos = 1;
        int tabStyle = 0;
        bool elapsedVisible = false;
        GridSettings grid;
        QList<int> columnWidths;
        bool cellEdit = false;
        bool setFocus = false;
        bool rebuildRequest = false;
    };

    QWidget *buildMisc();
    QWidget *buildMMisc();
    QWidget *buildDQ();
    QWidget *buildFilterManager();
    QWidget *buildSystem();
    QWidget *buildListview();
    QWidget *newPage(const QString &heading, QVBoxLayout *&layout);
    void buildTree();
    void FormCreate();
    void FormShow();
    void TreeView1Click(QTreeWidgetItem *item);

    // Immediate effects.
    void applyHints();
    void applyTabs();
    void applyGrid(const GridSettings &settings);
    GridSettings gridNow() const;
    void showSwatches();
    void chooseColour(int GridSettings::*member, const QString &title);
    void BtnDefaultColorsClick();
    void BtnApplyColWidthClick();
    void applyCellEdit(bool on);

    // The filter manager.
    void fillFilterList();
    void filterRowClicked();
    void BtnFilterAddClick();
    void BtnFilterDeleteClick();
    void BtnFilterReplaceClick();
    void storeFilterText();

    void restoreOpening();
    ShellIntegration shell() const;

    TMainForm &form_;
    QTreeWidget *tree_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    Opening opening_;
};

// "Options ...": the dialog, modal, for one use.
void showOptionsDialog(TMainForm &form);
