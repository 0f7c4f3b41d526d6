// The main window's settings: where they live, reading them at start-up and writing them
// back at exit.
#include "mainform.h"
#include "firstsize.h"
#include "mainformgridhost.h"
#include "toolpages.h"
#include "uiprompter.h"

#include "columns/valueedits.h"
#include "document/fileoperations.h"
#include "filter/duplicateoperations.h"
#include "filter/sortoperations.h"
#include "filter/filteroperations.h"
#include "filter/searchoperations.h"
#include "files/filetransforms.h"
#include "settings/tinifile.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>

namespace {
// The tool bars' arrangement is kept in the main settings file under this name.
const QString kLayoutSection = QStringLiteral("layout001");
// Holds the Base64 text of QMainWindow::saveState(); SaveProperties erases the whole section
// before writing it, so this key is the only one the section keeps.
const QString kLayoutKey = QStringLiteral("State");
} // namespace

// Shows the location's portable state in two places, the menu check mark and the status-bar label,
// and is called again after each switch.
void TMainForm::showPortable()
{
    Portable1->setChecked(location_->isPortable());
    sbPortable->setText(location_->portableLabel());
}

void TMainForm::Portable1Click()
{
    // Clicks are ignored while starting_ is set, which FormCreate does around its start-up work,
    // so the mode only changes after start-up.
    if (starting_)
        return;
    // Toggles the current mode and passes the prompter so the location can ask or inform the user.
    // The check mark and label are then re-read from the location rather than assumed.
    location_->SetPortable(!location_->isPortable(), *prompter_);
    showPortable();
}

void TMainForm::ViewPathforIniFiles1Click()
{
    // Opens the folder that holds the settings file in the desktop's file manager.
    QDesktopServices::openUrl(QUrl::fromLocalFile(location_->settingsFolder()));
}

// Settings are loaded first, then geometry, layout, splitters, options and the helpers' settings;
// the tool-bar arrangement is restored last.
void TMainForm::LoadProperties()
{
    const QString ini = location_->iniFileName();
    settings_.load(ini);

    // Window: the side panel's width sets the smallest width the window may have.
    const int sidePanel = settings_.intValue(Key::splitter001);
    // The side panel's stored width decides the smallest window width, and a stored Width below it
    // is raised to it further down.
    const int minimumWidth = AppSettings::minimumClientWidth(sidePanel);
    setMinimumWidth(minimumWidth);
    switch (settings_.windowState()) {
    case AppSettings::WindowState::Minimised:
        setWindowState(Qt::WindowMinimized);
        break;
    case AppSettings::WindowState::Maximised:
        setWindowState(Qt::WindowMaximized);
        break;
    case AppSettings::WindowState::Normal:
        // For example, a stored Width of 600 with a minimum of 800 gives a width of 800. Only the
        // Normal state uses the stored size and position.
        resize(std::max(settings_.intValue(Key::Width), minimumWidth), settings_.intValue(Key::Height));
        move(settings_.intValue(Key::Left), settings_.intValue(Key::Top));
        break;
    }
    // Lay the window out at its size first, so the splitters divide real widths.
    layout()->activate();
    // The tool pages show their tallest page whole where the screen leaves the room; the
    // first start (no size in the settings yet) sizes the window to show every page.
    const bool firstStart = settings_.windowState() == AppSettings::WindowState::Normal &&
                            !TIniFile(ini).ReadSection(QStringLiteral("Window")).contains(QStringLiteral("Height"));
    // When the window has no screen, a 1280x800 area stands in for the available geometry.
    fitToScreen(*this, screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800),
                firstStart ? FirstStart::Yes : FirstStart::No);
    // For example, with a splitter 1000 wide and a side panel of 250 the sizes are {250, 750}; if
    // the panel is wider than the splitter, the second part still gets 1.
    splitter001->setSizes({sidePanel, std::max(1, splitter001->width() - sidePanel)});
    // The navigation page gets its real height only when it is first shown (eventFilter).
    pendingJumpHeight_ = settings_.intValue(Key::splitter002);

    SetSeparator(settings_.stringValue(Key::sep));
    setHintOptions(settings_.boolValue(Key::hintnormal), settings_.boolValue(Key::showhint));
    SetTheTabPos(settings_.intValue(Key::tabpos));
    setElapsedLabelVisible(settings_.boolValue(Key::TspTBXLabel));
    setShowErrors(settings_.boolValue(Key::lRegShowErrors));
    setToolPagesShown(settings_.boolValue(Key::zGroot));
    setDetectSeparator(settings_.boolValue(Key::lDetectSep));
    // Megabytes become bytes by shifting left 20 bits (64 gives 67108864), and a negative stored
    // value counts as 0.
    document_.setUndoLimits(settings_.intValue(Key::UndoLevels),
                            std::size_t(std::max(0, settings_.intValue(Key::UndoMemoryMB))) << 20);
    // A stored page index outside the tabs is pulled into range; for example, 9 with five pages
    // selects page 4.
    PageControl1->setCurrentIndex(
        std::clamp(settings_.intValue(Key::pcact), 0, PageControl1->count() - 1));
    PageControl2->setTabVisible(PageControl2->indexOf(tsClipboard),
                                settings_.boolValue(Key::tsClipboard_TabVisible));
    PageControl2->setCurrentIndex(
        std::clamp(settings_.intValue(Key::pcact2), 0, PageControl2->count() - 1));
    // The grid host reads its settings before settingsLoaded is emitted, so listeners connected to
    // that signal see the grid already set up.
    gridHost_->loadSettings();
    emit settingsLoaded();
    duplicates_->loadSettings();
    sorts_->LoadProperties();
    search_->loadSettings();
    fileTransforms_->LoadProperties();
    valueEdits_->loadSettings(settings_);

    const TIniFile file(ini);
    const QByteArray layout =
        QByteArray::fromBase64(file.ReadString(kLayoutSection, kLayoutKey, QString()).toLatin1());
    // A missing key decodes to no bytes, and in that case the default tool-bar arrangement stays.
    if (!layout.isEmpty())
        restoreState(layout);
}

void TMainForm::SaveProperties()
{
    // Size and position are written only in the Normal state. Minimised or maximised, settings_
    // keeps the values it loaded, so the last normal geometry survives.
    if (isMinimized()) {
        settings_.setWindowState(AppSettings::WindowState::Minimised);
    } else if (isMaximized()) {
        settings_.setWindowState(AppSettings::WindowState::Maximised);
    } else {
        settings_.setWindowState(AppSettings::WindowState::Normal);
        settings_.setValue(Key::Width, width());
        settings_.setValue(Key::Height, height());
        settings_.setValue(Key::Top, y());
        settings_.setValue(Key::Left, x());
    }
    settings_.setValue(Key::splitter001, splitter001->sizes().value(0));
    // While pendingJumpHeight_ is still set, the navigation page was never shown and its splitter
    // has no real height yet, so the pending value is saved instead.
    settings_.setValue(Key::splitter002,
                       pendingJumpHeight_ ? *pendingJumpHeight_ : splitter002->sizes().value(0));
    settings_.setValue(Key::sep, GetSeparatorForIni());
    settings_.setValue(Key::hintnormal, hintNormal_);
    settings_.setValue(Key::showhint, showHint_);
    settings_.setValue(Key::tabpos, GetTheTabPos());
    // Uses !isHidden() rather than isVisible(), so the choice is recorded even when an ancestor,
    // such as a minimised window, isn't showing.
    settings_.setValue(Key::TspTBXLabel, !ElapsedLabel->isHidden());
    settings_.setValue(Key::lRegShowErrors, showErrors());
    settings_.setValue(Key::zGroot, toolPagesShown());
    settings_.setValue(Key::lDetectSep, detectSeparator_);
    settings_.setValue(Key::pcact, PageControl1->currentIndex());
    settings_.setValue(Key::tsClipboard_TabVisible,
                       PageControl2->isTabVisible(PageControl2->indexOf(tsClipboard)));
    settings_.setValue(Key::pcact2, PageControl2->currentIndex());
    fileOperations_->SaveProperties();
    fileTransforms_->SaveProperties();

    gridHost_->saveSettings();
    emit settingsSaving();
    duplicates_->saveSettings();
    valueEdits_->saveSettings(settings_);
    search_->saveSettings();

    const QString ini = location_->iniFileName();
    // settings_ is written to the file first; the layout section is then added to that same file.
    settings_.save(ini);
    location_->deleteTemporaryFiles();
    TIniFile file(ini);
    // The Batch groups the erase and the write for as long as it lives.
    const TIniFile::Batch batch(file);
    file.EraseSection(kLayoutSection);
    file.WriteString(kLayoutSection, kLayoutKey, QString::fromLatin1(saveState().toBase64()));
}

void TMainForm::writePortableMarker()
{
    location_->writePortableMarker();
}

// Reads the file on disk, not settings_, so it returns what storeDialogPosition last wrote.
QPoint TMainForm::storedDialogPosition(Key left, Key top) const
{
    const TIniFile file(location_->iniFileName());
    return QPoint(AppSettings::readInt(file, left), AppSettings::readInt(file, top));
}

void TMainForm::storeDialogPosition(Key left, Key top, QPoint pos)
{
    TIniFile file(location_->iniFileName());
    const TIniFile::Batch batch(file);
    AppSettings::writeKey(file, top, pos.y());
    AppSettings::writeKey(file, left, pos.x());
}
