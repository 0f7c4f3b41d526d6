#pragma once

#include <QString>
#include <QStringList>

#include <exception>

class Prompter;

// What a long operation of the engine sees of the world around it: where to report
// progress, whether the user asked it to stop, where faulty records go, and whom to ask.
// The window's implementation keeps the window alive while the operation runs; the
// command line and the tests use PlainOperationContext.
class OperationContext
{
public:
    virtual ~OperationContext() = default;

    // done of total records processed. Cheap enough to call for every record.
    virtual void progress(qint64 done, qint64 total) = 0;
    // True once the user pressed Stop (or Escape). Cheap enough to call for every record.
    virtual bool stopRequested() = 0;
    // A record the operation could not process, as the line shown in the error list.
    virtual void addError(const QString &line) = 0;
    virtual Prompter &prompter() = 0;
};

// Runs without a window: never stops unless asked to, collects error lines.
class PlainOperationContext : public OperationContext
{
public:
    explicit PlainOperationContext(Prompter &prompter) : prompter_(prompter) {}

    void progress(qint64 done, qint64 total) override
    {
        lastDone = done;
        lastTotal = total;
        ++progressCalls;
        if (stopAfter >= 0 && done >= stopAfter)
            stop = true;
    }
    bool stopRequested() override { return stop; }
    void addError(const QString &line) override { errors << line; }
    Prompter &prompter() override { return prompter_; }

    bool stop = false;
    qint64 stopAfter = -1; // tests: request a stop once this many records were reported done
    qint64 lastDone = 0;
    qint64 lastTotal = 0;
    qint64 progressCalls = 0;
    QStringList errors;

private:
    Prompter &prompter_;
};

// A failure an operation can name, such as a running number that passes the largest one a
// field can hold. It ends the operation through the failure path (the window puts the undo
// snapshot back), and the user reads this message instead of the general failure report.
class OperationFailure : public std::exception
{
public:
    explicit OperationFailure(QString message) : message_(std::move(message)) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return "operation failed"; }

private:
    QString message_;
};
