// The main window's start, pages, navigation tree, keys, help and end.
#include "aboutbox.h"
#include "mainform.h"
#include "toolpages.h"
#include "uiprompter.h"

#include "document/fileoperations.h"
#include "document/separatorchooser.h"
#include "grid/gridcontroller.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {
constexpr int kPageRole = Qt::UserRole;
}

void TMainForm::FormCreate()
{
    starting_ = true;
    location_->start(*prompter_);
    showPortable();
    stop_ = false;
    location_->setUpWorkFolder(*prompter_);
    setWindowTitle(startCaption());
    SetdbMode(dbmInactive);
    LoadProperties();
    fileOperations_->LoadProperties();
    document_.setChanged(false);
    VersionLabel->setText(versionText());
    RowColCount->clear();
    FillNavigation(TreeView1);
    starting_ = false;
    // The command-line file (or the last used one) is opened by the program once the window
    // is on the screen (FileOperations::openAtStart), so a large file loads under the eyes
    // of the user, with its gauge, instead of keeping the window away until it is read.
}

// ---- Tool pages ----

void TMainForm::fillToolPages()
{
    // The separator choice on "Start and Item Edit"; it visits the "Save" page (PageControl1Change).
    QGroupBox *group = toolGroup(QStringLiteral("gbSetSeparator"));
    group->setTitle(QStringLiteral(" Set Separator  "));
    auto *layout = new QVBoxLayout(group);
    separatorChooser_ = new SeparatorChooser(group);
    layout->addWidget(separatorChooser_);
    layout->addStretch(1);
    connect(separatorChooser_, &SeparatorChooser::choiceClicked, this, &TMainForm::RBCommaClick);
    connect(separatorChooser_->otherField(), &QLineEdit::textEdited, this,
            [this] { sbSeparator->setText(separatorChooser_->statusText()); });
}

void TMainForm::FillNavigation(QTreeWidget *tree)
{
    tree->clear();
    for (int page = 0; page < toolPages_.size(); ++page) {
        const ToolPage *entry = toolPages_.at(page);
        auto *node = new QTreeWidgetItem(tree, QStringList{entry->caption()});
        node->setData(0, kPageRole, page);
        const QStringList groups = entry->groupCaptions();
        for (const QString &group : groups) {
            auto *child = new QTreeWidgetItem(node, QStringList{group});
            child->setData(0, kPageRole, page);
        }
    }
}

void TMainForm::TreeView1Click()
{
    if (starting_)
        return;
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    PageControl1->setCurrentIndex(item->data(0, kPageRole).toInt());
}

void TMainForm::PageControl1Change(int index)
{
    if (starting_)
        return;
    QWidget *separatorGroup = toolGroup(QStringLiteral("gbSetSeparator"));
    QWidget *newOrderButton = gridController().BtnSaveNCO();
    if (index == tpSave) {
        moveTraveller(separatorGroup, toolPage(tpSave));
    } else if (index == tpStartAndItemEdit) {
        moveTravellerHome(separatorGroup);
        moveTravellerHome(newOrderButton);
    } else if (index == tpSort) {
        moveTraveller(newOrderButton, toolPage(tpSort));
    }
}

void TMainForm::moveTraveller(QWidget *widget, ToolPage *to)
{
    auto it = std::find_if(travellers_.begin(), travellers_.end(),
                           [widget](const Traveller &t) { return t.widget == widget; });
    if (it == travellers_.end()) {
        QWidget *home = widget->parentWidget();
        auto *homeLayout = home ? qobject_cast<QBoxLayout *>(home->layout()) : nullptr;
        const int homeIndex = homeLayout ? homeLayout->indexOf(widget) : -1;
        const Qt::Alignment homeAlignment =
            homeIndex >= 0 ? homeLayout->itemAt(homeIndex)->alignment() : Qt::Alignment();
        travellers_.append(Traveller{widget, home, homeIndex, homeAlignment});
    }
    if (widget->parentWidget() == to->groupRow()->parentWidget())
        return;
    // Groups go first on the page they visit; a lone button after its groups, at the top
    // rather than stretched over the row's height.
    const bool isGroup = qobject_cast<QGroupBox *>(widget) != nullptr;
    QHBoxLayout *row = to->groupRow();
    if (isGroup)
        row->insertWidget(0, widget);
    else
        row->insertWidget(row->count() - 1, widget, 0, Qt::AlignTop);
    widget->show();
}

void TMainForm::moveTravellerHome(QWidget *widget)
{
    for (const Traveller &t : std::as_const(travellers_)) {
        if (t.widget != widget || !t.homeParent || widget->parentWidget() == t.homeParent)
            continue;
        if (auto *layout = qobject_cast<QBoxLayout *>(t.homeParent->layout()))
            layout->insertWidget(std::min(t.homeIndex, int(layout->count())), widget, 0,
                                 t.homeAlignment);
        else
            widget->setParent(t.homeParent);
        widget->show();
    }
}

void TMainForm::SetTheTabPos(int pos)
{
    PageControl1->setTabPosition(pos == 2 ? QTabWidget::South : QTabWidget::North);
}

int TMainForm::GetTheTabPos() const
{
    switch (PageControl1->tabPosition()) {
    case QTabWidget::North:
        return 1;
    case QTabWidget::South:
        return 2;
    default:
        return 0;
    }
}

bool TMainForm::toolPagesShown() const
{
    return !PanelPages->isHidden();
}

void TMainForm::setToolPagesShown(bool shown)
{
    PanelPages->setVisible(shown);
    BtnShowCC->setText(shown ? QStringLiteral("+") : QStringLiteral("-"));
    viewTABs->setChecked(shown);
}

void TMainForm::BtnShowCCClick()
{
    setToolPagesShown(!toolPagesShown());
}

// ---- Help ----

QString TMainForm::helpFileName() const
{
    return programFolder_ + QStringLiteral("tabvoeditor.chm");
}

void TMainForm::OpenHelpClick()
{
    const QString path = helpFileName();
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        prompter_->information(QStringLiteral("Help File\r\n") + path +
                               QStringLiteral("\r\ndoes not exist"));
}

void TMainForm::about1Click()
{
    TAboutBox box(versionText(), this);
    box.exec();
}

// ---- Keys and hints ----

bool TMainForm::event(QEvent *event)
{
    // Hints go to the hint item of the status bar, never over the status bar's own items.
    if (event->type() == QEvent::StatusTip) {
        HintsOnBar(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == splitter002 && event->type() == QEvent::Resize && pendingJumpHeight_ &&
        splitter002->height() > *pendingJumpHeight_) {
        // After the splitter has handled this resize itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!pendingJumpHeight_)
                    return;
                splitter002->setSizes(
                    {*pendingJumpHeight_, splitter002->height() - *pendingJumpHeight_});
                pendingJumpHeight_.reset();
            },
            Qt::QueuedConnection);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (watched == TreeView1 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            TreeView1Click();
        break;
    case QEvent::ToolTip:
        // Pop-up tips only when hints are on and shown as pop-ups.
        if (!(hintNormal_ && showHint_))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::keyReleaseEvent(QKeyEvent *event)
{
    // Controls leave key releases to their window, so every release in the window ends here.
    if (!event->isAutoRepeat())
        FormKeyUp(event);
    QMainWindow::keyReleaseEvent(event);
}

void TMainForm::FormKeyUp(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        stop_ = true;
        return;
    }
    // Ctrl+V into an empty window makes a new document from the clipboard.
    if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier && mode_ == dbmInactive &&
        document_.lineCount() == 0 && ActNewFromClipboard->isEnabled())
        ActNewFromClipboard->trigger();
}

// ---- End ----

bool TMainForm::FormCloseQuery()
{
    // A running operation keeps the window open; closing asks it to stop instead.
    if (operationRunning(mode_)) {
        stop_ = true;
        return false;
    }
    // Unsaved changes: "Save your CSV file before exit program?"
    return fileOperations_->FormCloseQuery();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    SaveProperties();
    event->accept();
}
