#pragma once

#include "document/fileoperations.h"
#include "shell/mainform.h"
#include "settings/settingslocation.h"
#include "shell/scripteduiprompter.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A main window as the program starts it, with scripted dialogs and a program folder of
// its own (so _pini.dat and the help file are looked for there, not beside the test).
struct MainFormFixture
{
    QTemporaryDir programFolder;
    ScriptedUiPrompter prompter;
    std::unique_ptr<TMainForm> form;

    // The main settings file the window reads at start-up (the test's own HOME).
    static QString userIni()
    {
        return SettingsLocation::userSettingsFolder() + SettingsLocation::iniName();
    }

    // Every case starts as on a machine that never ran the program. False outside ctest,
    // where HOME is the user's own: the caller skips then.
    static bool freshSettings()
    {
        if (!qEnvironmentVariable("XDG_DATA_HOME").contains(QStringLiteral("/tests/home/")))
            return false;
        QDir(SettingsLocation::userSettingsFolder()).removeRecursively();
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
        return true;
    }

    TMainForm &start(const QString &commandLineFile = QString())
    {
        MainFormStartup startup;
        startup.programFolder = programFolder.path();
        startup.commandLineFile = commandLineFile;
        startup.prompter = &prompter;
        form = std::make_unique<TMainForm>(startup);
        // As the program does once the window is shown.
        form->fileOperations().openAtStart();
        return *form;
    }

    // Closes the window the way Alt+Q does and destroys it; true when it closed.
    bool closeAndDestroy()
    {
        const bool closed = form->close();
        form.reset();
        return closed;
    }
};
