// The main window's side of the text window: making it at start-up, its place on the
// screen, and a click on an error line selecting the row it reports.
#include "mainform.h"

#include "document/checkoperations.h"
#include "document/fileoperations.h"
#include "grid/gridcontroller.h"
#include "mainformgridhost.h"
#include "windows/errorform.h"

#include "settings/tinifile.h"

void TMainForm::createTextWindow()
{
    textForm_ = std::make_unique<TError_Form>();
    // A text window left open doesn't keep the program running once the main window is
    // closed.
    textForm_->setAttribute(Qt::WA_QuitOnClose, false);
    textForm_->setDocumentOpenQuery([this] { return document_.loaded(); });
    errorList_.setView(textForm_.get());
    connect(textForm_.get(), &TError_Form::reportedRowClicked, this, &TMainForm::textRowClicked);
}

void TMainForm::loadTextWindowPlacement()
{
    const TIniFile ini(location_->iniFileName());
    textForm_->applyPlacement(TError_Form::Placement{
        AppSettings::readInt(ini, Key::EWindow_Left), AppSettings::readInt(ini, Key::EWindow_Top),
        AppSettings::readInt(ini, Key::EWindow_Width), AppSettings::readInt(ini, Key::EWindow_Height)});
}

void TMainForm::saveTextWindowPlacement()
{
    const TError_Form::Placement placement = textForm_->placement();
    TIniFile ini(location_->iniFileName());
    const TIniFile::Batch batch(ini);
    AppSettings::writeKey(ini, Key::EWindow_Width, placement.width);
    AppSettings::writeKey(ini, Key::EWindow_Height, placement.height);
    AppSettings::writeKey(ini, Key::EWindow_Top, placement.top);
    AppSettings::writeKey(ini, Key::EWindow_Left, placement.left);
}

void TMainForm::textRowClicked(int row)
{
    // While an operation runs or a record is edited the selection belongs to it.
    if (mode_ == dbmBrowse)
        selectRow(row);
}

void TMainForm::selectRow(int row)
{
    gridHost_->grid().selectRow(row);
}

void TMainForm::forgetLastCheckReport()
{
    checks_->forgetLastCheckReport();
}

bool TMainForm::askToSaveChanges()
{
    return fileOperations_->SaveChanges();
}
