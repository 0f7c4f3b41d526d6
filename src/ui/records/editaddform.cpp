/*
 * Builds and runs the record edit dialog: one labelled QPlainTextEdit per grid column on a dark
 * scrolling area, with option and command rows below. The constructor builds the window, then the
 * boxes, reads the stored geometry and loads the starting record. Boxes are filled under the
 * loading_ flag so their textChanged signal does not mark the window dirty, while typing does.
 * Edits go back through builtLine and writeRecord, which takes one undo level, changes the
 * document's LineStore and refreshes the grid through recordWritten. The event filter re-lays the
 * boxes on resize, swallows Enter and updates the caret status line, and done stores the geometry
 * and trims the undo history.
 */
#include "editaddform.h"

#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "document/newcsv.h"
#include "ops/rows.h"
#include "settings/appsettings.h"
#include "settings/tinifile.h"
#include "settings/writersettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Where the boxes and their labels stand in the box area, in pixels.
constexpr int kLabelRight = 140;
// Each box is as wide as the viewport less kBoxRightMargin and as tall as rows_ times kRowHeight,
// so three rows make a 60 pixel box and the next one starts 65 pixels lower.
constexpr int kBoxLeft = 148;
constexpr int kBoxRightMargin = 170;
constexpr int kFirstBoxTop = 20;
constexpr int kRowHeight = 20;
constexpr int kBoxGap = 5;
constexpr int kLabelDrop = 4;
constexpr int kMinimumWidth = 550;
constexpr int kMinimumHeight = 230;
// Every path that sets rows_ keeps it in 1..kMostRows: the constructor, the spin box range and
// SERowsChangingEx.
constexpr int kMostRows = 10;

// The boxes' background, "$00E1FFFF" in the colour notation of the settings.
const QColor kBoxColour(0xFF, 0xFF, 0xE1);
// The box area is dark, the labels on it white.
const QColor kAreaColour(0x40, 0x48, 0x58);

// Buttons are not auto-default, so a focused button does not become the dialog's default for
// Enter; an empty hint leaves no tooltip.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

TEditAddForm::TEditAddForm(TMainForm &form, TDBmode mode, std::size_t index)
    : QDialog(&form), form_(form), mode_(mode), index_(index)
{
    setObjectName(QStringLiteral("EditAddForm"));
    // Taken before anything is written, so Cancel can put back the changed flag the document had
    // when the window opened.
    changedAtOpen_ = form_.document().ldbChanged();
    // The stored row count is clamped before buildBoxes lays the boxes out with it, since a
    // setting outside 1..kMostRows would give empty or oversized boxes.
    rows_ = std::clamp(form_.settings().intValue(Key::erows), 1, kMostRows);
    buildWindow();
    buildBoxes();
    readGeometry();

    // The spin box and check boxes get their starting values before they are connected, so
    // building the window does not run SERowsChangingEx or rewrite the settings.
    rowsSpin_->setValue(rows_);
    rowsLabel_->setText(QStringLiteral("Set rows: %1").arg(rows_));
    applyAuto_->setChecked(form_.settings().boolValue(Key::AAuto));
    emptyEdit_->setChecked(form_.settings().boolValue(Key::lEmptyEdits));
    connect(rowsSpin_, &QSpinBox::valueChanged, this, &TEditAddForm::SERowsChangingEx);
    connect(applyAuto_, &QCheckBox::toggled, this,
            [this](bool on) { form_.settings().setValue(Key::AAuto, on); });
    connect(emptyEdit_, &QCheckBox::toggled, this,
            [this](bool on) { form_.settings().setValue(Key::lEmptyEdits, on); });

    // loadRecord ends with setDirty(false), so the window starts clean even though the boxes were
    // just filled.
    loadRecord();
    switch (mode_) {
    case dbmEdit:
        // Records are counted from 1 in the header, so index 0 shows as [1].
        header_->setText(QStringLiteral("Edit Record [%1]").arg(qulonglong(index_ + 1)));
        break;
    case dbmInsert:
        header_->setText(QStringLiteral("Insert Record"));
        break;
    default:
        header_->setText(QStringLiteral("Add Record"));
        break;
    }
    // Only add mode can append with Add Record and clear boxes after it, and only edit mode can
    // step between records. Apply and its automatic option are hidden while adding, because Add
    // Record and Ready write the record there.
    const bool adding = mode_ == dbmAdd;
    addRecord_->setEnabled(adding);
    emptyEdit_->setEnabled(adding);
    for (QPushButton *b : {first_, prev_, next_, last_})
        b->setEnabled(mode_ == dbmEdit);
    applyAuto_->setVisible(!adding);
    apply_->setVisible(!adding);
    if (!boxes_.empty())
        boxes_.front().edit->setFocus();
    setDirty(false);
}

TEditAddForm::~TEditAddForm() = default;

QStringList TEditAddForm::helpLines()
{
    return {QStringLiteral(" Keys:"),
            QStringLiteral(" TAB jumps to next edit box"),
            QStringLiteral(" Enter or Return same as Add Record"),
            QStringLiteral(" Ctrl or shift Enter please do not use"),
            QString(),
            QStringLiteral(" Buttons:"),
            QStringLiteral(" Apply Changes: approve every change  "),
            QStringLiteral(" Add Record: add record and oppportunity for a new one"),
            QStringLiteral(" Ready: close edit window"),
            QStringLiteral(" Cancel: cancel not approved changes and close edit window ")};
}

QString TEditAddForm::headerText() const
{
    return header_->text();
}

QString TEditAddForm::statusText() const
{
    return status_->text();
}

// ---- building ----

void TEditAddForm::buildWindow()
{
    setWindowTitle(QStringLiteral("edit form"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("HeaderLabel"));
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    top->addWidget(header_, 1);
    // The help button stays usable while the help text disables the bottom panel.
    helpButton_ = button(this, QStringLiteral("BtnHelpje"), QStringLiteral("Help"));
    top->addWidget(helpButton_);
    layout->addLayout(top);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    layout->addWidget(status_);

    // Horizontal scrolling is off because layoutBoxes sizes the box area to the viewport's width;
    // the viewport filter reruns that layout on every resize.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("BoxScroll"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxArea_ = new QWidget;
    boxArea_->setObjectName(QStringLiteral("BoxArea"));
    boxArea_->setAutoFillBackground(true);
    QPalette area = boxArea_->palette();
    area.setColor(QPalette::Window, kAreaColour);
    area.setColor(QPalette::WindowText, Qt::white);
    boxArea_->setPalette(area);
    scroll_->setWidget(boxArea_);
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    help_ = new QPlainTextEdit(this);
    help_->setObjectName(QStringLiteral("HelpText"));
    help_->setReadOnly(true);
    help_->setPlainText(helpLines().join(QLatin1Char('\n')));
    // The help text shares the layout with the scroll area, and BtnHelpjeClick shows only one of
    // the two at a time.
    help_->setVisible(false);
    layout->addWidget(help_, 1);

    bottom_ = new QWidget(this);
    bottom_->setObjectName(QStringLiteral("BottomPanel"));
    auto *rows = new QVBoxLayout(bottom_);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *options = new QHBoxLayout;
    // The strip shows the dirty state in colour, red or green, as setDirty sets it.
    dirtyStrip_ = new QFrame(bottom_);
    dirtyStrip_->setObjectName(QStringLiteral("DirtyStrip"));
    dirtyStrip_->setFixedSize(16, 16);
    dirtyStrip_->setAutoFillBackground(true);
    options->addWidget(dirtyStrip_);
    applyAuto_ = new QCheckBox(QStringLiteral("Apply automatic"), bottom_);
    applyAuto_->setObjectName(QStringLiteral("CBApplyAuto"));
    options->addWidget(applyAuto_);
    rowsLabel_ = new QLabel(bottom_);
    rowsLabel_->setObjectName(QStringLiteral("SERowsLabel"));
    options->addWidget(rowsLabel_);
    rowsSpin_ = new QSpinBox(bottom_);
    rowsSpin_->setObjectName(QStringLiteral("SERows"));
    rowsSpin_->setRange(1, kMostRows);
    rowsSpin_->setToolTip(QStringLiteral("set rows"));
    options->addWidget(rowsSpin_);
    emptyEdit_ = new QCheckBox(QStringLiteral("Clear Edit Boxes"), bottom_);
    emptyEdit_->setObjectName(QStringLiteral("cbEmptyEdit"));
    options->addWidget(emptyEdit_);
    options->addStretch(1);
    rows->addLayout(options);

    auto *buttons = new QHBoxLayout;
    apply_ = button(bottom_, QStringLiteral("BtnApply"), QStringLiteral("Apply Changes"));
    prev_ = button(bottom_, QStringLiteral("BtnPrev"), QStringLiteral("<"), QStringLiteral("previous"));
    first_ = button(bottom_, QStringLiteral("BtnFirst"), QStringLiteral("|<"), QStringLiteral("first"));
    last_ = button(bottom_, QStringLiteral("BtnLast"), QStringLiteral(">|"), QStringLiteral("last"));
    next_ = button(bottom_, QStringLiteral("BtnNext"), QStringLiteral(">"), QStringLiteral("next"));
    addRecord_ = button(bottom_, QStringLiteral("BtnAddNewRecord"), QStringLiteral("Add Record"));
    ready_ = button(bottom_, QStringLiteral("BtnReady"), QStringLiteral("Ready"),
                    QStringLiteral("Close window and save changes"));
    cancel_ = button(bottom_, QStringLiteral("BtnCancel"), QStringLiteral("Cancel"),
                     QStringLiteral("Close window and discard changes"));
    buttons->addWidget(apply_);
    // The four navigation buttons have a fixed 32 pixel width, so their short captions stay
    // compact whatever the window width.
    for (QPushButton *b : {prev_, first_, last_, next_}) {
        b->setFixedWidth(32);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    for (QPushButton *b : {addRecord_, ready_, cancel_})
        buttons->addWidget(b);
    rows->addLayout(buttons);
    layout->addWidget(bottom_);

    connect(apply_, &QPushButton::clicked, this, &TEditAddForm::BtnApplyClick);
    connect(prev_, &QPushButton::clicked, this, &TEditAddForm::BtnPrevClick);
    connect(first_, &QPushButton::clicked, this, &TEditAddForm::BtnFirstClick);
    connect(last_, &QPushButton::clicked, this, &TEditAddForm::BtnLastClick);
    connect(next_, &QPushButton::clicked, this, &TEditAddForm::BtnNextClick);
    connect(addRecord_, &QPushButton::clicked, this, &TEditAddForm::BtnAddNewRecordClick);
    connect(ready_, &QPushButton::clicked, this, &TEditAddForm::BtnReadyClick);
    connect(cancel_, &QPushButton::clicked, this, &TEditAddForm::BtnCancelClick);
    connect(helpButton_, &QPushButton::clicked, this, &TEditAddForm::BtnHelpjeClick);
}

void TEditAddForm::buildBoxes()
{
    // One box for every grid column, whatever the record holds.
    const TCSVListView *view = form_.gridController().ListView();
    for (int p = 0; p < view->columnCount(); ++p) {
        Box box;
        // field is the column's tag, the record field it shows, which can differ from the position
        // p once columns are moved; loadRecord and builtLine go by field, not by position.
        box.field = view->columnTag(p);
        box.label = new QLabel(view->columnCaption(p), boxArea_);
        box.label->setObjectName(QStringLiteral("Label%1").arg(p));
        box.label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        box.edit = new QPlainTextEdit(boxArea_);
        box.edit->setObjectName(QStringLiteral("Edit%1").arg(p));
        box.edit->setFont(view->font());
        box.edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box.edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box.edit->setTabChangesFocus(true);
        // A box of one row shows its whole line.
        box.edit->document()->setDocumentMargin(1);
        QPalette palette = box.edit->palette();
        palette.setColor(QPalette::Base, kBoxColour);
        palette.setColor(QPalette::Text, Qt::black);
        box.edit->setPalette(palette);
        // The box's own filter sees its key presses and releases, and the viewport's filter sees
        // its mouse releases.
        box.edit->installEventFilter(this);
        box.edit->viewport()->installEventFilter(this); // mouse releases land there
        // Typing marks the window dirty, while loadRecord and clearBoxes set loading_ so their
        // fills do not.
        connect(box.edit, &QPlainTextEdit::textChanged, this, [this] {
            if (!loading_)
                setDirty(true);
        });
        boxes_.push_back(box);
    }
    layoutBoxes();
}

// Stacks the boxes from kFirstBoxTop down with kBoxGap between them. With 2 rows and 3 boxes each
// box is 40 pixels tall, the tops are 20, 65 and 110, and top ends at 155, so the area is max(175,
// viewport height) high.
void TEditAddForm::layoutBoxes()
{
    const int width = scroll_->viewport()->width();
    const int height = rows_ * kRowHeight;
    int top = kFirstBoxTop;
    for (const Box &box : boxes_) {
        // A narrow viewport still leaves every box at least 40 pixels wide.
        box.edit->setGeometry(kBoxLeft, top, std::max(40, width - kBoxRightMargin), height);
        box.label->setGeometry(0, top + kLabelDrop, kLabelRight, box.label->sizeHint().height());
        top += height + kBoxGap;
    }
    // The dark area fills the window when the boxes don't.
    boxArea_->setFixedSize(width, std::max(top + kFirstBoxTop, scroll_->viewport()->height()));
}

// Width and height never go below the window's minimum size, even when the stored value is
// smaller; the stored position is used as it is.
void TEditAddForm::readGeometry()
{
    const TIniFile file(form_.settingsLocation().iniFileName());
    resize(std::max(AppSettings::readInt(file, Key::AEWindow_Width), kMinimumWidth),
           std::max(AppSettings::readInt(file, Key::AEWindow_Height), kMinimumHeight));
    move(AppSettings::readInt(file, Key::AEWindow_Left), AppSettings::readInt(file, Key::AEWindow_Top));
}

// Runs from done, so every close, whether accepted or rejected, saves the position and size.
void TEditAddForm::storeGeometry()
{
    TIniFile file(form_.settingsLocation().iniFileName());
    AppSettings::writeKey(file, Key::AEWindow_Top, y());
    AppSettings::writeKey(file, Key::AEWindow_Left, x());
    AppSettings::writeKey(file, Key::AEWindow_Width, width());
    AppSettings::writeKey(file, Key::AEWindow_Height, height());
}

// ---- records ----

void TEditAddForm::setDirty(bool dirty)
{
    // Apply is enabled only while text was changed since the last load or write.
    dirty_ = dirty;
    apply_->setEnabled(dirty);
    QPalette palette = dirtyStrip_->palette();
    palette.setColor(QPalette::Window, dirty ? Qt::red : Qt::green);
    dirtyStrip_->setPalette(palette);
    dirtyStrip_->setProperty("dirty", dirty);
}

void TEditAddForm::loadRecord()
{
    const Document &document = form_.document();
    loading_ = true;
    // A record is read only in edit mode with an index inside the document; insert and add modes,
    // or an index past the end, start with empty boxes.
    if (mode_ == dbmEdit && index_ < document.lineCount()) {
        TNewCSV splitter;
        // Fields are split with a double quote as the quote character and the document's own
        // separator.
        splitter.setDQUtf8("\"");
        splitter.setSeparatorUtf8(document.separatorUtf8());
        splitter.SetSourceString(document.lines().line(index_));
        // A field the record lacks is an empty box.
        for (const Box &box : boxes_) {
            const std::string_view value = splitter.fieldOrEmpty(box.field);
            box.edit->setPlainText(QString::fromUtf8(value.data(), qsizetype(value.size())));
        }
    } else {
        for (const Box &box : boxes_)
            box.edit->clear();
    }
    // loading_ is cleared before setDirty(false), so the fills just made leave the window clean.
    loading_ = false;
    setDirty(false);
}

// Unlike loadRecord this leaves the dirty flag alone; BtnAddNewRecordClick clears it afterwards.
void TEditAddForm::clearBoxes()
{
    loading_ = true;
    for (const Box &box : boxes_)
        box.edit->clear();
    loading_ = false;
}

std::string TEditAddForm::builtLine(std::string_view original) const
{
    // There is one slot per box, indexed by field tag, so boxes in the order 2,0,1 still fill
    // slots 0,1,2 in field order. A tag outside the slot range is dropped, and a slot no box fills
    // stays empty.
    QStringList values(qsizetype(boxes_.size()));
    for (const Box &box : boxes_)
        if (box.field >= 0 && box.field < values.size())
            values[box.field] = box.edit->toPlainText();
    const Document &document = form_.document();
    return recordLine(values, original, document.separatorUtf8(), writeOptionsFrom(form_.settings()));
}

void TEditAddForm::writeRecord()
{
    Document &document = form_.document();
    LineStore &lines = document.lines();
    switch (mode_) {
    case dbmEdit: {
        // An index past the end writes nothing and leaves the window dirty.
        if (index_ >= lines.size())
            return;
        const std::string line = builtLine(lines.line(index_));
        // Boxes that give the record back as it was change nothing, and Undo has nothing
        // to take back.
        if (line == lines.line(index_)) {
            setDirty(false);
            return;
        }
        // In every branch the undo level is taken before the line changes, so it stores the
        // document as it was before this write.
        takeUndoLevel();
        lines.set(index_, line);
        recordWritten(index_);
        break;
    }
    case dbmInsert: {
        // Insert clamps to the line count, so an index past the end appends instead.
        const std::size_t at = std::min(index_, lines.size());
        takeUndoLevel();
        lines.insert(at, builtLine({}));
        recordWritten(at);
        break;
    }
    case dbmAdd:
        takeUndoLevel();
        lines.append(builtLine({}));
        recordWritten(lines.size() - 1);
        break;
    default:
        break;
    }
}

void TEditAddForm::takeUndoLevel()
{
    // One level per record written, named after what the window does, so each Apply or
    // Ready is one Undo.
    form_.document().StoreListview(undoName());
    // levels_ tells done whether the undo history needs trimming.
    ++levels_;
}

QString TEditAddForm::undoName() const
{
    switch (mode_) {
    case dbmInsert:
        return QStringLiteral("Insert Record");
    case dbmAdd:
        return QStringLiteral("Add Record");
    default:
        return QStringLiteral("Edit Record");
    }
}

void TEditAddForm::recordWritten(std::size_t line)
{
    Document &document = form_.document();
    // The grid is refreshed, the document marked changed and the record counter updated, and then
    // the window is clean again.
    form_.gridController().refreshRows();
    document.setChanged(true);
    form_.SetCount(qint64(document.lineCount()));
    setDirty(false);
    // The first line may supply the captions.
    if (line == 0)
        form_.gridController().CBUseFirstRowClick();
}

void TEditAddForm::leaveRecord()
{
    // Without "Apply automatic" the user is asked. Answering no drops the changes, since
    // setDirty(false) runs either way and moveTo reloads the boxes.
    if (dirty_ && (applyAuto_->isChecked() || form_.prompter().confirm(QStringLiteral("Save changes"))))
        writeRecord();
    setDirty(false);
}

void TEditAddForm::moveTo(std::size_t index)
{
    index_ = index;
    loadRecord();
    // Only the navigation commands call this, and they all run in edit mode only, so the header
    // always names an edit.
    header_->setText(QStringLiteral("Edit record [%1]").arg(qulonglong(index_ + 1)));
}

void TEditAddForm::showLastRow()
{
    TCSVListView *view = form_.gridController().ListView();
    const CsvListModel *model = form_.gridController().model();
    // An empty grid has no last row to scroll to.
    if (model->rows() > 0)
        view->scrollTo(model->index(model->rows() - 1, 0));
}

// ---- commands ----

void TEditAddForm::BtnApplyClick()
{
    writeRecord();
}

void TEditAddForm::BtnNextClick()
{
    const std::size_t count = form_.document().lineCount();
    if (mode_ != dbmEdit || count == 0)
        return;
    leaveRecord();
    // Next wraps: with 5 records, index 4 goes to 0, and so does an index left past the end.
    moveTo(index_ + 1 >= count ? 0 : index_ + 1);
}

void TEditAddForm::BtnPrevClick()
{
    const std::size_t count = form_.document().lineCount();
    if (mode_ != dbmEdit || count == 0)
        return;
    leaveRecord();
    // Prev wraps index 0 to the last record; an index past the end is pulled to the count before
    // subtracting, so index 7 with 5 records goes to 4.
    moveTo(index_ == 0 ? count - 1 : std::min(index_, count) - 1);
}

void TEditAddForm::BtnFirstClick()
{
    // Already on the first record, nothing happens and no save question is asked.
    if (mode_ != dbmEdit || form_.document().lineCount() == 0 || index_ == 0)
        return;
    leaveRecord();
    moveTo(0);
}

void TEditAddForm::BtnLastClick()
{
    const std::size_t count = form_.document().lineCount();
    // Already on the last record, nothing happens and no save question is asked.
    if (mode_ != dbmEdit || count == 0 || index_ == count - 1)
        return;
    leaveRecord();
    moveTo(count - 1);
}

void TEditAddForm::BtnAddNewRecordClick()
{
    if (mode_ != dbmAdd)
        return;
    // added_ counts the records this button appended, so Cancel can remove them, and addedLevels_
    // counts their undo levels, to discard with them. The mode is dbmAddPlus while the line is
    // appended.
    ++added_;
    LineStore &lines = form_.document().lines();
    form_.SetdbMode(dbmAddPlus);
    takeUndoLevel();
    ++addedLevels_;
    lines.append(builtLine({}));
    recordWritten(lines.size() - 1);
    // Browsing again, so the grid behind the window shows the new row.
    form_.SetdbMode(dbmBrowse);
    showLastRow();
    // With "Clear Edit Boxes" unticked, the boxes keep the last record's values as the start of
    // the next one.
    if (emptyEdit_->isChecked())
        clearBoxes();
    if (!boxes_.empty())
        boxes_.front().edit->setFocus();
    setDirty(false);
}

void TEditAddForm::BtnReadyClick()
{
    // Edit and insert modes decide about unapplied changes the same way leaveRecord does.
    if (mode_ != dbmAdd) {
        if (dirty_ && (applyAuto_->isChecked() || form_.prompter().confirm(QStringLiteral("Save changes"))))
            writeRecord();
    } else {
        // The boxes become a record unless "Add Record" already wrote them and nothing was
        // typed since.
        if (added_ == 0 || dirty_)
            writeRecord();
        showLastRow();
    }
    // dirty_ is cleared before accept, so done does not ask to save a second time.
    setDirty(false);
    accept();
}

void TEditAddForm::BtnCancelClick()
{
    // Cancel removes only the records Add Record appended, taken from the end; records written by
    // Apply stay.
    if (added_ > 0) {
        Document &document = form_.document();
        LineStore &lines = document.lines();
        // min keeps the erase inside the document: 3 added records with 2 lines left erases 2.
        const std::size_t count = std::min<std::size_t>(std::size_t(added_), lines.size());
        lines.erase(lines.size() - count, count);
        added_ = 0;
        // The records are gone again, and so are the levels that would take them back.
        for (; addedLevels_ > 0; --addedLevels_)
            document.discardSnapshot();
        form_.gridController().refreshRows();
        // Work done before the window opened keeps its exit question.
        document.setChanged(changedAtOpen_);
        form_.SetCount(qint64(document.lineCount()));
        form_.SetdbMode(dbmBrowse);
        showLastRow();
    }
    reject();
}

// Reached through accept, reject and closing the window. Only an accepted close with unapplied
// changes asks to save, so Cancel, Escape and the close box discard them.
void TEditAddForm::done(int result)
{
    if (result == QDialog::Accepted && dirty_ && form_.prompter().confirm(QStringLiteral("Save changes")))
        writeRecord();
    storeGeometry();
    // What the levels taken here hold beside the lines now counts against the history's
    // limits.
    if (levels_ > 0)
        form_.document().trimUndo();
    QDialog::done(result);
}

void TEditAddForm::SERowsChangingEx(int rows)
{
    // The value is clamped even though the spin box has the same range. The spin box is set back
    // only when it differs, so valueChanged does not re-enter here.
    rows_ = std::clamp(rows, 1, kMostRows);
    // The area goes back to the top before the boxes change height, so the first box is in view
    // after the relayout.
    scroll_->verticalScrollBar()->setValue(0);
    layoutBoxes();
    form_.settings().setValue(Key::erows, rows_);
    rowsLabel_->setText(QStringLiteral("Set rows: %1").arg(rows_));
    if (rowsSpin_->value() != rows_)
        rowsSpin_->setValue(rows_);
}

void TEditAddForm::BtnHelpjeClick()
{
    // Pressing again brings back the boxes and enables the panel.
    const bool showHelp = !help_->isVisible();
    help_->setVisible(showHelp);
    scroll_->setVisible(!showHelp);
    bottom_->setEnabled(!showHelp);
}

void TEditAddForm::updateStatus(QPlainTextEdit *edit)
{
    // The caret's line counts the lines the box shows, wrapped ones included.
    const QTextCursor cursor = edit->textCursor();
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    // firstLineNumber counts the display lines before this block, and the QTextLine adds the
    // wrapped lines within it. For example, a caret 5 characters into the second wrapped line of
    // the first block gives Row 2, Column 5.
    int line = block.firstLineNumber();
    int column = inBlock;
    // Without a laid-out line, the column stays the offset within the block.
    if (QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine textLine = layout->lineForTextPosition(inBlock);
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            column = inBlock - textLine.textStart();
        }
    }
    // Row is shown from 1 and Column from 0, and Length is the text length plus one.
    status_->setText(QStringLiteral("Row: %1, Column: %2, Length: %3")
                         .arg(line + 1)
                         .arg(column)
                         .arg(edit->toPlainText().size() + 1));
}

bool TEditAddForm::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the scroll viewport re-lay the boxes to its size, and the event still passes on.
    if (watched == scroll_->viewport()) {
        if (event->type() == QEvent::Resize)
            layoutBoxes();
        return QDialog::eventFilter(watched, event);
    }
    auto *edit = qobject_cast<QPlainTextEdit *>(watched);
    // A mouse release arrives on the box's viewport, so the box is found through the viewport's
    // parent.
    if (!edit && watched->parent())
        edit = qobject_cast<QPlainTextEdit *>(watched->parent());
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The boxes take no line breaks; in add mode Enter adds the record.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Auto-repeat is ignored, so holding Enter down adds only one record.
            if (mode_ == dbmAdd && !key->isAutoRepeat())
                BtnAddNewRecordClick();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // The status is updated on key and mouse releases, when the caret has already moved; the
        // event still passes on to the box.
        updateStatus(edit);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
