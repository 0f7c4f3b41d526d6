#include "shell/mainform.h"
#include "shell/showatstart.h"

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

    // The main window makes the windows that live for the whole run (the text window first).
    TMainForm window(startup);
    showAndOpenAtStart(window);
    return app.exec();
}
