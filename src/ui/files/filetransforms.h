#pragma once

#include <memory>

class AppendMerge;
class SplitColumns;
class SplitCurrentFile;
class TMainForm;

// The file transformations of the main window that make files from the document or add
// files to it: append and merge (page "Save"), split by columns (page "Join and Split") and
// split into files (page "Save"). The window owns one; each part fills its own group.
class FileTransforms
{
public:
    explicit FileTransforms(TMainForm &form);
    ~FileTransforms();
    FileTransforms(const FileTransforms &) = delete;
    FileTransforms &operator=(const FileTransforms &) = delete;

    AppendMerge &appendMerge() { return *appendMerge_; }
    SplitColumns &splitColumns() { return *splitColumns_; }
    SplitCurrentFile &splitCurrentFile() { return *splitCurrentFile_; }

    // After the main settings were read, and before they are written at exit.
    void LoadProperties();
    void SaveProperties();

private:
    std::unique_ptr<AppendMerge> appendMerge_;
    std::unique_ptr<SplitColumns> splitColumns_;
    std::unique_ptr<SplitCurrentFile> splitCurrentFile_;
};
