#pragma once

#include "common/prompter.h"
#include "ops/joinsplit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class LineStore;
class OperationContext;

// Writing the document as an XML file: one element per record, one child element (or one
// attribute) per column. The file is streamed to a temporary file beside the target and
// renamed over it at the end, so the XML is never held whole in memory and a Stop or a
// failed write leaves no file behind.

// The options of the "XML" page.
struct XmlOptions
{
    QString root = QStringLiteral("Document");
    QString record = QStringLiteral("Row");
    // The charset named in the declaration and written in; empty: none is declared and the
    // file is UTF-8 ("Use selected Charset" off).
    QString charset = QStringLiteral("UTF-8");
    bool translateChars = true; // characters above 127 in values as character references
    bool doctype = false;       // "With !DOCTYPE": an internal DTD
    bool oneLine = false;       // "Record on one Line"
    bool attributes = false;    // "Column Values as Attributes"
    bool withSource = true;     // "with Source in Document": the root's source attribute
};

// One column written, under the name its element or attribute gets.
struct XmlColumn
{
    int index = 0; // 0-based field
    QString name;
    bool operator==(const XmlColumn &) const = default;
};

// What the export writes besides the lines.
struct XmlExportRequest
{
    XmlOptions options;
    std::vector<XmlColumn> columns;
    CaptionLine firstLine = CaptionLine::Data; // the caption line is not a record
    QString sourcePath; // the document's path, in a comment and the source attribute
    QString createdAt;  // the moment, as the "Created with" comment shows it (checkTimestamp)
};

struct XmlExportOutcome
{
    enum class Status
    {
        Written,
        Stopped, // nothing written
        Failed   // nothing written; message says why
    };
    Status status = Status::Written;
    qint64 records = 0; // records written
    int errors = 0;     // records that lacked fields (written shorter and reported)
    QString message;
};

// A caption turned into an element name: blanks become "_", punctuation other than "." and
// "_" goes, and so does every character an XML name can't hold; "_" goes in front of a
// digit or another character a name can't start with; "Column" + column when nothing is
// left. charsetHas, when given, also drops characters the file's charset can't write
// (a name can't hold a character reference).
QString xmlNameFromCaption(const QString &caption, int column,
                           const std::function<bool(char32_t)> &charsetHas = {});
// True for a name the file may use as an element or attribute name as it stands (no
// colon: a prefix would need a namespace).
bool isXmlName(const QString &name);

// The columns written and their names. captions: one per grid column; names from them
// when captionNames (the grid's captions come from the start row and "Use Column Names"
// is on), else "Column" + index. Only columns with written[k] true are included. In the
// attribute shapes a name that repeats gets "_" + its column number (counted from 1); with
// the DTD so does an element name equal to the root's or the record's.
std::vector<XmlColumn> xmlColumns(const QStringList &captions, bool captionNames,
                                  const QList<bool> &written, const XmlOptions &options);

// Why the export can't start, as the message shown; nothing when it can: no lines or no
// column to write, a folder that doesn't exist, a root or record name that is no XML name,
// a charset the program can't write.
struct XmlRefusal
{
    MessageKind kind;
    QString message;
};
std::optional<XmlRefusal> xmlExportRefusal(const QString &path, std::size_t lineCount,
                                           const XmlExportRequest &request);

// Where the XML text goes as it is written (UTF-8, lines ending in CR LF), besides the
// file: the page's source window, when it is shown.
using XmlSourceSink = std::function<void(std::string_view)>;

// Writes lines (split with separator) as XML to path. A record with fewer fields than the
// columns written is closed after the fields it has and reported as "Row N: line".
XmlExportOutcome exportXml(const QString &path, const LineStore &lines, std::string_view separator,
                           const XmlExportRequest &request, OperationContext &context,
                           const XmlSourceSink &sink = {});
