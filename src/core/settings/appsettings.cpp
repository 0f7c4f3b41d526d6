/*
 * Holds one QVariant per key of the settings table, seeded with the table's defaults and looked up
 * by the key's number. setValue and writeKey coerce each value to the key's table type through
 * converted. load and save walk the table in order and handle only main-window keys. Window
 * geometry is gated on the stored state, column widths live in their own section, and the charset
 * key is written twice. The static readKey/writeKey and column-width helpers let other windows use
 * the same table, opening the file once per call when given a path.
 */
#include "appsettings.h"

#include "colourtext.h"
#include "tinifile.h"

namespace {

// Shared by readColumnWidth, writeColumnWidth and writeColumnWidths, so the erase in
// writeColumnWidths removes exactly the keys the other two use.
const QString kColwidthSection = QStringLiteral("colwidth");

// Column 3 gives "width3"; columns count from 0, as writeColumnWidths passes k.
QString widthKey(int column)
{
    return QStringLiteral("width") + QString::number(column);
}

// These four geometry keys mean something only in normal state: load resets them otherwise, and
// save writes them together under Width.
bool isWindowSizeKey(Key key)
{
    return key == Key::Width || key == Key::Height || key == Key::Top || key == Key::Left;
}

} // namespace

// Lookups use values_[std::size_t(key)], so this fill relies on the table listing keys in the
// order of their enum numbers.
AppSettings::AppSettings()
{
    values_.reserve(settingsKeys().size());
    for (const KeyInfo &info : settingsKeys())
        values_.push_back(info.defaultValue);
}

QVariant AppSettings::defaultValue(Key key)
{
    return keyInfo(key).defaultValue;
}

// Example: true for an Int key becomes 1, and 42 for a String key becomes "42". A type outside the
// switch returns the value unchanged.
QVariant AppSettings::converted(Key key, const QVariant &value)
{
    switch (keyInfo(key).type) {
    case KeyType::Bool:
        return QVariant(value.toBool());
    case KeyType::Int:
        return QVariant(value.toInt());
    case KeyType::String:
    case KeyType::Colour:
        return QVariant(value.toString());
    }
    return value;
}

bool AppSettings::boolValue(Key key) const
{
    return values_[std::size_t(key)].toBool();
}
int AppSettings::intValue(Key key) const
{
    return values_[std::size_t(key)].toInt();
}
QString AppSettings::stringValue(Key key) const
{
    return values_[std::size_t(key)].toString();
}

// Text that is no colour falls back to the default's text, and to 0 if that is no colour either.
int AppSettings::colourValue(Key key) const
{
    if (const auto colour = colourFromText(stringValue(key)))
        return *colour;
    return colourFromText(defaultValue(key).toString()).value_or(0);
}

void AppSettings::setValue(Key key, bool value)
{
    values_[std::size_t(key)] = converted(key, value);
}
void AppSettings::setValue(Key key, int value)
{
    values_[std::size_t(key)] = converted(key, value);
}
void AppSettings::setValue(Key key, const QString &value)
{
    values_[std::size_t(key)] = converted(key, value);
}
void AppSettings::setColour(Key key, int colour)
{
    setValue(key, colourToText(colour));
}

// Any stored number other than 2 or 3, including 0, counts as Normal.
AppSettings::WindowState AppSettings::windowState() const
{
    switch (intValue(Key::State)) {
    case 2:
        return WindowState::Minimised;
    case 3:
        return WindowState::Maximised;
    default:
        return WindowState::Normal;
    }
}

// Only the font index goes into values_; the word-delimiter index waits apart until save writes it
// first.
void AppSettings::setCharsetIndexes(int wordDelimiterIndex, int fontCharsetIndex)
{
    wordDelimiterIndex_ = wordDelimiterIndex;
    setValue(Key::charset, fontCharsetIndex);
}

void AppSettings::setColumnWidthsToSave(const QList<int> &widths, bool browseMode)
{
    columnWidths_ = widths;
    browseMode_ = browseMode;
}

// The key's table type picks the reader; a missing key yields the table default.
QVariant AppSettings::readKey(const TIniFile &ini, Key key)
{
    const KeyInfo &info = keyInfo(key);
    switch (info.type) {
    case KeyType::Bool:
        return ini.ReadBool(info.section, info.name, info.defaultValue.toBool());
    case KeyType::Int:
        return ini.ReadInteger(info.section, info.name, info.defaultValue.toInt());
    case KeyType::String:
    case KeyType::Colour:
        return ini.ReadString(info.section, info.name, info.defaultValue.toString());
    }
    return info.defaultValue;
}

QVariant AppSettings::readKey(const QString &iniPath, Key key)
{
    const TIniFile ini(iniPath);
    return readKey(ini, key);
}

bool AppSettings::readBool(const TIniFile &ini, Key key)
{
    return readKey(ini, key).toBool();
}
int AppSettings::readInt(const TIniFile &ini, Key key)
{
    return readKey(ini, key).toInt();
}
QString AppSettings::readString(const TIniFile &ini, Key key)
{
    return readKey(ini, key).toString();
}

void AppSettings::writeKey(TIniFile &ini, Key key, const QVariant &value)
{
    const KeyInfo &info = keyInfo(key);
    const QVariant v = converted(key, value);
    switch (info.type) {
    case KeyType::Bool:
        ini.WriteBool(info.section, info.name, v.toBool());
        break;
    case KeyType::Int:
        ini.WriteInteger(info.section, info.name, v.toInt());
        break;
    case KeyType::String:
    case KeyType::Colour:
        ini.WriteString(info.section, info.name, v.toString());
        break;
    }
}

void AppSettings::writeKey(const QString &iniPath, Key key, const QVariant &value)
{
    TIniFile ini(iniPath);
    writeKey(ini, key, value);
}

int AppSettings::readColumnWidth(const TIniFile &ini, int column, int defaultWidth)
{
    return ini.ReadInteger(kColwidthSection, widthKey(column), defaultWidth);
}

// Erasing first drops stale keys: after 8 saved columns and then 5, "width5" to "width7" would
// otherwise remain.
void AppSettings::writeColumnWidths(TIniFile &ini, bool lcolwidth, const QList<int> &widths)
{
    const TIniFile::Batch batch(ini);
    ini.EraseSection(kColwidthSection);
    ini.WriteBool(kColwidthSection, QStringLiteral("lcolwidth"), lcolwidth);
    ini.WriteInteger(kColwidthSection, QStringLiteral("count"), int(widths.size()));
    for (int k = 0; k < widths.size(); ++k)
        writeColumnWidth(ini, k, widths[k]);
}

void AppSettings::writeColumnWidth(TIniFile &ini, int column, int width)
{
    ini.WriteInteger(kColwidthSection, widthKey(column), width);
}

void AppSettings::load(const QString &iniPath)
{
    const TIniFile ini(iniPath);
    for (const KeyInfo &info : settingsKeys()) {
        if (info.owner != KeyOwner::MainWindow)
            continue;
        // The size and position count only for a window that was left in normal state.
        const bool normal = intValue(Key::State) == 1;
        // normal reads State from earlier in this loop, so State must come before Width in the
        // table. Example: splitter001 10 gives minimum 1000; a stored 900 becomes 1000, and a
        // non-normal window also gets 1000.
        if (info.key == Key::Width) {
            // The width's default and minimum follow the side panel read just before it.
            const int minimum = minimumClientWidth(intValue(Key::splitter001));
            const int width = normal ? ini.ReadInteger(info.section, info.name, minimum) : minimum;
            setValue(Key::Width, std::max(width, minimum));
            continue;
        }
        // Height, Top and Left go back to their defaults instead of the file's values.
        if (isWindowSizeKey(info.key) && !normal) {
            values_[std::size_t(info.key)] = info.defaultValue;
            continue;
        }
        values_[std::size_t(info.key)] = readKey(ini, info.key);
    }
    // The file holds a single value, so the word-delimiter list starts on the stored font index.
    wordDelimiterIndex_ = intValue(Key::charset);
}

void AppSettings::save(const QString &iniPath) const
{
    TIniFile ini(iniPath);
    const TIniFile::Batch batch(ini);
    // Widths are rewritten only when both lcolwidth is on and the grid was in Browse mode.
    const bool rewriteWidths = boolValue(Key::lcolwidth) && browseMode_;
    for (const KeyInfo &info : settingsKeys()) {
        if (info.owner != KeyOwner::MainWindow)
            continue;
        switch (info.key) {
        case Key::State:
            // Written after the size and position it applies to, as the window keys go.
            continue;
        // Normal writes the four geometry keys and then State = 1; minimised and maximised write
        // only State.
        case Key::Width:
            if (windowState() == WindowState::Normal) {
                for (Key k : {Key::Width, Key::Height, Key::Top, Key::Left})
                    writeKey(ini, k, value(k));
            }
            writeKey(ini, Key::State, int(windowState()));
            continue;
        case Key::Height:
        case Key::Top:
        case Key::Left:
            continue;
        // Otherwise only the lcolwidth flag is written, and the "colwidth" section is left as it
        // is.
        case Key::lcolwidth:
            if (rewriteWidths)
                writeColumnWidths(ini, boolValue(Key::lcolwidth), columnWidths_);
            else
                writeKey(ini, info.key, value(info.key));
            continue;
        case Key::charset:
            // Two lists share this key; the second write is the one that stays.
            writeKey(ini, Key::charset, wordDelimiterIndex_);
            writeKey(ini, Key::charset, value(Key::charset));
            continue;
        default:
            writeKey(ini, info.key, value(info.key));
        }
    }
}
