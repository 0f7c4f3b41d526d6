#pragma once

#include <QString>

#include <string_view>

// A file written so that its target is never left half-written: the text goes to a
// temporary file beside the target, which replaces the target in one rename at commit().
// A write that fails half-way (disk full, rights lost), or a writer dropped without
// commit(), leaves the target as it was and removes the temporary file.
//
// A target that is a symbolic link is written through to the file it points at, and an
// existing target keeps its permissions. Every file the program writes goes through here.
class SafeFile
{
public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file for path. False (with the system's reason in error()) when
    // it can't be made.
    bool open(const QString &path);
    bool isOpen() const { return fd_ >= 0; }
    // The file descriptor writes go to, for writers that write in large pieces themselves.
    int handle() const { return fd_; }

    // Appends bytes; false once any write failed (later writes then do nothing).
    bool write(std::string_view bytes);
    // Closes the temporary file and renames it over the target.
    bool commit();
    // Throws the temporary file away; the target stays as it was.
    void abort();

    // The reason of the first failure, in the system's words.
    QString error() const { return error_; }
    // The file really written (a link's target).
    QString target() const { return target_; }

private:
    bool fail(int err);

    int fd_ = -1;
    bool failed_ = false;
    QString error_;
    QString target_;
    QByteArray tempName_;
    QByteArray targetName_;
};

// Writes all of data to a file descriptor, retrying after interruptions.
bool writeAllTo(int fd, const char *data, std::size_t size);
