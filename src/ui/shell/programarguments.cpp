/*
 * Turns argv into a ProgramArguments in one left-to-right pass. "--help" and "--version" stop it
 * at once. Any other dash argument must be one of the toolkit options in the table, and it is
 * copied with its value into toolkitArguments. One argument that is not an option becomes FILE.
 * The helpers look an option up by name and build a Fault result, and the three text functions
 * give what the caller prints for Help, Version and Fault.
 */
#include "programarguments.h"

#include "common/version.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

struct ToolkitOption
{
    const char *name; // without its dash
    // When true and the argument has no "=", the next argument is its value.
    bool takesValue;
};

// The options the toolkit reads from the command line itself (the application object takes
// them out of the list). They come with one dash or two, and a value either as the next
// argument or after "=".
constexpr std::array kToolkitOptions{
    ToolkitOption{"platform", true},      ToolkitOption{"platformpluginpath", true},
    ToolkitOption{"platformtheme", true}, ToolkitOption{"plugin", true},
    ToolkitOption{"qwindowgeometry", true}, ToolkitOption{"qwindowicon", true},
    ToolkitOption{"qwindowtitle", true},  ToolkitOption{"session", true},
    ToolkitOption{"display", true},       ToolkitOption{"geometry", true},
    ToolkitOption{"title", true},         ToolkitOption{"name", true},
    ToolkitOption{"visual", true},        ToolkitOption{"ncols", true},
    ToolkitOption{"style", true},         ToolkitOption{"stylesheet", true},
    ToolkitOption{"qmljsdebugger", true}, ToolkitOption{"reverse", false},
    ToolkitOption{"widgetcount", false},  ToolkitOption{"nograb", false},
    ToolkitOption{"dograb", false},       ToolkitOption{"cmap", false},
    ToolkitOption{"testability", false},
};

const ToolkitOption *toolkitOption(const QString &argument)
{
    // Strips one or two leading dashes and anything from the first "=", so "-style=fusion",
    // "--style=fusion" and "-style" all look up "style"; a name not in the table gives nullptr.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.left(name.indexOf(QLatin1Char('=')) >= 0 ? name.indexOf(QLatin1Char('=')) : name.size());
    const auto it = std::find_if(kToolkitOptions.begin(), kToolkitOptions.end(),
                                 [&name](const ToolkitOption &o) { return name == QLatin1String(o.name); });
    return it == kToolkitOptions.end() ? nullptr : &*it;
}

ProgramArguments fault(const QString &text)
{
    ProgramArguments result;
    result.action = ProgramArguments::Action::Fault;
    result.fault = text;
    return result;
}

} // namespace

ProgramArguments parseProgramArguments(int argc, const char *const argv[])
{
    ProgramArguments result;
    // The program name keeps the first place of the list handed to the application object; when
    // argc is 0 a fixed name takes that place.
    result.toolkitArguments.emplace_back(argc > 0 ? argv[0] : "tabvou");
    bool optionsEnded = false;
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString argument = QFile::decodeName(bytes);
        // A lone "-" is not an option, because the size must exceed 1, so it is taken as FILE;
        // once "--" has been seen, nothing is an option.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        // Only the first "--" ends the options; a later one falls through to the FILE branches.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (isOption && argument == QLatin1String("--help")) {
            result.action = ProgramArguments::Action::Help;
            return result;
        } else if (isOption && argument == QLatin1String("--version")) {
            result.action = ProgramArguments::Action::Version;
            return result;
        } else if (isOption) {
            const ToolkitOption *option = toolkitOption(argument);
            if (!option)
                return fault(QStringLiteral("unknown option ") + argument);
            result.toolkitArguments.push_back(bytes);
            // The raw bytes are passed on, not the decoded text. For example, "-platform
            // offscreen" pushes both arguments and moves i past the value, even when the value
            // starts with a dash, while "-platform=offscreen" is one argument and takes nothing
            // more.
            if (option->takesValue && !argument.contains(QLatin1Char('='))) {
                if (i + 1 >= argc)
                    return fault(QStringLiteral("option %1 needs a value").arg(argument));
                result.toolkitArguments.emplace_back(argv[++i]);
            }
        } else if (haveFile) {
            return fault(QStringLiteral("only one FILE can be opened, got also ") + argument);
        } else {
            result.file = argument;
            haveFile = true;
        }
    }
    return result;
}

QString programUsageLine()
{
    return QStringLiteral("usage: tabvou [--help] [--version] [--] [FILE]");
}

QString programHelpText()
{
    return programUsageLine() + QStringLiteral(
               "\n"
               "  FILE       the CSV file to open (a symbolic link or a desktop link opens its target)\n"
               "  --help     print this help and exit\n"
               "  --version  print the program's version and exit\n"
               "  --         end of the options: what follows is FILE, even when it starts with -\n"
               "  -platform NAME, -style NAME, -display DISPLAY, ...  the toolkit's own options, passed on to it\n");
}

QString programVersionLine()
{
    return QStringLiteral("tabvou ") + programVersion();
}
