// Loading a benchmark's file into a document the way the engine benchmarks all do it.
#pragma once

#include "document/encoding.h"
#include "document/document.h"
#include "document/loader.h"

#include <cstdio>
#include <string>
#include <utility>

#include <QString>

namespace bench {

// Reads `path` as the loader reads a file with Windows-1252 as the fallback code page and hands
// the text to `document`. False (with a message on stderr) when the file cannot be read.
inline bool loadDocument(const std::string &path, Document &document)
{
    LoadedText text;
    if (readCsvFile(QString::fromStdString(path), 1, *CodePage::get(1252), text).status !=
        LoadStatus::Ok) {
        std::fprintf(stderr, "load failed\n");
        return false;
    }
    document.adopt(std::move(text));
    return true;
}

} // namespace bench
