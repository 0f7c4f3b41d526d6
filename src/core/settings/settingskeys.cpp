/*
 * Builds the key table once from the TABVOU_SETTINGS_KEYS rows and answers lookups either by a
 * Key's index or by section and name.
 */
#include "settingskeys.h"

namespace {

// These overloads convert a row's default literal to a QVariant; the literal's C++ type picks the
// overload.
QVariant defaultOf(bool value)
{
    return QVariant(value);
}
QVariant defaultOf(int value)
{
    return QVariant(value);
}
QVariant defaultOf(const char *value)
{
    return QVariant(QString::fromUtf8(value));
}

std::vector<KeyInfo> buildTable()
{
    std::vector<KeyInfo> table;
#define TABVOU_KEY_ROW(id, section, name, type, def, owner)                                             \
    table.push_back(KeyInfo{Key::id, QStringLiteral(section), QStringLiteral(name), KeyType::type,      \
                            defaultOf(def), KeyOwner::owner});
    TABVOU_SETTINGS_KEYS(TABVOU_KEY_ROW)
#undef TABVOU_KEY_ROW
    return table;
}

} // namespace

const std::vector<KeyInfo> &settingsKeys()
{
    // A function-local static, so the table is built on the first call and the same vector is
    // returned every time after that.
    static const std::vector<KeyInfo> table = buildTable();
    return table;
}

const KeyInfo &keyInfo(Key key)
{
    return settingsKeys()[std::size_t(key)];
}

int settingsKeyCount()
{
    return int(settingsKeys().size());
}

std::optional<Key> findSettingsKey(const QString &section, const QString &name)
{
    // A linear scan in table order that returns the first row whose section and name both match
    // without regard to case.
    for (const KeyInfo &info : settingsKeys())
        if (info.section.compare(section, Qt::CaseInsensitive) == 0 &&
            info.name.compare(name, Qt::CaseInsensitive) == 0)
            return info.key;
    return std::nullopt;
}
