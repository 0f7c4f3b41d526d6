#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The window program's own command line, read before anything needs a display: "--help" and
// "--version" answer without a window, a wrong option is refused, and Qt's standard options
// (-platform, -style, ...) are passed on to the application object untouched.
struct ProgramArguments
{
    enum class Action
    {
        Run,     // open the window (with file when one is named)
        Help,    // print helpText() on stdout, exit 0
        Version, // print versionLine() on stdout, exit 0
        Fault,   // print "tabvou: " + fault and the usage line on stderr, exit 2
    };

    Action action = Action::Run;
    QString file;  // the FILE to open; empty when none
    QString fault; // what was wrong, for Action::Fault ("unknown option --x")
    // The program name and the toolkit's options, in their order, for the application object.
    std::vector<QByteArray> toolkitArguments;
};

// Reads argv as the program was started with it (argv[0] is the program).
ProgramArguments parseProgramArguments(int argc, const char *const argv[]);

QString programUsageLine();
// The usage line and one line per option.
QString programHelpText();
// "tabvou " + the version the window's caption shows.
QString programVersionLine();
