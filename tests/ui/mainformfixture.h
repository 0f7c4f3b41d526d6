#pragma once

#include "shell/mainform.h"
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

    TMainForm &start(const QString &commandLineFile = QString())
    {
        MainFormStartup startup;
        startup.programFolder = programFolder.path();
        startup.commandLineFile = commandLineFile;
        startup.prompter = &prompter;
        form = std::make_unique<TMainForm>(startup);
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
