#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A font as the settings files keep it: "name,size,colour,charset". The window layer
// turns it into a real font; the engine never needs one.
struct IniFont
{
    QString name = QStringLiteral("Tahoma");
    int size = 8;
    int colour = 0; // 0x00BBGGRR, 0 is black
    int charset = 0;

    friend bool operator==(const IniFont &, const IniFont &) = default;
};

// The program's own sectioned key-value settings file (unit MyIniFiles).
//
// The whole file is held as lines in memory. A line whose trimmed text starts with "[" is
// a section header; any other non-empty line is an entry "key=value" (a line without "="
// is an entry with an empty value). Section and key names compare without case, so
// [options] and [Options] are one section. When a file repeats a section, its parts count
// as one section, in file order.
//
// Every write saves the file at once: UTF-16 LE with a byte order mark, every line
// followed by CR LF. A save goes to a temporary file that then replaces the old one, so a
// save that fails (disk full, no rights) leaves the previous file whole. Save failures are
// not reported as errors; LastSaveSucceeded() tells the few callers that need to know.
//
// A missing or unreadable file is an empty store. A file in another encoding (UTF-8, UTF-16
// without mark or big-endian, a single-byte code page), a truncated file or garbage is read
// as far as it can be read.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);
    // Saves once more when the store holds changes an earlier save could not write. A store
    // without such changes leaves the file alone: writing back lines that are unchanged here
    // could undo what another store object wrote to the same file in the meantime, and a
    // store that was only read from must not create a file.
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return FileName_; }
    const QStringList &Lines() const { return Lines_; }

    // Sets the Windows archive attribute before each save there. Linux files have no
    // archive attribute, so the flag is kept for callers but changes nothing.
    bool ForceArchive() const { return ForceArchive_; }
    void SetForceArchive(bool value) { ForceArchive_ = value; }

    // The value with one leading and one trailing double quote removed when present;
    // Default when the section or the key is missing.
    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    // Replaces the key's entry (Ident=Value), or adds it at the end of its section (just
    // before the next section header), or adds the section at the end of the file. Line
    // breaks in Value become spaces: a line break would end the entry and turn the rest of
    // the value into other entries or sections. A value that begins or ends with a blank or
    // a double quote is written between double quotes, so that it reads back unchanged.
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);

    // Decimal integers; anything else (empty, "12x", out of range) reads as Default.
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    // "1" is true, "0" false; any other text, like a missing key, reads as Default.
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
    void WriteBool(const QString &Section, const QString &Ident, bool Value);

    // Numbers and date-times are written in the user's number and date format (the
    // default QLocale), as the user would type them; text that does not read back in that
    // format gives Default. Dates are written with a four-digit year so that a date read
    // back never moves to another century.
    double ReadFloat(const QString &Section, const QString &Ident, double Default) const;
    void WriteFloat(const QString &Section, const QString &Ident, double Value);
    QDateTime ReadDate(const QString &Section, const QString &Ident, const QDateTime &Default) const;
    void WriteDate(const QString &Section, const QString &Ident, const QDateTime &Value);

    // "name,size,colour,charset" with decimal numbers (a name may itself hold commas: the
    // numbers are the last three parts). A missing key reads Default instead; text that is
    // not a font gives Tahoma, size 8, black, character set 0.
    IniFont ReadFont(const QString &Section, const QString &Ident,
                     const QString &Default = QString()) const;
    void WriteFont(const QString &Section, const QString &Ident, const IniFont &Font);

    // Removes the section's header and its lines up to the next header; saves.
    void EraseSection(const QString &Section);
    // Erases the section, then appends its header and the lines (trimmed) at the end; saves.
    void WriteSectionStrings(const QString &Section, const QStringList &Strings);
    // The names of the sections, in file order, each once.
    QStringList ReadSections() const;
    // The keys of the section, in file order.
    QStringList ReadSection(const QString &Section) const;
    // The section's entries as "key=value" lines, trimmed, in file order.
    QStringList ReadSectionValues(const QString &Section) const;
    bool SectionExists(const QString &Section) const;
    // Removes every entry of the key in the section; saves.
    void DeleteKey(const QString &Section, const QString &Ident);

    // Saves the file; true when it was written.
    bool UpDateFile();

    // While a Batch lives, writes change the lines only; the file is saved once, when the
    // last Batch of the store ends. For callers that write many keys at once: the file ends
    // with the same bytes, written (and flushed to disk) once instead of once per key.
    class Batch
    {
    public:
        explicit Batch(TIniFile &ini) : ini_(ini) { ++ini_.batchDepth_; }
        ~Batch()
        {
            if (--ini_.batchDepth_ == 0 && ini_.unsaved_)
                ini_.UpDateFile();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TIniFile &ini_;
    };
    // Whether the last save wrote the file (true before any save).
    bool LastSaveSucceeded() const { return lastSaveOk_; }

private:
    struct Entry
    {
        qsizetype line = -1;
        QString value;
    };
    // The first entry of the key in the section, across every part of the section.
    Entry findEntry(const QString &section, const QString &ident) const;
    // Where a new key of the section goes: before the header that follows the section's
    // first part; -1 when the section is missing.
    qsizetype insertionPoint(const QString &section) const;
    void changed();

    QString FileName_;
    QStringList Lines_;
    bool ForceArchive_ = false;
    bool unsaved_ = false;
    bool lastSaveOk_ = true;
    int batchDepth_ = 0;
};
