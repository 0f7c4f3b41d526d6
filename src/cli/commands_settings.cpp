// settings: where the program keeps its settings, and reading and changing them.

#include "cli.h"

#include "common/prompter.h"
#include "settings/appsettings.h"
#include "settings/colourtext.h"
#include "settings/settingskeys.h"
#include "settings/settingslocation.h"
#include "settings/tinifile.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// A key given as "section/name", or as a name that only one section has.
Key settingsKey(const QString &text)
{
    // With a slash, the section is the text before the first slash and the name is everything
    // after it.
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0) {
        // A section/name pair has to name a known key exactly; otherwise it is refused.
        if (const auto key = findSettingsKey(text.left(slash), text.mid(slash + 1)))
            return *key;
        throw UsageError{QStringLiteral("unknown settings key %1").arg(text)};
    }
    // A bare name is compared case-insensitively with every key's name, and each match is
    // collected so an ambiguity can list them all.
    QStringList candidates;
    std::optional<Key> found;
    for (const KeyInfo &info : settingsKeys()) {
        if (info.name.compare(text, Qt::CaseInsensitive) == 0) {
            candidates << info.section + u'/' + info.name;
            // found ends up holding the last match, and it is used only when there was exactly
            // one.
            found = info.key;
        }
    }
    if (candidates.isEmpty())
        throw UsageError{QStringLiteral("unknown settings key %1").arg(text)};
    // A name shared by several sections is refused, for example "%1 is in several sections; say
    // which: A/x, B/x".
    if (candidates.size() > 1)
        throw UsageError{QStringLiteral("%1 is in several sections; say which: %2")
                             .arg(text, candidates.join(u", "))};
    return *found;
}

QString shown(const KeyInfo &info, const QVariant &value)
{
    // Booleans print as 1 or 0, which parsedValue accepts, so the output of list and get can be
    // given back to set.
    if (info.type == KeyType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// The value of a "set", checked against the key's type.
QVariant parsedValue(const KeyInfo &info, const QString &text)
{
    // The trimmed text is used for the checks, but a String key gets the original text with its
    // spaces.
    const QString t = text.trimmed();
    switch (info.type) {
    case KeyType::Bool:
        // "1" and "true" in any case both give true; anything else that is not "0" or "false" is
        // refused.
        if (t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t == u"0" || t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        throw UsageError{QStringLiteral("%1 takes 1 or 0").arg(info.name)};
    case KeyType::Int: {
        bool ok = false;
        // " 12 " passes after trimming; "1.5" and "12a" fail toInt and are refused.
        const int value = t.toInt(&ok);
        if (!ok)
            throw UsageError{QStringLiteral("%1 takes a whole number").arg(info.name)};
        return value;
    }
    case KeyType::Colour:
        // The colour is parsed and then written back as text, so whatever form is accepted is
        // stored in colourToText's form.
        if (const auto colour = colourFromText(t))
            return colourToText(*colour);
        throw UsageError{
            QStringLiteral("%1 takes a colour such as $00E1FFFF or clYellow").arg(info.name)};
    case KeyType::String:
        break;
    }
    // String keys, and any type the switch does not handle, keep the untrimmed argument.
    return text;
}

// Finds the settings as the program does at start-up; what it would tell the user goes to
// standard error.
SettingsLocation locate(const CliArgs &args, ScriptedPrompter &prompter)
{
    // --program-folder stands in for the folder of the running executable when settings are
    // located.
    SettingsLocation location(
        args.value(QStringLiteral("--program-folder")).value_or(QCoreApplication::applicationDirPath()));
    // The messages produced by start are only collected by the prompter; reportMessages shows them
    // later.
    location.start(prompter);
    return location;
}

void reportMessages(const ScriptedPrompter &prompter)
{
    // Each message goes to stderr prefixed with the program title, which keeps stdout for the
    // values asked for.
    for (const QString &message : prompter.messages())
        std::fprintf(stderr, "%s: %s\n", Prompter::programTitle().toLocal8Bit().constData(),
                     message.toLocal8Bit().constData());
}

void printWhere(const SettingsLocation &location)
{
    printLine(QStringLiteral("mode: ") + location.portableLabel());
    printLine(QStringLiteral("settings folder: ") + location.settingsFolder());
    printLine(QStringLiteral("settings file: ") + location.iniFileName());
    printLine(QStringLiteral("history file: ") + location.historyFileName());
}

int settings(const QStringList &argList, CliContext &)
{
    // settings has one value option and no flags.
    const CliArgs args(argList, {QStringLiteral("--program-folder")}, {});
    const QStringList &p = args.positional();
    if (p.isEmpty())
        throw UsageError{QStringLiteral("settings needs where, list, get, set or portable")};
    const QString &action = p.first();
    ScriptedPrompter prompter;
    SettingsLocation location = locate(args, prompter);

    // Each action requires its exact number of positional arguments; any other combination falls
    // through to the final else.
    if (action == u"where" && p.size() == 1) {
        reportMessages(prompter);
        printWhere(location);
    } else if (action == u"list" && p.size() == 1) {
        reportMessages(prompter);
        // list reads every known key from the ini file and prints it as section/name=value.
        const TIniFile ini(location.iniFileName());
        for (const KeyInfo &info : settingsKeys())
            printLine(info.section + u'/' + info.name + u'=' +
                      shown(info, AppSettings::readKey(ini, info.key)));
    } else if (action == u"get" && p.size() == 2) {
        reportMessages(prompter);
        const KeyInfo &info = keyInfo(settingsKey(p[1]));
        printLine(shown(info, AppSettings::readKey(location.iniFileName(), info.key)));
    } else if (action == u"set" && p.size() == 3) {
        reportMessages(prompter);
        const KeyInfo &info = keyInfo(settingsKey(p[1]));
        TIniFile ini(location.iniFileName());
        // After writing, LastSaveSucceeded is checked, so a file that could not be written ends
        // with a FileError.
        AppSettings::writeKey(ini, info.key, parsedValue(info, p[2]));
        if (!ini.LastSaveSucceeded())
            throw FileError{QStringLiteral("cannot write %1").arg(location.iniFileName())};
    } else if (action == u"portable" && p.size() == 2 && (p[1] == u"on" || p[1] == u"off")) {
        // As the menu item "Portable": switch, then remember the choice beside the program.
        location.SetPortable(p[1] == u"on", prompter);
        // The marker is written only after SetPortable has switched the location.
        location.writePortableMarker();
        // Here the messages are reported after the switch, so any messages SetPortable adds are
        // shown as well.
        reportMessages(prompter);
        printWhere(location);
    } else {
        throw UsageError{QStringLiteral("settings: unknown action or wrong number of arguments")};
    }
    return ExitOk;
}

const RegisterCommand settingsCommand(
    QStringLiteral("settings"),
    QStringLiteral("settings where|list|get KEY|set KEY VALUE|portable on|off [--program-folder DIR]"),
    settings);

} // namespace
