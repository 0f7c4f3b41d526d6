#pragma once

#include "document/document.h"
#include "document/linestore.h"

#include <QStringList>

// Line stores and documents written and read as lists of texts, for tests.
namespace testsupport {

inline LineStore storeOf(const QStringList &lines)
{
    LineStore store;
    for (const QString &line : lines)
        store.append(line.toStdString());
    return store;
}

inline QStringList linesOf(const LineStore &store)
{
    QStringList list;
    for (std::size_t i = 0; i < store.size(); ++i)
        list << store.lineText(i);
    return list;
}

inline QStringList linesOf(const Document &document)
{
    return linesOf(document.lines());
}

// Replaces the document's lines.
inline void setLines(Document &document, const QStringList &lines)
{
    document.lines() = storeOf(lines);
}

} // namespace testsupport
