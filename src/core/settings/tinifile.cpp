/*
 * Keeps an INI file as a list of text lines in memory. The constructor reads and decodes the whole
 * file, the Read methods scan those lines, and every write, erase or delete edits them and calls
 * changed(), which saves at once while batchDepth_ is zero. Section and key names match without
 * regard to letter case or surrounding blanks. Pending unsaved changes are written by the
 * destructor, and the outcome of each save is kept in lastSaveOk_.
 */
#include "tinifile.h"

#include "document/encoding.h"
#include "document/linestore.h"
#include "document/textwriter.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section a header line names, or nullopt when the line is no header.
std::optional<QStringView> headerName(QStringView line)
{
    // A trimmed line starting with '[' is a header even without a closing ']', and the rest of the
    // line then names the section, so "[Opt" names Opt.
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    QStringView name = t.mid(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.left(close);
    return name.trimmed();
}

// Splits an entry line into its trimmed key and value.
std::pair<QStringView, QStringView> splitEntry(QStringView line)
{
    // Only the first '=' splits, so "a=b=c" gives key a and value b=c. A line without '=' is a key
    // with an empty value.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {line.trimmed(), QStringView()};
    return {line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

// UTF-16 written without a byte order mark still shows itself: plain text has a zero byte
// in every other place.
std::optional<QStringConverter::Encoding> unmarkedUtf16(const QByteArray &bytes)
{
    // At most the first 4096 bytes are sampled, rounded down to an even count; for example, 7
    // bytes gives 6 bytes, or 3 pairs.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (n < 2)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype pairs = n / 2;
    // ASCII in little-endian order puts its zero in the odd byte: more than half the pairs need an
    // odd zero and under an eighth an even one. With 3 pairs, 2 odd zeros and 0 even zeros, the
    // result is little-endian.
    if (oddZeros * 2 > pairs && evenZeros * 8 < pairs)
        return QStringConverter::Utf16LE;
    if (evenZeros * 2 > pairs && oddZeros * 8 < pairs)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A UTF-16 surrogate without its partner (a damaged file) reads as U+FFFD, as a broken
// UTF-8 sequence does: kept as it is, it could not be written back, and the value read
// would differ from the value saved.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSurrogate())
            continue;
        // A high surrogate followed by a low one is stepped over as one character. Any other
        // surrogate, such as a low one first or a high one at the end, is replaced.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeSettingsText(const QByteArray &bytes)
{
    auto decode = [&](QStringConverter::Encoding encoding, qsizetype skip) {
        // Each call decodes the complete buffer, so no decoder state carries over, and skip drops
        // the byte order mark.
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(skip)));
    };
    // Byte order marks decide first, then the zero-byte pattern, then a UTF-8 check, then the ANSI
    // code page. Latin-1 is used only when that code page is unavailable.
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (const auto utf16 = unmarkedUtf16(bytes))
        return decode(*utf16, 0);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    if (detectEncoding(view) == TextEncoding::Utf8)
        return decode(QStringConverter::Utf8, 0);
    // Plain ASCII lands here too; the ANSI code page reads it the same.
    if (const auto ansi = CodePage::get(kDefaultAnsiCodePage))
        return ansi->toUnicode(view);
    return QString::fromLatin1(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR, LF and CRLF each end a line, and CRLF counts as one break, so a, CR, LF, b gives two
        // lines rather than three.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A final break adds no empty line, so "a" followed by LF gives just one line, and an empty
    // text gives no lines at all.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString singleLineValue(QString value)
{
    // Each entry must stay on one line, so breaks become blanks. CRLF is replaced first so that it
    // becomes one blank rather than two.
    if (value.contains(u'\r') || value.contains(u'\n')) {
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        value.replace(u'\r', u' ');
        value.replace(u'\n', u' ');
    }
    return value;
}

// The text an entry holds for value. Reading trims an entry's value and takes one double
// quote off each end, so a value that begins or ends with a blank or a double quote is
// written between double quotes: it then reads back as it was.
QString entryText(const QString &value)
{
    QString text = singleLineValue(value);
    // For example, the text "ab (a quote, then ab) is stored with one more quote on each side.
    // Reading then takes one quote off each end and returns "ab unchanged.
    if (!text.isEmpty() && (text.front() == u'"' || text.back() == u'"' || text.front().isSpace() ||
                            text.back().isSpace()))
        return u'"' + text + u'"';
    return text;
}

QLocale numberLocale()
{
    QLocale locale;
    // Leaving out group separators lets the written number parse back. The decimal point still
    // follows the current locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Removes the unquoted "t" (time zone) letters of a time format.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // Apostrophes toggle quoting, so a literal t inside quotes stays. The apostrophes
        // themselves are kept in the output.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out.append(c);
    }
    return out.trimmed();
}

QString dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year pattern is widened so the year is stored with four digits; for example,
    // dd.MM.yy becomes dd.MM.yyyy.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString dateTimeFormat()
{
    // Reading and writing both build this format from the current locale, so the stored text
    // depends on the locale in use.
    return dateFormat() + u' ' + withoutTimeZone(QLocale().timeFormat(QLocale::LongFormat));
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : FileName_(fileName)
{
    QFile file(fileName);
    // When the file can't be opened there are no lines, so every read returns its default.
    if (file.open(QIODevice::ReadOnly))
        Lines_ = splitLines(decodeSettingsText(file.readAll()));
}

TIniFile::~TIniFile()
{
    // Writes only changes still pending, either from a deferred save or from one that failed; the
    // result of this save is not reported to anyone.
    if (unsaved_)
        UpDateFile();
}

TIniFile::Entry TIniFile::findEntry(const QString &section, const QString &ident) const
{
    const QString s = section.trimmed();
    const QString k = ident.trimmed();
    bool inSection = false;
    // Scans from the top and returns the first match, so a duplicated key, or a second section of
    // the same name, exposes only its first entry.
    for (qsizetype i = 0; i < Lines_.size(); ++i) {
        const QString &line = Lines_[i];
        if (const auto name = headerName(line)) {
            inSection = sameName(*name, s);
            continue;
        }
        if (!inSection || line.trimmed().isEmpty())
            continue;
        const auto [key, value] = splitEntry(line);
        if (sameName(key, k))
            return Entry{i, value.toString()};
    }
    return Entry{};
}

// Returns the index of the next header after the first matching section, so a new key lands at the
// end of that section, after any trailing blank lines. It returns -1 when the section is missing.
qsizetype TIniFile::insertionPoint(const QString &section) const
{
    const QString s = section.trimmed();
    bool inSection = false;
    for (qsizetype i = 0; i < Lines_.size(); ++i) {
        if (const auto name = headerName(Lines_[i])) {
            if (inSection)
                return i;
            inSection = sameName(*name, s);
        }
    }
    // When the matching section is the last one in the file, its end is the end of the list.
    return inSection ? Lines_.size() : -1;
}

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    const Entry entry = findEntry(Section, Ident);
    if (entry.line < 0)
        return Default;
    QStringView value = entry.value;
    // One quote is removed from each end independently, so a value with only an opening quote also
    // loses it.
    if (value.startsWith(u'"'))
        value = value.mid(1);
    if (value.endsWith(u'"'))
        value.chop(1);
    return value.toString();
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    // The key is written trimmed, in the caller's letter case. An existing entry keeps its
    // position, but its whole line is replaced.
    const QString line = Ident.trimmed() + u'=' + entryText(Value);
    const Entry entry = findEntry(Section, Ident);
    if (entry.line >= 0) {
        Lines_[entry.line] = line;
    } else if (const qsizetype at = insertionPoint(Section); at >= 0) {
        Lines_.insert(at, line);
    } else {
        // A missing section is appended at the end of the file, together with its header.
        Lines_.append(u'[' + Section.trimmed() + u']');
        Lines_.append(line);
    }
    changed();
}

int TIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    bool ok = false;
    // The default is passed through as text, so a missing key parses back to Default. Text such as
    // 12abc fails to parse and also gives Default.
    const int value = ReadString(Section, Ident, QString::number(Default)).trimmed().toInt(&ok, 10);
    return ok ? value : Default;
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    const QString value = ReadString(Section, Ident, QString()).trimmed();
    // Only exactly 1 or 0 count; any other text, such as true or 2, returns Default.
    if (value == u"1")
        return true;
    if (value == u"0")
        return false;
    return Default;
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) const
{
    bool ok = false;
    const double value = numberLocale().toDouble(ReadString(Section, Ident, QString()).trimmed(), &ok);
    return ok ? value : Default;
}

void TIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    WriteString(Section, Ident, numberLocale().toString(Value, 'g', QLocale::FloatingPointShortest));
}

QDateTime TIniFile::ReadDate(const QString &Section, const QString &Ident,
                             const QDateTime &Default) const
{
    const QString text = ReadString(Section, Ident, QString()).trimmed();
    if (text.isEmpty())
        return Default;
    const QLocale locale;
    // The full date-time format is tried first, then the date alone at midnight, so a value stored
    // with only a date still reads back.
    QDateTime value = locale.toDateTime(text, dateTimeFormat());
    if (!value.isValid()) {
        const QDate date = locale.toDate(text, dateFormat());
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    return value.isValid() ? value : Default;
}

void TIniFile::WriteDate(const QString &Section, const QString &Ident, const QDateTime &Value)
{
    WriteString(Section, Ident, QLocale().toString(Value, dateTimeFormat()));
}

IniFont TIniFile::ReadFont(const QString &Section, const QString &Ident, const QString &Default) const
{
    const QString text = ReadString(Section, Ident, Default);
    // The last three comma-separated parts are size, colour and charset, and everything before
    // them is the name, commas included. For example, "Sans, Bold,10,0,1" gives the name "Sans,
    // Bold".
    const QStringList parts = text.split(u',');
    if (parts.size() < 4)
        return IniFont{};
    IniFont font;
    font.name = parts.mid(0, parts.size() - 3).join(u',').trimmed();
    bool okSize = false, okColour = false, okCharset = false;
    font.size = parts[parts.size() - 3].trimmed().toInt(&okSize);
    font.colour = parts[parts.size() - 2].trimmed().toInt(&okColour);
    font.charset = parts[parts.size() - 1].trimmed().toInt(&okCharset);
    // An empty name or any part that isn't a number yields a default IniFont rather than a partly
    // filled one.
    if (font.name.isEmpty() || !okSize || !okColour || !okCharset)
        return IniFont{};
    return font;
}

void TIniFile::WriteFont(const QString &Section, const QString &Ident, const IniFont &Font)
{
    WriteString(
        Section, Ident,
        QStringLiteral("%1,%2,%3,%4").arg(Font.name).arg(Font.size).arg(Font.colour).arg(Font.charset));
}

void TIniFile::EraseSection(const QString &Section)
{
    const QString s = Section.trimmed();
    QStringList kept;
    kept.reserve(Lines_.size());
    bool inSection = false;
    bool erased = false;
    // A header line belongs to its own section and is dropped with it. Every section of that name
    // is removed, up to the next header with another name.
    for (const QString &line : std::as_const(Lines_)) {
        if (const auto name = headerName(line))
            inSection = sameName(*name, s);
        if (inSection)
            erased = true;
        else
            kept.append(line);
    }
    // Nothing is saved when no such section existed.
    if (!erased)
        return;
    Lines_ = std::move(kept);
    changed();
}

void TIniFile::WriteSectionStrings(const QString &Section, const QStringList &Strings)
{
    const QString s = Section.trimmed();
    QStringList kept;
    kept.reserve(Lines_.size() + Strings.size() + 1);
    bool inSection = false;
    for (const QString &line : std::as_const(Lines_)) {
        if (const auto name = headerName(line))
            inSection = sameName(*name, s);
        if (!inSection)
            kept.append(line);
    }
    // All earlier sections of that name have been removed, and one fresh section is appended at
    // the end, even when Strings is empty.
    kept.append(u'[' + s + u']');
    for (const QString &line : Strings)
        kept.append(singleLineValue(line).trimmed());
    Lines_ = std::move(kept);
    changed();
}

QStringList TIniFile::ReadSections() const
{
    QStringList sections;
    for (const QString &line : Lines_) {
        const auto name = headerName(line);
        // Each name is collected once, in the order and letter case in which it first appears.
        if (name && std::none_of(sections.cbegin(), sections.cend(),
                                 [&](const QString &known) { return sameName(known, *name); }))
            sections.append(name->toString());
    }
    return sections;
}

QStringList TIniFile::ReadSection(const QString &Section) const
{
    QStringList keys;
    // Every non-blank line of the section is treated as an entry, so keys come in file order with
    // duplicates kept.
    for (const QString &line : ReadSectionValues(Section))
        keys.append(splitEntry(line).first.toString());
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString &Section) const
{
    const QString s = Section.trimmed();
    QStringList entries;
    bool inSection = false;
    for (const QString &line : Lines_) {
        if (const auto name = headerName(line)) {
            inSection = sameName(*name, s);
            continue;
        }
        const QString t = line.trimmed();
        // Lines are returned trimmed and whole, as key=value text with any quotes still in place.
        if (inSection && !t.isEmpty())
            entries.append(t);
    }
    return entries;
}

bool TIniFile::SectionExists(const QString &Section) const
{
    const QString s = Section.trimmed();
    return std::any_of(Lines_.cbegin(), Lines_.cend(), [&](const QString &line) {
        const auto name = headerName(line);
        return name && sameName(*name, s);
    });
}

void TIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    bool removed = false;
    // Searching again after each removal deletes every duplicate of the key, in every section of
    // that name.
    for (Entry e = findEntry(Section, Ident); e.line >= 0; e = findEntry(Section, Ident)) {
        Lines_.removeAt(e.line);
        removed = true;
    }
    if (removed)
        changed();
}

void TIniFile::changed()
{
    unsaved_ = true;
    // While batchDepth_ is above zero the save is deferred, and unsaved_ stays set so that a later
    // UpDateFile or the destructor writes the changes.
    if (batchDepth_ == 0)
        UpDateFile();
}

bool TIniFile::UpDateFile()
{
    // The lines go through the document writer, which writes a temporary file and renames
    // it over the old one.
    LineStore store;
    store.reserve(std::size_t(Lines_.size()));
    for (const QString &line : std::as_const(Lines_)) {
        // Lines are handed to the store as UTF-8 bytes, and the writer is asked to store them as
        // UTF-16LE.
        const QByteArray utf8 = line.toUtf8();
        store.append(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    }
    const auto ansi = CodePage::get(kDefaultAnsiCodePage);
    // Without the default ANSI code page nothing is written and the save counts as failed.
    // unsaved_ is cleared only when the save succeeds.
    lastSaveOk_ = ansi && WriteLinesEncoded(FileName_, store, TextEncoding::Utf16LE, true, *ansi);
    if (lastSaveOk_)
        unsaved_ = false;
    return lastSaveOk_;
}
