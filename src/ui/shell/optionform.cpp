/*
 * Builds the modal Options dialog: a tree on the left picks one of six stacked pages of option
 * controls, and OK and Cancel sit below. The constructor builds the pages, then the tree from each
 * page's group boxes, then reads the dialog's place and last page (FormCreate), then loads every
 * control and takes a snapshot of the starting state (FormShow). Many controls take effect at once
 * through the main window, the grid controller or the settings. BtnOkClick stores the rest and
 * writes the keys to the settings file, while Cancel or Escape go through reject, which puts the
 * snapshot back. Every close then goes through done, which saves the page and position.
 */
#include "optionform.h"

#include "mainform.h"
#include "toolpages.h"
#include "uiprompter.h"
#include "waitcursor.h"

#include "document/fileoperations.h"
#include "filter/sortoperations.h"
#include "grid/gridcolors.h"
#include "grid/gridcontroller.h"
#include "settings/tinifile.h"
#include "windows/shellintegration.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <deque>

namespace {

// Each tree item carries its page's index under this role, so a group's child node opens the same
// page as its page node.
constexpr int kOptionPageRole = Qt::UserRole;

// The colours "Default Colors" sets, in the stored 0x00BBGGRR layout.
constexpr int kDefaultOdd = 0x00CAFFFF;
constexpr int kDefaultEven = 0x00E6FFFF;
constexpr int kDefaultBackground = 0x00E6FFFF;

// A group box with the caption as the program writes it (with its spaces) and a layout.
template <class Layout> Layout *group(QWidget *parent, QVBoxLayout *into, const QString &caption, QGroupBox **box = nullptr)
{
    // The box's object name comes from its caption through captionObjectName with the "gb" prefix,
    // so the caption's spaces matter. The layout is installed on the box, the box goes into the
    // given page column, and the box is also handed back through the optional out parameter.
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(captionObjectName(QStringLiteral("gb"), caption));
    auto *layout = new Layout(g);
    into->addWidget(g);
    if (box)
        *box = g;
    return layout;
}

// Names the widget and adds it to the layout; a widget created without a parent gets one from the
// layout once the layout sits on a widget.
template <class W> W *add(QLayout *layout, W *widget, const QString &name)
{
    widget->setObjectName(name);
    layout->addWidget(widget);
    return widget;
}

QCheckBox *checkBox(QLayout *layout, const QString &caption, const QString &name)
{
    return add(layout, new QCheckBox(caption), name);
}

QRadioButton *radio(QLayout *layout, const QString &caption, const QString &name)
{
    return add(layout, new QRadioButton(caption), name);
}

// The step only changes how far the arrows move the value; typed values can be anything in
// min..max.
QSpinBox *spin(QLayout *layout, int min, int max, const QString &name, int step = 1)
{
    auto *box = add(layout, new QSpinBox, name);
    box->setRange(min, max);
    box->setSingleStep(step);
    return box;
}

// Radio buttons of one group box choose among themselves only.
void exclusive(QWidget *owner, std::initializer_list<QRadioButton *> buttons)
{
    // The button group belongs to the owner widget, so it lives as long as the page. The group is
    // exclusive by default, so checking one button unchecks the others listed.
    auto *groupOf = new QButtonGroup(owner);
    for (QRadioButton *b : buttons)
        groupOf->addButton(b);
}

void showColour(QLabel *swatch, int colour)
{
    // paintColor turns the stored colour value into a QColor, given the swatch's palette and
    // white; its name() goes into the style sheet with a grey border.
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                              .arg(paintColor(colour, swatch->palette(), Qt::white).name()));
}

} // namespace

QString TOptionForm::pageCaption(int page)
{
    // The index must match the order the constructor adds the pages in. Any index outside
    // 0..pageCount-1 gives an empty string.
    static const char *const captions[] = {"0-Misc", "1-MMisc", "2-DQ", "3-Filter Manager", "4-System",
                                           "5-Listview"};
    return page >= 0 && page < pageCount ? QString::fromLatin1(captions[page]) : QString();
}

TOptionForm::TOptionForm(TMainForm &form, QWidget *parent)
    : QDialog(parent ? parent : &form), form_(form)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    outer->addLayout(middle, 1);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setFixedWidth(170);
    middle->addWidget(tree_);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    middle->addWidget(pages_, 1);
    // This order sets each page's index in the stack, and it must match pageCaption and the page
    // numbers that buildTree and the saved iPage use.
    pages_->addWidget(buildMisc());
    pages_->addWidget(buildMMisc());
    pages_->addWidget(buildDQ());
    pages_->addWidget(buildFilterManager());
    pages_->addWidget(buildSystem());
    pages_->addWidget(buildListview());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BtnOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TOptionForm::BtnOkClick);
    connect(cancel_, &QPushButton::clicked, this, &TOptionForm::BtnCancelClick);

    // buildTree must come first, because FormCreate's setCurrentPage looks up the tree's top-level
    // items. FormShow comes last, because it reads the grid settings and snapshots them for
    // Cancel.
    buildTree();
    FormCreate();
    FormShow();
}

TOptionForm::~TOptionForm() = default;

QWidget *TOptionForm::newPage(const QString &heading, QVBoxLayout *&layout)
{
    // The page belongs to the stack, and the layout goes back through the reference so the caller
    // can add groups under the heading. The heading is bold and 1.3 times the normal point size,
    // so a 9-point font gives about 11.7 points.
    auto *page = new QWidget(pages_);
    layout = new QVBoxLayout(page);
    auto *title = new QLabel(heading, page);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setObjectName(QStringLiteral("PageHeading"));
    layout->addWidget(title);
    return page;
}

QWidget *TOptionForm::buildMisc()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("Miscellaneous"), page);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    page->addLayout(columns);

    auto *misc1 = group<QVBoxLayout>(w, left, QStringLiteral(" Misc 1 "));
    cbOpenLastUsed = checkBox(misc1, QStringLiteral("Open with Last Used File"), QStringLiteral("cbULUSF"));
    cbTrim = checkBox(misc1, QStringLiteral("Remove Leading and Trailing spaces"), QStringLiteral("cbTrim"));

    auto *hints = group<QVBoxLayout>(w, left, QStringLiteral(" Hints "));
    cbShowHints = checkBox(hints, QStringLiteral("Show Hints"), QStringLiteral("cbShowHints"));
    rbHintPopup = radio(hints, QStringLiteral("as Popup Windows"), QStringLiteral("rbHintPopup"));
    rbHintStatusbar = radio(hints, QStringLiteral("on Statusbar"), QStringLiteral("rbHintStatusbar"));
    // Switching between the two radio buttons sends toggled from both of them, so applyHints runs
    // twice. Each run reads the current check states and passes the same values on.
    exclusive(w, {rbHintPopup, rbHintStatusbar});
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(cbShowHints), static_cast<QAbstractButton *>(rbHintPopup),
                               static_cast<QAbstractButton *>(rbHintStatusbar)})
        connect(b, &QAbstractButton::toggled, this, &TOptionForm::applyHints);

    auto *misc2 = group<QHBoxLayout>(w, left, QStringLiteral(" Misc 2 "));
    misc2->addWidget(new QLabel(QStringLiteral("Set Elapsed TimeLabel")));
    cbElapsedVisible = checkBox(misc2, QStringLiteral("Visible"), QStringLiteral("cbElapsedVisible"));
    // The label shows or hides at once; Cancel restores the visibility recorded in FormShow.
    connect(cbElapsedVisible, &QCheckBox::toggled, this, [this](bool on) { form_.setElapsedLabelVisible(on); });

    auto *recent = group<QHBoxLayout>(w, left, QStringLiteral(" Recent Files "));
    recent->addWidget(new QLabel(QStringLiteral("Number of Files:")));
    // At least one recent file is kept; the value is stored at OK, and applyMaxFiles then acts on
    // it.
    seMaxFiles = spin(recent, 1, 1000, QStringLiteral("seMaxFiles"));

    auto *charset = group<QVBoxLayout>(w, left, QStringLiteral(" Charset "));
    cbCharset = checkBox(charset, QStringLiteral("Select Charset autom"), QStringLiteral("cbCharset"));
    // The grid's fonts here cover every script, so there is no character set to pick.
    cbCharset->setEnabled(false);
    cbCharset->setToolTip(QStringLiteral("Fonts here show every script"));

    auto *sort = group<QVBoxLayout>(w, right, QStringLiteral(" Column Sort "));
    cbColumnSort = checkBox(sort, QStringLiteral("Enable / Disable Column Sort"), QStringLiteral("cbColumnSort"));
    rbSortLeft = radio(sort, QStringLiteral("Left Mouse Click"), QStringLiteral("rbSortLeft"));
    rbSortRight = radio(sort, QStringLiteral("Right Mouse Click"), QStringLiteral("rbSortRight"));
    exclusive(w, {rbSortLeft, rbSortRight});
    cbCaseSens = checkBox(sort, QStringLiteral("Case Sensitivity"), QStringLiteral("cbCaseSens"));

    auto *backups = group<QHBoxLayout>(w, right, QStringLiteral(" Backup Files "));
    backups->addWidget(new QLabel(QStringLiteral("Number of Files:")));
    // Zero is allowed here, unlike the recent files box.
    seBackups = spin(backups, 0, 99, QStringLiteral("seBackups"));
    backups->addWidget(new QLabel(QStringLiteral("[extension is ~ + file extension]")));

    auto *programs = group<QVBoxLayout>(w, right, QStringLiteral(" Check Programs "));
    programs->addWidget(new QLabel(QStringLiteral("Check if Word, Excel, Access and OpenOffice are installed")));
    cbCheckInstalled = checkBox(programs, QStringLiteral("Check it"), QStringLiteral("cbCheckInstalled"));

    auto *obsolete = group<QVBoxLayout>(w, right, QStringLiteral(" Check Recent used Files  "));
    cbRemoveObsolete =
        checkBox(obsolete, QStringLiteral("Remove obsolete Files at Start"), QStringLiteral("cbRemoveObsolete"));
    left->addStretch(1);
    right->addStretch(1);
    return w;
}

QWidget *TOptionForm::buildMMisc()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("More Miscellaneous"), page);
    auto *errors = group<QVBoxLayout>(w, page, QStringLiteral(" Error Report  "));
    cbShowErrors = checkBox(errors, QStringLiteral(" Show Errors "), QStringLiteral("cbShowErrors"));

    auto *captions = group<QVBoxLayout>(w, page, QStringLiteral(" Column Caption Number "));
    rbColStartOne = radio(captions, QStringLiteral("Start with One (default)"), QStringLiteral("rbColStartOne"));
    rbColStartZero = radio(captions, QStringLiteral("Start with Zero"), QStringLiteral("rbColStartZero"));
    exclusive(w, {rbColStartOne, rbColStartZero});

    auto *taskbar = group<QVBoxLayout>(w, page, QStringLiteral(" Filename in Taskbar Button "));
    cbTaskbarVisible = checkBox(taskbar, QStringLiteral("Visible"), QStringLiteral("cbTaskbarVisible"));
    cbTaskbarFullPath = checkBox(taskbar, QStringLiteral("With full Path"), QStringLiteral("cbTaskbarFullPath"));

    auto *focus = group<QVBoxLayout>(w, page, QStringLiteral(" Set Focus and Auto Select "));
    cbSetFocus = checkBox(focus, QStringLiteral("Enable"), QStringLiteral("cbSetFocus"));
    // The focus option goes to the settings as soon as the box is toggled. FormCreate keeps the
    // starting value, and Cancel writes it back.
    connect(cbSetFocus, &QCheckBox::toggled, this, [this](bool on) { form_.settings().setValue(Key::lSetFocus, on); });

    auto *autosave = group<QHBoxLayout>(w, page, QStringLiteral(" Automatic save "));
    cbAutoSave = checkBox(autosave, QStringLiteral("your Work every"), QStringLiteral("cbAutoSave"));
    // Auto-save runs every 5 to 60 minutes, and the arrows move the value in steps of 5.
    seAutoSaveMinutes = spin(autosave, 5, 60, QStringLiteral("seAutoSaveMinutes"), 5);
    autosave->addWidget(new QLabel(QStringLiteral("Minutes")));
    autosave->addStretch(1);
    page->addStretch(1);
    return w;
}

QWidget *TOptionForm::buildDQ()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("Double Quotes"), page);
    page->addWidget(new QLabel(QStringLiteral("if DQ enabled items are surrounded by double quotes")));
    auto *dq = group<QVBoxLayout>(w, page, QStringLiteral(" Double Quotes "));
    // The quoting options take effect only at OK, where a change can mark a named document for
    // rebuilding.
    cbDQ = checkBox(dq, QStringLiteral("Save CSV File with Double Quotes"), QStringLiteral("cbDQ"));
    rbDQAN = radio(dq, QStringLiteral("Alpha Numeric Items  [A .. Z]  [a .. z]  [0 .. 9]"), QStringLiteral("rbDQAN"));
    rbDQA = radio(dq, QStringLiteral("Alpha Items [A .. Z]  [a .. z]"), QStringLiteral("rbDQA"));
    exclusive(w, {rbDQAN, rbDQA});
    cbDQEmptyCells = checkBox(dq, QStringLiteral("Quote empty Cells also"), QStringLiteral("cbDQEmptyCells"));
    page->addStretch(1);
    return w;
}

QWidget *TOptionForm::buildFilterManager()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("Add / Delete Filter"), page);
    lvFilters = new QTreeWidget(w);
    lvFilters->setObjectName(QStringLiteral("lvFilters"));
    lvFilters->setColumnCount(2);
    lvFilters->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Filter")});
    lvFilters->setRootIsDecorated(false);
    lvFilters->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can be dragged within the list to reorder it. The rowsRemoved connection below saves
    // the new order once a move is done.
    lvFilters->setDragDropMode(QAbstractItemView::InternalMove);
    lvFilters->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    page->addWidget(lvFilters, 1);
    page->addWidget(new QLabel(QStringLiteral("Drag and Drop to reorder Items")));
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Filter Name:")), 0, 0);
    edFilterName = new QLineEdit(w);
    edFilterName->setObjectName(QStringLiteral("edFilterName"));
    fields->addWidget(edFilterName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Filter:")), 1, 0);
    edFilter = new QLineEdit(w);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    fields->addWidget(edFilter, 1, 1);
    page->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    btnFilterAdd = add(buttons, new QPushButton(QStringLiteral("Add")), QStringLiteral("btnFilterAdd"));
    btnFilterDelete = add(buttons, new QPushButton(QStringLiteral("Delete")), QStringLiteral("btnFilterDelete"));
    btnFilterReplace = add(buttons, new QPushButton(QStringLiteral("Replace")), QStringLiteral("btnFilterReplace"));
    buttons->addStretch(1);
    page->addLayout(buttons);
    connect(lvFilters, &QTreeWidget::itemClicked, this, &TOptionForm::filterRowClicked);
    connect(btnFilterAdd, &QPushButton::clicked, this, &TOptionForm::BtnFilterAddClick);
    connect(btnFilterDelete, &QPushButton::clicked, this, &TOptionForm::BtnFilterDeleteClick);
    connect(btnFilterReplace, &QPushButton::clicked, this, &TOptionForm::BtnFilterReplaceClick);
    // A row dragged to another place: the filter text follows the new order (a move is an
    // insert and a removal; after the removal the list is whole again).
    connect(lvFilters->model(), &QAbstractItemModel::rowsRemoved, this, [this] { storeFilterText(); });
    return w;
}

QWidget *TOptionForm::buildSystem()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("System"), page);
    page->addWidget(new QLabel(QStringLiteral(" for your user account only "), w));
    auto *associate = group<QGridLayout>(w, page, QStringLiteral(" Associate Tabvo "));
    // Each field is a caption in column 0 and a prefilled line edit in column 1 of the association
    // grid, one row per call; the edits are read only when a button is clicked.
    auto field = [w, associate](const QString &caption, const QString &name, const QString &text, int row) {
        associate->addWidget(new QLabel(caption, w), row, 0);
        auto *edit = new QLineEdit(text, w);
        edit->setObjectName(name);
        associate->addWidget(edit, row, 1);
        return edit;
    };
    EditExt = field(QStringLiteral("Extension with Dot:"), QStringLiteral("EditExt"), QStringLiteral(".csv"), 0);
    EditFileType = field(QStringLiteral("File Type:"), QStringLiteral("EditFileType"), QStringLiteral("CSV-file"), 1);
    EditDescription =
        field(QStringLiteral("Description:"), QStringLiteral("EditDescription"), QStringLiteral("CSV-file"), 2);
    auto *associateButtons = new QHBoxLayout;
    BtnRegister = add(associateButtons, new QPushButton(QStringLiteral("Associate Tabvo with Extension")),
                      QStringLiteral("BtnRegister"));
    BtnUnregister = add(associateButtons, new QPushButton(QStringLiteral("Remove Association")),
                        QStringLiteral("BtnUnregister"));
    // The two association buttons span both columns of the row under the three fields.
    associate->addLayout(associateButtons, 3, 0, 1, 2);
    auto *openWith = new QHBoxLayout;
    BtnAddToExplorer = add(openWith, new QPushButton(QStringLiteral("Add Tabvo to the Open With Menu")),
                           QStringLiteral("BtnAddToExplorer"));
    Button1 = add(openWith, new QPushButton(QStringLiteral("Remove Tabvo from the Open With Menu")),
                  QStringLiteral("Button1"));
    page->addLayout(openWith);
    auto *shortcut = group<QHBoxLayout>(w, page, QStringLiteral(" Shortcut on Desktop "));
    shortcut->addWidget(new QLabel(QStringLiteral("shortcut text:"), w));
    ShortcutEdit = add(shortcut, new QLineEdit(QStringLiteral("shortcut to Tabvo")), QStringLiteral("ShortcutEdit"));
    BtnSHortCut = add(shortcut, new QPushButton(QStringLiteral("Create Shortcut")), QStringLiteral("BtnSHortCut"));
    connect(BtnRegister, &QPushButton::clicked, this, &TOptionForm::BtnRegisterClick);
    connect(BtnUnregister, &QPushButton::clicked, this, &TOptionForm::BtnUnregisterClick);
    connect(BtnAddToExplorer, &QPushButton::clicked, this, &TOptionForm::BtnAddToExplorerClick);
    connect(Button1, &QPushButton::clicked, this, &TOptionForm::Button1Click);
    connect(BtnSHortCut, &QPushButton::clicked, this, &TOptionForm::BtnSHortCutClick);

    auto *info = group<QVBoxLayout>(w, page, QStringLiteral(" System Information "));
    lbSystemInfo = add(info, new QLabel, QStringLiteral("lbSystemInfo"));
    // The product name and kernel version are read once, when the page is built.
    lbSystemInfo->setText(QSysInfo::prettyProductName() + QLatin1Char('\n') + QStringLiteral("build ") +
                          QSysInfo::kernelVersion());

    auto *dialogs = group<QHBoxLayout>(w, page, QStringLiteral(" Open / Save Dialogs "));
    rbDialogSmallIcons = radio(dialogs, QStringLiteral("Small Icons"), QStringLiteral("rbDialogSmallIcons"));
    rbDialogDetails = radio(dialogs, QStringLiteral("Details"), QStringLiteral("rbDialogDetails"));
    rbDialogDefault = radio(dialogs, QStringLiteral("Default"), QStringLiteral("rbDialogDefault"));
    exclusive(w, {rbDialogSmallIcons, rbDialogDetails, rbDialogDefault});
    page->addStretch(1);
    return w;
}

QWidget *TOptionForm::buildListview()
{
    QVBoxLayout *page = nullptr;
    QWidget *w = newPage(QStringLiteral("Listview"), page);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    page->addLayout(columns);

    auto *colours = group<QGridLayout>(w, left, QStringLiteral(" Colors "));
    // A swatch is a fixed 48x18 label whose style sheet showColour sets; it sits in column 1 of
    // the given row, next to its caption.
    auto swatch = [w, colours](const QString &caption, const QString &name, int row) {
        colours->addWidget(new QLabel(caption, w), row, 0);
        auto *label = new QLabel(w);
        label->setObjectName(name);
        label->setFixedSize(48, 18);
        colours->addWidget(label, row, 1);
        return label;
    };
    swOdd = swatch(QStringLiteral("Odd Row"), QStringLiteral("swOdd"), 0);
    swEven = swatch(QStringLiteral("Even Row"), QStringLiteral("swEven"), 1);
    swBackground = swatch(QStringLiteral("Background"), QStringLiteral("swBackground"), 2);
    auto button = [w, colours](const QString &caption, const QString &name, int row, int column) {
        auto *b = new QPushButton(caption, w);
        b->setObjectName(name);
        colours->addWidget(b, row, column);
        return b;
    };
    cbEvenOdd = new QCheckBox(QStringLiteral("Colors Even and Odd Rows"), w);
    cbEvenOdd->setObjectName(QStringLiteral("cbEvenOdd"));
    colours->addWidget(cbEvenOdd, 3, 0, 1, 3);
    // The buttons fill column 2 by row: defaults beside Odd, Even beside Even, Background beside
    // Background. "Odd Color" sits in row 4, next to the "BG Color = Even Color" box, which spans
    // columns 0 and 1.
    btnDefaultColors = button(QStringLiteral("Default Colors"), QStringLiteral("btnDefaultColors"), 0, 2);
    btnBackgroundColor = button(QStringLiteral("Background Color"), QStringLiteral("btnBackgroundColor"), 2, 2);
    btnEvenColor = button(QStringLiteral("Even Color"), QStringLiteral("btnEvenColor"), 1, 2);
    btnOddColor = button(QStringLiteral("Odd Color"), QStringLiteral("btnOddColor"), 4, 2);
    cbBgIsEven = new QCheckBox(QStringLiteral("BG Color = Even Color"), w);
    cbBgIsEven->setObjectName(QStringLiteral("cbBgIsEven"));
    colours->addWidget(cbBgIsEven, 4, 0, 1, 2);
    // Each grid option here reads the grid's current settings, changes one field and applies them
    // all through applyGrid, so the grid, the stored keys and the swatches stay in step.
    connect(cbEvenOdd, &QCheckBox::toggled, this, [this](bool on) {
        GridSettings s = gridNow();
        s.evenOdd = on;
        applyGrid(s);
    });
    // Checking the box copies the even colour to the background. Unchecking it leaves the
    // background as it is; from then on a new even colour no longer carries over to it.
    connect(cbBgIsEven, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        GridSettings s = gridNow();
        s.bgColor = s.evenColor;
        applyGrid(s);
    });
    connect(btnDefaultColors, &QPushButton::clicked, this, &TOptionForm::BtnDefaultColorsClick);
    // Each colour button passes a pointer to the field it edits, so one chooseColour serves all
    // three.
    connect(btnBackgroundColor, &QPushButton::clicked, this,
            [this] { chooseColour(&GridSettings::bgColor, QStringLiteral("Background Color")); });
    connect(btnEvenColor, &QPushButton::clicked, this,
            [this] { chooseColour(&GridSettings::evenColor, QStringLiteral("Even Color")); });
    connect(btnOddColor, &QPushButton::clicked, this,
            [this] { chooseColour(&GridSettings::oddColor, QStringLiteral("Odd Color")); });

    auto *widths = group<QGridLayout>(w, left, QStringLiteral(" Column Width "));
    widths->addWidget(new QLabel(QStringLiteral("Column Width:"), w), 0, 0);
    seColWidth = new QSpinBox(w);
    seColWidth->setObjectName(QStringLiteral("seColWidth"));
    // The default width is 1 to 2000 and reaches the grid only through Apply or OK.
    seColWidth->setRange(1, 2000);
    widths->addWidget(seColWidth, 0, 1);
    btnApplyColWidth = new QPushButton(QStringLiteral("Apply"), w);
    btnApplyColWidth->setObjectName(QStringLiteral("btnApplyColWidth"));
    widths->addWidget(btnApplyColWidth, 0, 2);
    cbSaveColWidths = new QCheckBox(QStringLiteral("Save Column Widths"), w);
    cbSaveColWidths->setObjectName(QStringLiteral("cbSaveColWidths"));
    widths->addWidget(cbSaveColWidths, 1, 0, 1, 3);
    cbSetMinColWidth = new QCheckBox(QStringLiteral("Set Min Col Width"), w);
    cbSetMinColWidth->setObjectName(QStringLiteral("cbSetMinColWidth"));
    widths->addWidget(cbSetMinColWidth, 2, 0);
    widths->addWidget(new QLabel(QStringLiteral("min Width:"), w), 2, 1);
    seMinColWidth = new QSpinBox(w);
    seMinColWidth->setObjectName(QStringLiteral("seMinColWidth"));
    seMinColWidth->setRange(1, 2000);
    widths->addWidget(seMinColWidth, 2, 2);
    connect(btnApplyColWidth, &QPushButton::clicked, this, &TOptionForm::BtnApplyColWidthClick);
    // Saving widths and the minimum-width switch apply at once, while the minimum value itself
    // waits for OK.
    connect(cbSaveColWidths, &QCheckBox::toggled, this, [this](bool on) {
        GridSettings s = gridNow();
        s.saveColumnWidths = on;
        applyGrid(s);
    });
    connect(cbSetMinColWidth, &QCheckBox::toggled, this, [this](bool on) {
        GridSettings s = gridNow();
        s.useMinimumWidth = on;
        applyGrid(s);
    });

    auto *lines = group<QVBoxLayout>(w, right, QStringLiteral(" Gridlines "));
    cbGridLines = checkBox(lines, QStringLiteral("Visible"), QStringLiteral("cbGridLines"));
    connect(cbGridLines, &QCheckBox::toggled, this, [this](bool on) {
        GridSettings s = gridNow();
        s.gridLines = on;
        applyGrid(s);
    });

    auto *style = group<QVBoxLayout>(w, right, QStringLiteral(" Tab Style "));
    rbTabs = radio(style, QStringLiteral("Tabs"), QStringLiteral("rbTabs"));
    rbButtons = radio(style, QStringLiteral("Buttons"), QStringLiteral("rbButtons"));
    rbFlatButtons = radio(style, QStringLiteral("Flat Buttons"), QStringLiteral("rbFlatButtons"));
    exclusive(w, {rbTabs, rbButtons, rbFlatButtons});
    auto *position = group<QVBoxLayout>(w, right, QStringLiteral(" Tab Position "), &gbTabPosition);
    rbTabTop = radio(position, QStringLiteral("Top"), QStringLiteral("rbTabTop"));
    rbTabBottom = radio(position, QStringLiteral("Bottom"), QStringLiteral("rbTabBottom"));
    exclusive(w, {rbTabTop, rbTabBottom});
    // All five buttons call applyTabs, which reads the whole set again, so the order of the
    // toggles doesn't matter.
    for (QRadioButton *b : {rbTabs, rbButtons, rbFlatButtons, rbTabTop, rbTabBottom})
        connect(b, &QRadioButton::toggled, this, &TOptionForm::applyTabs);

    auto *cellEdit = group<QVBoxLayout>(w, right, QStringLiteral(" Cell Edit "));
    cbCellEdit = checkBox(cellEdit, QStringLiteral("Active"), QStringLiteral("cbCellEdit"));
    // Cell editing is stored and shown on the Tools menu at once; Cancel puts back the starting
    // value.
    connect(cbCellEdit, &QCheckBox::toggled, this, &TOptionForm::applyCellEdit);
    left->addStretch(1);
    right->addStretch(1);
    return w;
}

void TOptionForm::buildTree()
{
    // There is one top-level node per page, in page order, so topLevelItem(page) is that page's
    // node.
    for (int page = 0; page < pageCount; ++page) {
        auto *node = new QTreeWidgetItem(tree_, QStringList{pageCaption(page)});
        node->setData(0, kOptionPageRole, page);
        // findChildren searches the whole tree of widgets below the page. The parent check keeps
        // only the group boxes that sit right on the page, and boxes whose trimmed title is empty
        // get no node.
        const QList<QGroupBox *> groups = pages_->widget(page)->findChildren<QGroupBox *>();
        for (const QGroupBox *g : groups) {
            if (g->title().trimmed().isEmpty() || g->parentWidget() != pages_->widget(page))
                continue;
            // The child node takes the trimmed title, so the padded captions such as " Misc 1 "
            // appear without their spaces.
            auto *child = new QTreeWidgetItem(node, QStringList{g->title().trimmed()});
            child->setData(0, kOptionPageRole, page);
        }
    }
    // A click can land on the item that is already current, where currentItemChanged doesn't fire,
    // so clicks switch the page too.
    connect(tree_, &QTreeWidget::itemClicked, this, &TOptionForm::TreeView1Click);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                // The selected node is shown in bold; keys move through the tree too.
                for (QTreeWidgetItem *item : {previous, current}) {
                    if (!item)
                        continue;
                    QFont f = item->font(0);
                    f.setBold(item == current);
                    item->setFont(0, f);
                }
                if (current)
                    TreeView1Click(current);
            });
}

void TOptionForm::TreeView1Click(QTreeWidgetItem *item)
{
    // A child node and its page node hold the same index, so either one opens the whole page.
    if (item)
        pages_->setCurrentIndex(item->data(0, kOptionPageRole).toInt());
}

int TOptionForm::currentPage() const
{
    return pages_->currentIndex();
}

void TOptionForm::setCurrentPage(int page)
{
    // An out-of-range page is ignored, and the dialog stays on whatever page it shows.
    if (page < 0 || page >= pageCount)
        return;
    // Making the node current sends currentItemChanged, which makes it bold and switches the page.
    // The direct setCurrentIndex below covers the node that is already current, and the case where
    // the tree's signals are blocked.
    tree_->setCurrentItem(tree_->topLevelItem(page));
    pages_->setCurrentIndex(page);
}

void TOptionForm::FormCreate()
{
    const TIniFile ini(form_.settingsLocation().iniFileName());
    // The dialog's position comes straight from the settings file, as done wrote it at the last
    // close.
    move(AppSettings::readInt(ini, Key::deleft), AppSettings::readInt(ini, Key::detop));
    // This is the focus option as it stands before the dialog can change it; Cancel writes it
    // back.
    opening_.setFocus = form_.settings().boolValue(Key::lSetFocus);
    const int page = AppSettings::readInt(ini, Key::iPage);
    // An invalid saved page, such as 7 or -1, opens page 0.
    setCurrentPage(page >= 0 && page < pageCount ? page : 0);
    tree_->expandAll();
}

void TOptionForm::FormShow()
{
    const AppSettings &s = form_.settings();
    const GridSettings grid = form_.gridController().settings();
    // This snapshot is what restoreOpening puts back on Cancel: hints, tabs, the elapsed label,
    // the grid settings and column widths, cell editing and the rebuild request.
    opening_.hintNormal = form_.hintNormal();
    opening_.showHint = form_.showHint();
    opening_.tabPos = form_.GetTheTabPos();
    opening_.tabStyle = s.intValue(Key::TStyle);
    opening_.elapsedVisible = !form_.ElapsedLabel->isHidden();
    opening_.grid = grid;
    opening_.columnWidths = form_.gridController().columnWidths();
    opening_.cellEdit = s.boolValue(Key::lCellEdit);
    opening_.rebuildRequest = form_.fileOperations().rebuildRequest();

    // The controls take the values as they stand; their immediate effects then change
    // nothing.
    const QSignalBlocker blockTree(tree_);
    // Every button in the dialog is blocked while the controls are loaded, so the immediate
    // effects don't run and the snapshot above stays true. A deque keeps each blocker where it is
    // as more are added, and all of them unblock when FormShow returns. Spin boxes aren't blocked;
    // none of them has an immediate effect.
    std::deque<QSignalBlocker> blockers;
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        blockers.emplace_back(b);

    cbOpenLastUsed->setChecked(s.boolValue(Key::ULUSF));
    cbTrim->setChecked(s.boolValue(Key::trim));
    cbShowHints->setChecked(opening_.showHint);
    (opening_.hintNormal ? rbHintPopup : rbHintStatusbar)->setChecked(true);
    cbElapsedVisible->setChecked(opening_.elapsedVisible);
    seMaxFiles->setValue(s.intValue(Key::maxfiles));
    cbCharset->setChecked(s.boolValue(Key::lCharSet));
    cbColumnSort->setChecked(s.boolValue(Key::sKol));
    (s.boolValue(Key::sLC) ? rbSortLeft : rbSortRight)->setChecked(true);
    cbCaseSens->setChecked(s.boolValue(Key::lCaseSens));
    seBackups->setValue(s.intValue(Key::iNumberOfBackUps));
    cbCheckInstalled->setChecked(s.boolValue(Key::lCheckInstalled));
    cbRemoveObsolete->setChecked(s.boolValue(Key::remobsolatefiles));

    cbShowErrors->setChecked(form_.showErrors());
    (grid.colstart == 0 ? rbColStartZero : rbColStartOne)->setChecked(true);
    cbTaskbarVisible->setChecked(s.boolValue(Key::lFilenameVisTaskbar));
    cbTaskbarFullPath->setChecked(s.boolValue(Key::lFilenameVisTaskbarFP));
    cbSetFocus->setChecked(s.boolValue(Key::lSetFocus));
    cbAutoSave->setChecked(s.boolValue(Key::lAutoSave));
    seAutoSaveMinutes->setValue(s.intValue(Key::iAutoSaveTime));

    cbDQ->setChecked(s.boolValue(Key::DQ));
    (s.boolValue(Key::DQA) && !s.boolValue(Key::DQAN) ? rbDQA : rbDQAN)->setChecked(true);
    cbDQEmptyCells->setChecked(s.boolValue(Key::lDQEmptyCells));

    // 0 picks Small Icons, 2 picks Default, and any other stored value, 1 included, picks Details.
    switch (s.intValue(Key::DialogType)) {
    case 0:
        rbDialogSmallIcons->setChecked(true);
        break;
    case 2:
        rbDialogDefault->setChecked(true);
        break;
    default:
        rbDialogDetails->setChecked(true);
        break;
    }

    cbEvenOdd->setChecked(grid.evenOdd);
    cbBgIsEven->setChecked(grid.bgColor == grid.evenColor);
    seColWidth->setValue(grid.defaultColumnWidth);
    cbSaveColWidths->setChecked(grid.saveColumnWidths);
    cbSetMinColWidth->setChecked(grid.useMinimumWidth);
    seMinColWidth->setValue(grid.minimumWidth);
    cbGridLines->setChecked(grid.gridLines);
    // 1 picks Buttons, 2 picks Flat Buttons, and anything else picks Tabs. With the toggles
    // blocked, the position group's enabled state is set by hand just below.
    switch (opening_.tabStyle) {
    case 1:
        rbButtons->setChecked(true);
        break;
    case 2:
        rbFlatButtons->setChecked(true);
        break;
    default:
        rbTabs->setChecked(true);
        break;
    }
    gbTabPosition->setEnabled(rbTabs->isChecked());
    (opening_.tabPos == 2 ? rbTabBottom : rbTabTop)->setChecked(true);
    cbCellEdit->setChecked(opening_.cellEdit);
    // Neither the swatches nor the filter list depend on the blocked buttons, so they are filled
    // last from the current settings.
    showSwatches();
    fillFilterList();
}

// ---- immediate effects ----

void TOptionForm::applyHints()
{
    // The popup flag comes first and the show flag second; OK calls this again so the stored keys
    // match the window.
    form_.setHintOptions(rbHintPopup->isChecked(), cbShowHints->isChecked());
}

void TOptionForm::applyTabs()
{
    // Buttons give 1, Flat Buttons 2 and Tabs 0, the same numbers FormShow reads from TStyle.
    const int style = rbButtons->isChecked() ? 1 : rbFlatButtons->isChecked() ? 2 : 0;
    // The style is kept for the next start; the pages look the same in every style here.
    form_.settings().setValue(Key::TStyle, style);
    gbTabPosition->setEnabled(style == 0);
    // Position 2 is bottom and 1 is top, the numbers FormShow checks against 2.
    form_.SetTheTabPos(rbTabBottom->isChecked() ? 2 : 1);
}

GridSettings TOptionForm::gridNow() const
{
    return form_.gridController().settings();
}

void TOptionForm::applyGrid(const GridSettings &settings)
{
    // The controller gets the settings first, then storeGridSettings writes the grid's own keys.
    // The keys below are set as well, so the settings hold the dialog's values even before the
    // grid saves at exit.
    form_.gridController().applySettings(settings);
    storeGridSettings(settings, form_.settings());
    // The keys of this dialog that the grid does not write back at exit itself.
    AppSettings &s = form_.settings();
    s.setColour(Key::OColor, settings.oddColor);
    s.setColour(Key::EColor, settings.evenColor);
    s.setColour(Key::BGColor, settings.bgColor);
    s.setValue(Key::evenodd, settings.evenOdd);
    s.setValue(Key::colwidth, settings.defaultColumnWidth);
    s.setValue(Key::lcolwidth, settings.saveColumnWidths);
    s.setValue(Key::lsetcolwidth, settings.useMinimumWidth);
    s.setValue(Key::iCW, settings.minimumWidth);
    s.setValue(Key::Colstart, settings.colstart);
    // The viewport is repainted so new row colours and grid lines show at once, without waiting
    // for the next scroll.
    form_.gridController().ListView()->viewport()->update();
    showSwatches();
}

void TOptionForm::showSwatches()
{
    const GridSettings s = gridNow();
    showColour(swOdd, s.oddColor);
    showColour(swEven, s.evenColor);
    showColour(swBackground, s.bgColor);
}

void TOptionForm::chooseColour(int GridSettings::*member, const QString &title)
{
    GridSettings s = gridNow();
    // The current colour, converted for painting, is the dialog's starting choice. A cancelled
    // choice (an empty optional) changes nothing.
    const auto chosen = form_.prompter().chooseColor(title, paintColor(s.*member, palette(), Qt::white));
    if (!chosen)
        return;
    // storedColor turns the chosen QColor back into the stored layout that GridSettings holds.
    s.*member = storedColor(*chosen);
    // While "BG Color = Even Color" is checked, a new even colour also becomes the background;
    // changing the other colours doesn't touch it.
    if (member == &GridSettings::evenColor && cbBgIsEven->isChecked())
        s.bgColor = s.evenColor;
    applyGrid(s);
}

void TOptionForm::BtnDefaultColorsClick()
{
    GridSettings s = gridNow();
    // The three defaults replace only the colours, while the even/odd switch and the other grid
    // options keep their values.
    s.oddColor = kDefaultOdd;
    s.evenColor = kDefaultEven;
    s.bgColor = kDefaultBackground;
    applyGrid(s);
}

void TOptionForm::BtnApplyColWidthClick()
{
    GridSettings s = gridNow();
    s.defaultColumnWidth = seColWidth->value();
    applyGrid(s);
    // The new default width is applied and stored first, so SetColWidth works with it.
    form_.gridController().SetColWidth();
}

void TOptionForm::applyCellEdit(bool on)
{
    // The menu item is found by its object name, built from the "mi" prefix and the caption. If
    // there is no such item, only the setting changes.
    form_.settings().setValue(Key::lCellEdit, on);
    // The Tools menu's "Cell Edit" item shows the option as its check mark.
    if (auto *item = form_.findChild<QAction *>(captionObjectName(QStringLiteral("mi"), QStringLiteral("Cell Edit"))))
        item->setChecked(on);
}

// ---- the filter manager ----

void TOptionForm::fillFilterList()
{
    // With the model's signals blocked, clearing the list doesn't send rowsRemoved, so the stored
    // filter text isn't overwritten by an empty list while it is being read.
    const QSignalBlocker block(lvFilters->model());
    lvFilters->clear();
    // The stored text alternates name and pattern, separated by '|'.
    const QStringList parts = form_.settings().stringValue(Key::cDialFilter).split(QLatin1Char('|'));
    QStringList names;
    // The names sit at even indexes and each pattern follows its name. A trailing name without a
    // pattern is dropped, so "A|*.csv|B" gives the single row A.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A repeated name keeps only its first pattern: "A|*.csv|B|*.txt|A|*.x" gives the rows A
        // and B.
        if (names.contains(parts.at(i)))
            continue;
        names << parts.at(i);
        auto *row = new QTreeWidgetItem(lvFilters, QStringList{parts.at(i), parts.at(i + 1)});
        // Rows are dropped between rows, never into one.
        row->setFlags(row->flags() & ~Qt::ItemIsDropEnabled);
    }
    // The edit boxes start with the first filter; if the list is empty they keep their text.
    if (QTreeWidgetItem *first = lvFilters->topLevelItem(0)) {
        edFilterName->setText(first->text(0));
        edFilter->setText(first->text(1));
    }
    // Replace stays off until a row is clicked, because it works on the current row.
    btnFilterReplace->setEnabled(false);
}

void TOptionForm::filterRowClicked()
{
    QTreeWidgetItem *row = lvFilters->currentItem();
    // Replace is usable only while a row is current.
    btnFilterReplace->setEnabled(row != nullptr);
    if (!row)
        return;
    edFilterName->setText(row->text(0));
    edFilter->setText(row->text(1));
}

void TOptionForm::BtnFilterAddClick()
{
    const QString name = edFilterName->text();
    const QString pattern = edFilter->text();
    // An add is refused without a name or a pattern, and also when a row with exactly this name
    // exists, so names stay unique when added.
    if (name.isEmpty() || pattern.isEmpty() || !lvFilters->findItems(name, Qt::MatchExactly, 0).isEmpty())
        return;
    auto *row = new QTreeWidgetItem(lvFilters, QStringList{name, pattern});
    // The new row goes to the end, and like the loaded rows it can't take a drop onto itself.
    row->setFlags(row->flags() & ~Qt::ItemIsDropEnabled);
    storeFilterText();
}

void TOptionForm::BtnFilterDeleteClick()
{
    QTreeWidgetItem *row = lvFilters->currentItem();
    // The row must be both current and selected; a current row whose selection was cleared is left
    // alone.
    if (!row || !row->isSelected())
        return;
    if (form_.prompter().message(MessageKind::Confirmation, Prompter::programTitle(),
                                 QStringLiteral("Are you sure to delete selected filter"),
                                 DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return;
    delete row; // the list's rowsRemoved stores the filter text
    // After the delete, another row may have become current, and Replace follows it.
    btnFilterReplace->setEnabled(lvFilters->currentItem() != nullptr);
}

void TOptionForm::BtnFilterReplaceClick()
{
    QTreeWidgetItem *row = lvFilters->currentItem();
    // This keeps the same rule as Delete: the row must be current and selected, and if not, the
    // user is told to select one.
    if (!row || !row->isSelected()) {
        form_.prompter().information(QStringLiteral("Select a filter to edit"));
        return;
    }
    row->setText(0, edFilterName->text());
    row->setText(1, edFilter->text());
    // Both columns of the row are overwritten, then the whole list is stored again.
    storeFilterText();
}

void TOptionForm::storeFilterText()
{
    QStringList parts;
    for (int i = 0; i < lvFilters->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvFilters->topLevelItem(i);
        parts << row->text(0) << row->text(1);
    }
    // The list is written back in row order as name|pattern pairs, the format fillFilterList
    // reads.
    form_.settings().setValue(Key::cDialFilter, parts.join(QLatin1Char('|')));
}

// ---- OK and Cancel ----

void TOptionForm::BtnOkClick()
{
    // Some options were already stored when their controls changed; OK stores the rest and settles
    // the immediate ones.
    AppSettings &s = form_.settings();
    // The keys the dialog stores now go to the file in one write, before the close stores
    // the page and the place.
    {
    // All keys written here go out in one batch that ends at the closing brace, before done opens
    // its own batch for the page and the window position.
    TIniFile ini(form_.settingsLocation().iniFileName());
    const TIniFile::Batch batch(ini);
    // keep stores a value in memory with the type the QVariant holds (bool, int, or text for
    // anything else) and also writes that key to the file in the open batch. Keys set with
    // setValue alone change only the settings in memory here.
    auto keep = [&s, &ini](Key key, const QVariant &value) {
        if (value.typeId() == QMetaType::Bool)
            s.setValue(key, value.toBool());
        else if (value.typeId() == QMetaType::Int)
            s.setValue(key, value.toInt());
        else
            s.setValue(key, value.toString());
        AppSettings::writeKey(ini, key, value);
    };

    // 1. Page, hints, tabs.
    AppSettings::writeKey(ini, Key::iPage, currentPage());
    // Hints and tabs are applied once more from the controls, so the stored keys below match what
    // the window shows.
    applyHints();
    keep(Key::hintnormal, rbHintPopup->isChecked());
    keep(Key::showhint, cbShowHints->isChecked());
    applyTabs();
    // The position is read back from the window after applyTabs has set it.
    keep(Key::tabpos, form_.GetTheTabPos());
    keep(Key::TStyle, s.intValue(Key::TStyle));
    // 2. The elapsed-time label.
    form_.setElapsedLabelVisible(cbElapsedVisible->isChecked());
    // 3. Quoting: a change rewrites every line at the next save of a named document.
    const bool dq = cbDQ->isChecked();
    const bool dqan = rbDQAN->isChecked();
    const bool dqa = rbDQA->isChecked();
    const bool dqEmpty = cbDQEmptyCells->isChecked();
    // Any one of the four quoting values being different counts as a change, e.g. turning on
    // "Quote empty Cells" while the rest stay the same.
    const bool quotingChanged = dq != s.boolValue(Key::DQ) || dqan != s.boolValue(Key::DQAN) ||
                                dqa != s.boolValue(Key::DQA) || dqEmpty != s.boolValue(Key::lDQEmptyCells);
    // Only a document with a file name is marked; it is flagged changed and asked to rebuild, so
    // its next save writes every line with the new quoting.
    if (quotingChanged && form_.document().hasFileName()) {
        form_.fileOperations().setRebuildRequest(true);
        form_.document().setChanged(true);
    }
    keep(Key::DQ, dq);
    keep(Key::DQAN, dqan);
    keep(Key::DQA, dqa);
    keep(Key::lDQEmptyCells, dqEmpty);
    form_.setShowErrors(cbShowErrors->isChecked());
    // 4.
    s.setValue(Key::ULUSF, cbOpenLastUsed->isChecked());
    // 5. Column widths.
    GridSettings grid = gridNow();
    // The width is compared before it is overwritten, so SetColWidth below runs only when the
    // width really changed.
    const bool newWidth = seColWidth->value() != grid.defaultColumnWidth;
    grid.defaultColumnWidth = seColWidth->value();
    grid.saveColumnWidths = cbSaveColWidths->isChecked();
    grid.useMinimumWidth = cbSetMinColWidth->isChecked();
    grid.minimumWidth = seMinColWidth->value();
    // 9. Column caption numbers.
    grid.colstart = rbColStartZero->isChecked() ? 0 : 1;
    // One applyGrid carries the widths and the caption numbering together.
    applyGrid(grid);
    if (newWidth)
        form_.gridController().SetColWidth();
    keep(Key::lcolwidth, grid.saveColumnWidths);
    keep(Key::lsetcolwidth, grid.useMinimumWidth);
    keep(Key::iCW, grid.minimumWidth);
    // 6. Trimming, the column sort, the recent files.
    s.setValue(Key::trim, cbTrim->isChecked());
    s.setValue(Key::sKol, cbColumnSort->isChecked());
    // The toolbar's column-sort button is set to match the option.
    form_.sorts().TBtnColumnSort7->setChecked(cbColumnSort->isChecked());
    s.setValue(Key::sLC, rbSortLeft->isChecked());
    s.setValue(Key::maxfiles, seMaxFiles->value());
    // applyMaxFiles runs after the new count is set in the settings.
    form_.fileOperations().applyMaxFiles();
    // 7.
    s.setValue(Key::lCharSet, cbCharset->isChecked());
    s.setValue(Key::lCaseSens, cbCaseSens->isChecked());
    // 8. Cell editing, backups, the task bar, focus, the check of installed programs.
    applyCellEdit(cbCellEdit->isChecked());
    s.setValue(Key::iNumberOfBackUps, seBackups->value());
    keep(Key::lFilenameVisTaskbar, cbTaskbarVisible->isChecked());
    keep(Key::lFilenameVisTaskbarFP, cbTaskbarFullPath->isChecked());
    // refreshProgramTitle runs after the two task-bar keys are kept, so the title uses the new
    // values.
    form_.fileOperations().refreshProgramTitle();
    keep(Key::lSetFocus, cbSetFocus->isChecked());
    keep(Key::lCheckInstalled, cbCheckInstalled->isChecked());
    // 9. The captions with their new numbers.
    form_.gridController().DrawColumnCaptions();
    // 10. Obsolete recent files, auto-save, the file dialogs' view.
    keep(Key::remobsolatefiles, cbRemoveObsolete->isChecked());
    s.setValue(Key::lAutoSave, cbAutoSave->isChecked());
    s.setValue(Key::iAutoSaveTime, seAutoSaveMinutes->value());
    form_.fileOperations().applyAutoSaveSettings();
    // The radio buttons map back to 0, 2 and 1, the numbers FormShow reads.
    keep(Key::DialogType, rbDialogSmallIcons->isChecked() ? 0 : rbDialogDefault->isChecked() ? 2 : 1);
    }
    // 11.
    form_.HintsOnBar(QString());
    // The hint bar is cleared after the batch has been written, and accept then closes the dialog
    // through done.
    accept();
}

void TOptionForm::BtnCancelClick()
{
    // Cancel shares the path of Escape and the title-bar close, which all reach reject.
    reject();
}

void TOptionForm::reject()
{
    // The immediate effects are undone before the dialog closes, so the window is back as it was
    // at FormShow.
    restoreOpening();
    QDialog::reject();
}

void TOptionForm::restoreOpening()
{
    form_.setHintOptions(opening_.hintNormal, opening_.showHint);
    form_.SetTheTabPos(opening_.tabPos);
    form_.settings().setValue(Key::TStyle, opening_.tabStyle);
    form_.setElapsedLabelVisible(opening_.elapsedVisible);
    // applyGrid stores the starting grid settings again, which undoes colour, width and grid-line
    // changes made while the dialog was open.
    applyGrid(opening_.grid);
    TCSVListView *view = form_.gridController().ListView();
    // The widths come back only if the grid still has as many columns as the snapshot; otherwise
    // they stay as they are.
    if (view->columnCount() == opening_.columnWidths.size())
        for (int p = 0; p < view->columnCount(); ++p)
            view->setColumnWidth(p, opening_.columnWidths.at(p));
    applyCellEdit(opening_.cellEdit);
    form_.settings().setValue(Key::lSetFocus, opening_.setFocus);
    // The rebuild request goes back to its starting value, so a quoting change is undone along
    // with the rest.
    form_.fileOperations().setRebuildRequest(opening_.rebuildRequest);
}

void TOptionForm::done(int result)
{
    // Every close, OK or Cancel, saves the page shown and the dialog's position in one batch,
    // which FormCreate reads next time.
    TIniFile ini(form_.settingsLocation().iniFileName());
    const TIniFile::Batch batch(ini);
    AppSettings::writeKey(ini, Key::iPage, currentPage());
    AppSettings::writeKey(ini, Key::detop, pos().y());
    AppSettings::writeKey(ini, Key::deleft, pos().x());
    QDialog::done(result);
}

// ---- the desktop ----

ShellIntegration TOptionForm::shell() const
{
    // A new ShellIntegration is made for each button, using the running program's path, the
    // settings file's name and the window's prompter.
    return ShellIntegration(
        ShellPaths::forUser(QCoreApplication::applicationFilePath(), form_.settingsLocation().iniFileName()),
        form_.prompter());
}

void TOptionForm::BtnRegisterClick()
{
    // The wait cursor lasts until the handler returns.
    WaitCursor wait;
    // The extension is remembered in the settings only when the association succeeds.
    if (shell().associate(EditExt->text(), EditFileType->text(), EditDescription->text()))
        form_.settings().setValue(Key::cRunExtension, EditExt->text());
}

void TOptionForm::BtnUnregisterClick()
{
    WaitCursor wait;
    shell().removeAssociation(EditExt->text());
}

void TOptionForm::BtnAddToExplorerClick()
{
    WaitCursor wait;
    shell().addOpenWith();
}

void TOptionForm::Button1Click()
{
    WaitCursor wait;
    shell().removeOpenWith();
}

void TOptionForm::BtnSHortCutClick()
{
    WaitCursor wait;
    shell().createShortcut(ShortcutEdit->text());
}

void showOptionsDialog(TMainForm &form)
{
    // The dialog lives on the stack; exec runs it modally, and it is destroyed when the function
    // returns.
    TOptionForm dialog(form);
    dialog.exec();
}
