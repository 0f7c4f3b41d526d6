#pragma once

#include "document/encoding.h"
#include "document/linestore.h"
#include "document/recordwriter.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OperationContext;

// "Import Text ...": a text file becomes a CSV document. The wizard and `tabvou-cli import`
// both read the source as a load does (the work list), check what the user chose, and build
// the document's lines here.

// The kinds of import, numbered as the wizard's choice is stored (rgWichFileType).
enum class ImportKind
{
    Delimited = 0,  // "with Delimiters": the lines from a start row on, unchanged
    Blanks = 1,     // "without Delimiters": blanks inserted where the user put them in one row
    FixedWidth = 2, // "Fixed Length Fields": every line cut at positions, the pieces joined
    Crippled = 3,   // "crippled CSV File": one row of the file itself gets its missing separators
};

// The wizard's messages.
namespace ImportText {
inline QString fileEmpty() { return QStringLiteral("File is empty "); }
inline QString selectSourceOrTarget()
{
    return QStringLiteral("Select source or/and target file or import file is empty");
}
inline QString selectSource() { return QStringLiteral("Select a source file"); }
inline QString selectRows() { return QStringLiteral("Please select row(s)"); }
inline QString selectStartRow() { return QStringLiteral("Select a row to start form"); }
inline QString setSeparator()
{
    return QStringLiteral("An error occured, \r\nset the correct separator\r\ntry again");
}
inline QString cannotSave(const QString &path)
{
    return QStringLiteral("Cannot save/create file: \r") + path;
}
// The crippled file's row can no longer be found as it was selected (the preview's rows were
// added to or removed, or the file changed since it was read).
inline QString rowNotInFile()
{
    return QStringLiteral("The selected row is not a row of the file any more: open the crippled "
                          "file again and select the row");
}

// What a refused Finish says, for the kind it was refused for: its start row, marked row,
// positions or separator are missing or wrong.
QString refusal(ImportKind kind);
} // namespace ImportText

// How many preview rows the wizard shows at most and by default ("Visible Rows of Source File:").
constexpr int kMaxPreviewRows = 10000;
constexpr int kDefaultPreviewRows = 25;

// Character positions (counted from 1) in a row the user marked. Characters, not bytes:
// an "é" counts one, so a cut never lands inside a character. Bytes that are not UTF-8 count
// one character each.
using ImportPositions = std::vector<int>;

// The positions of every occurrence of separator (one character) in row: the row into which
// the user inserted the separator at each field boundary.
ImportPositions separatorPositions(std::string_view row, std::string_view separator);
// The positions of the blanks in row once it is trimmed of blanks at both ends: the row into
// which the user inserted a blank at each field boundary.
ImportPositions blankPositions(std::string_view row);
// The positions typed into the template ("1 45 60"), separated by blanks. nullopt unless
// there is at least one and each is a whole number of at least 1, larger than the one before.
std::optional<ImportPositions> parsePositions(const QString &text);

// Inserts a blank into line at every position, as if the user had inserted it there too:
// position P(k) counts in the line as it is after the blanks before it. A line shorter than
// a position gets that blank (and the ones after it) at its end, so every line gets one
// blank per position.
void insertBlanks(std::string &out, std::string_view line, std::span<const int> positions);
// Cuts line into positions.size() + 1 fields at the positions of a row into which the
// separators were inserted (positions 4 and 8 cut «abcdefghij» into abc, def and ghij). A
// line shorter than a position gives empty or shorter fields; nothing is read past its end.
// Each field is trimmed of blanks, written through the record writer for separator and
// joined by it.
void cutFixedWidth(std::string &out, std::string_view line, std::span<const int> positions,
                   std::string_view separator, const WriteOptions &options);
// Where cutFixedWidth cuts every line, as character offsets into the line (positions 4 and 8
// give 3 and 6: «abc|def|ghij»): the end of each field but the last in the file read.
std::vector<int> fieldEnds(std::span<const int> positions);

struct ImportRequest
{
    ImportKind kind = ImportKind::Delimited;
    int startRow = 1;          // from 1: the lines above it are dropped
    ImportPositions positions; // Blanks and FixedWidth
    std::string separator;     // FixedWidth: the fields are joined with it
    WriteOptions options;      // FixedWidth: how each field is written
};

// True when startRow (from 1) names a line of a work list of lineCount lines.
inline bool startRowInside(int startRow, std::size_t lineCount)
{
    return startRow >= 1 && std::size_t(startRow) <= lineCount;
}

// Builds the document's lines from the work list (the whole source, read as a load reads
// it): from the start row on, unchanged for Delimited, with the blanks inserted for Blanks,
// cut for FixedWidth. The start row must lie inside the work list. The work list is taken
// over: its lines are the result for Delimited, without a copy. Progress is reported per
// line; a stop returns nullopt.
std::optional<LineStore> importLines(LineStore &&work, const ImportRequest &request,
                                     OperationContext &context);

// The crippled file's repair: line row (from 1) of lines is replaced by text, the row as
// the user edited it (its characters below 32 included). False when row is no line of lines.
bool replaceRow(LineStore &lines, int row, std::string_view text);

struct ImportWrite
{
    bool written = false;
    bool backupFailed = false; // the backup of an existing file could not be made
    QString error;             // why the write failed
};
enum class BackupFailure
{
    Ignore, // the target of an import: written anyway
    Refuse, // the crippled source itself: not written without its backup
};

// Writes lines to path in encoding (with its mark when it has one), the way a save writes a
// document: the text goes through a temporary file and a rename, and an existing file's old
// content is kept as its backup (numberOfBackups as the save keeps them; 0 makes none) just
// before the new content replaces it. A write that fails leaves the file as it was.
ImportWrite writeImportFile(const QString &path, const LineStore &lines, TextEncoding encoding,
                            const CodePage &ansi, int numberOfBackups, BackupFailure onBackupFailure);
