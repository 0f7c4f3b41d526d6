#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "windows/errorform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabvo"));

    MainFormStartup startup;
    startup.programFolder = QCoreApplication::applicationDirPath();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        startup.commandLineFile = arguments.at(1);

    // The windows that live for the whole run, in the order the program makes them.
    TMainForm window(startup);
    TError_Form textForm;
    window.errorList().setView(&textForm);
    textForm.setDocumentOpenQuery([&window] { return window.document().loaded(); });
    QObject::connect(&textForm, &TError_Form::reportedRowClicked, &window,
                     [&window](int row) { window.gridController().selectReportedRow(row); });

    window.show();
    const int result = app.exec();
    window.errorList().setView(nullptr);
    return result;
}
