#include "shell/mainform.h"
#include "shell/programarguments.h"
#include "shell/showatstart.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line is read before the application object exists, so "--help" and
    // "--version" answer on a machine without a display and write no file.
    const ProgramArguments arguments = parseProgramArguments(argc, argv);
    switch (arguments.action) {
    case ProgramArguments::Action::Help:
        std::fputs(programHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case ProgramArguments::Action::Version:
        std::printf("%s\n", programVersionLine().toLocal8Bit().constData());
        return 0;
    case ProgramArguments::Action::Fault:
        std::fprintf(stderr, "tabvou: %s\n%s\n", arguments.fault.toLocal8Bit().constData(),
                     programUsageLine().toLocal8Bit().constData());
        return 2;
    case ProgramArguments::Action::Run:
        break;
    }

    // Only the toolkit's options reach the application object: a FILE after "--" that looks
    // like one of them ("-- -style") stays the file to open.
    std::vector<QByteArray> toolkit = arguments.toolkitArguments;
    std::vector<char *> toolkitArgv;
    for (QByteArray &a : toolkit)
        toolkitArgv.push_back(a.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkit.size());
    QApplication app(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName(QStringLiteral("Tabvo"));
    // The desktop pairs the window with the installed launcher (tabvou.desktop) and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tabvou"));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/tabvou.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    MainFormStartup startup;
    startup.programFolder = QCoreApplication::applicationDirPath();
    startup.commandLineFile = arguments.file;

    // The main window makes the windows that live for the whole run (the text window first).
    TMainForm window(startup);
    showAndOpenAtStart(window);
    return app.exec();
}
