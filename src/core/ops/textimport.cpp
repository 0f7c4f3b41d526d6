#include "textimport.h"

#include "common/operationcontext.h"
#include "common/textutil.h"
#include "document/backup.h"
#include "document/linescan.h"
#include "document/textwriter.h"

#include <QFileInfo>

namespace {

// The byte after the character that starts at byte i of s. A byte that does not start a
// well-formed UTF-8 sequence is a character of its own.
std::size_t nextUtf8Char(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    if (i + length > s.size())
        return i + 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return i + 1;
    return i + length;
}

// Walks a line by characters: the byte offset of character n, for n that never decrease.
// Lines of plain ASCII, most lines, are indexed by their bytes directly.
class CharCursor
{
public:
    explicit CharCursor(std::string_view line) : line_(line), ascii_(!hasNonAscii(line)) {}

    // The byte offset of character chars (counted from 0); the line's end when it is shorter.
    std::size_t seek(std::size_t chars)
    {
        if (ascii_)
            return std::min(chars, line_.size());
        while (index_ < chars && byte_ < line_.size()) {
            byte_ = nextUtf8Char(line_, byte_);
            ++index_;
        }
        return byte_;
    }

private:
    std::string_view line_;
    bool ascii_;
    std::size_t byte_ = 0;
    std::size_t index_ = 0;
};

// Where the k-th inserted separator (position positions[k] in the marked row) cuts a line
// without separators: after positions[k] - 1 - k of its characters.
std::size_t cutBoundary(std::span<const int> positions, std::size_t k)
{
    return std::size_t(positions[k]) - 1 - k;
}

} // namespace

QString ImportText::refusal(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Delimited:
        return selectStartRow();
    case ImportKind::Blanks:
        return selectRows();
    case ImportKind::FixedWidth:
        return setSeparator();
    case ImportKind::Crippled:
        return rowNotInFile();
    }
    return setSeparator();
}

ImportPositions separatorPositions(std::string_view row, std::string_view separator)
{
    ImportPositions positions;
    if (separator.empty())
        return positions;
    int position = 1;
    for (std::size_t i = 0; i < row.size(); ++position) {
        const std::size_t next = nextUtf8Char(row, i);
        if (row.substr(i, next - i) == separator)
            positions.push_back(position);
        i = next;
    }
    return positions;
}

ImportPositions blankPositions(std::string_view row)
{
    return separatorPositions(trimBlanks(row), " ");
}

std::optional<ImportPositions> parsePositions(const QString &text)
{
    ImportPositions positions;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int p = part.toInt(&ok);
        // Digits only: "+5" and "5.0" are no positions a user marks.
        const bool digits = std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (!ok || !digits || p < 1 || (!positions.empty() && p <= positions.back()))
            return std::nullopt;
        positions.push_back(p);
    }
    if (positions.empty())
        return std::nullopt;
    return positions;
}

void insertBlanks(std::string &out, std::string_view line, std::span<const int> positions)
{
    CharCursor cursor(line);
    std::size_t from = 0;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const std::size_t to = cursor.seek(cutBoundary(positions, k));
        out.append(line.substr(from, to - from));
        out.push_back(' ');
        from = to;
    }
    out.append(line.substr(from));
}

void cutFixedWidth(std::string &out, std::string_view line, std::span<const int> positions,
                   std::string_view separator, const WriteOptions &options)
{
    CharCursor cursor(line);
    std::size_t from = 0;
    for (std::size_t k = 0; k <= positions.size(); ++k) {
        const std::size_t to = k < positions.size() ? cursor.seek(cutBoundary(positions, k)) : line.size();
        if (k > 0)
            out.append(separator);
        appendField(out, trimBlanks(line.substr(from, to - from)), separator, options);
        from = to;
    }
}

std::optional<LineStore> importLines(LineStore &&work, const ImportRequest &request,
                                     OperationContext &context)
{
    const std::size_t first = std::size_t(std::max(request.startRow, 1) - 1);
    if (request.kind == ImportKind::Delimited || request.kind == ImportKind::Crippled) {
        LineStore lines = std::move(work);
        if (first > 0)
            lines.erase(0, std::min(first, lines.size()));
        return lines;
    }
    const std::size_t count = work.size();
    LineStore lines;
    lines.reserve(count > first ? count - first : 0);
    // The fields are trimmed before they are written, whatever the writer options say.
    WriteOptions options = request.options;
    options.trim = false;
    std::string line;
    for (std::size_t i = first; i < count; ++i) {
        if (context.stopRequested())
            return std::nullopt;
        context.progress(qint64(i), qint64(count));
        line.clear();
        if (request.kind == ImportKind::Blanks)
            insertBlanks(line, work.line(i), request.positions);
        else
            cutFixedWidth(line, work.line(i), request.positions, request.separator, options);
        lines.append(line);
    }
    context.progress(qint64(count), qint64(count));
    return lines;
}

bool replaceRow(LineStore &lines, int row, std::string_view text)
{
    if (row < 1 || std::size_t(row) > lines.size())
        return false;
    lines.set(std::size_t(row - 1), text);
    return true;
}

ImportWrite writeImportFile(const QString &path, const LineStore &lines, TextEncoding encoding,
                            const CodePage &ansi, int numberOfBackups, BackupFailure onBackupFailure)
{
    ImportWrite result;
    QString backup;
    if (QFileInfo::exists(path)) {
        switch (MaakBackUp(path, numberOfBackups, &backup)) {
        case BackupResult::NotWanted:
            backup.clear();
            break;
        case BackupResult::Planned:
            break;
        case BackupResult::Failed:
            result.backupFailed = true;
            backup.clear();
            if (onBackupFailure == BackupFailure::Refuse)
                return result;
            break;
        }
    }
    // Every encoding gets its byte order mark; the ones without a mark have an empty one.
    // The backup is made by the write, only when the new content replaces the old.
    bool backupFailed = false;
    result.written = WriteLinesEncoded(path, {&lines}, encoding, true, ansi, &result.error, backup, &backupFailed);
    if (!result.written && backupFailed) {
        // The target is as it was. Without a backup it is written only when the caller
        // would rather have the file than its backup.
        result.backupFailed = true;
        if (onBackupFailure == BackupFailure::Ignore) {
            result.error.clear();
            result.written = WriteLinesEncoded(path, {&lines}, encoding, true, ansi, &result.error);
        }
    }
    return result;
}
