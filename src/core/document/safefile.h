#pragma once

#include <QString>

#include <string_view>

// A file written so that its target holds, at every moment, either its complete old content
// or its complete new content, whatever happens in between: a failed write, a kill, a power
// cut. The text goes to a temporary file beside the target; commit() flushes it to disk,
// renames it over the target in one step and then flushes the folder, so the new name
// survives a power cut as well. A write that fails half-way (disk full, rights lost), or a
// writer dropped without commit(), leaves the target as it was and removes the temporary
// file.
//
// The temporary file is named "." + the target's name + ".tabvou-save-" + six random
// characters, so a user who sees one knows where it comes from. A writer killed before its
// commit leaves it behind; the next write of the same target removes it. A temporary file
// stays locked while its writer lives, so no writer ever removes another's.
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

    // Creates the temporary file for path, after removing stale ones of the same target.
    // False (with the system's reason in error()) when it can't be made.
    bool open(const QString &path);
    bool isOpen() const { return fd_ >= 0; }
    // The file descriptor, for setting the file's permissions; the text goes through write().
    int handle() const { return fd_; }

    // Keeps the target's present content under backupName when commit() replaces it. The
    // backup is made once the new text is safely on disk, just before the rename: a write
    // that fails never costs the previous backup, and the target's name is never empty. A
    // target that does not exist by then gets no backup; when the backup can't be made,
    // commit() fails and the target stays as it was. An empty name asks for no backup.
    void keepBackup(const QString &backupName) { backupName_ = backupName; }

    // Appends bytes; false once any write failed (later writes then do nothing). A large
    // file's text starts going to disk while later parts are still being written, so that
    // commit() waits for the last part only.
    bool write(std::string_view bytes);
    // Flushes the temporary file to disk, makes the backup asked for, renames the
    // temporary file over the target and flushes the folder.
    bool commit();
    // Throws the temporary file away; the target stays as it was.
    void abort();

    // The reason of the first failure, in the system's words.
    QString error() const { return error_; }
    // True when commit() failed because the backup asked for could not be made.
    bool backupFailed() const { return backupFailed_; }
    // The file really written (a link's target).
    QString target() const { return target_; }

    // How the temporary files of a target named fileName (a name without folder) begin; the
    // six random characters follow.
    static QString temporaryNamePrefix(const QString &fileName);

private:
    bool fail(int err);

    int fd_ = -1;
    std::size_t written_ = 0;
    // The bytes before this offset were handed to the disk already.
    std::size_t writebackFrom_ = 0;
    bool failed_ = false;
    bool backupFailed_ = false;
    QString error_;
    QString target_;
    QString backupName_;
    QByteArray tempName_;
    QByteArray targetName_;
};

// Writes all of data to a file descriptor, retrying after interruptions.
bool writeAllTo(int fd, const char *data, std::size_t size);

// Copies the file from to the file to through a SafeFile: to ends up holding all of from's
// bytes, or stays as it was. The copy gets from's permissions.
bool copyFileSafely(const QString &from, const QString &to, QString *error = nullptr);
