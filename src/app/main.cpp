#include "shell/mainform.h"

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

    TMainForm window(startup);
    window.show();
    return app.exec();
}
