/*
 * Each override answers from a public field the test sets beforehand, or records the call in a
 * field or counter the test reads afterwards. Mode changes all pass through setMode, so mode holds
 * the latest and modes their order. Stopping is scripted by stopAfterPolls, and error lines land
 * in errorView through errors.
 */
#pragma once

#include "common/errorlist.h"
#include "common/prompter.h"
#include "grid/gridhost.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

// A window stand-in for grid tests: records what the grid asked of it and answers from
// fields the test sets.
class FakeGridHost : public GridHost
{
public:
    enum class Mode
    {
        Inactive,
        Browse,
        Edit,
        Save
    };

    ScriptedPrompter prompts;
    Mode mode = Mode::Inactive;
    QList<Mode> modes; // every mode entered, in order
    bool stop = false;
    // With stopAfterPolls at 2, the first two stopRequested calls return stop unchanged and the
    // third sets it; it then stays set until clearStop.
    int stopAfterPolls = -1; // Stop is pressed once stopRequested was asked this often
    int stopPolls = 0;
    bool stopButton = false;
    QString hint;
    QStringList hints;
    int counterRefreshes = 0;
    WriteOptions options;
    QString separator = QStringLiteral(",");
    // The error list's window: holds the lines as the text window does, counts showings.
    struct ErrorLines : ErrorListView
    {
        QStringList lines;
        int shown = 0;
        void clearErrorLines() override { lines.clear(); }
        void appendErrorLine(const QString &line) override { lines << line; }
        void insertErrorLine(int position, const QString &line) override
        {
            // A position past the end appends rather than failing.
            lines.insert(std::min(qsizetype(position), lines.size()), line);
        }
        void showErrorList() override { ++shown; }
    };
    ErrorLines errorView;
    // errorView is declared above, so it is built before errors takes its address.
    ErrorList errors{&errorView};
    QMap<int, int> savedWidths;
    bool savedSwitch = false;
    int rewrites = 0;
    std::optional<QFont> fontAnswer;

    Prompter &prompter() override { return prompts; }
    bool isBrowsing() const override { return mode == Mode::Browse; }
    bool isBrowsingOrEditing() const override { return mode == Mode::Browse || mode == Mode::Edit; }
    void enterBrowse() override { setMode(Mode::Browse); }
    void enterInactive() override { setMode(Mode::Inactive); }
    void enterSave() override { setMode(Mode::Save); }
    void clearStop() override
    {
        stop = false;
        stopPolls = 0;
    }
    bool stopRequested() override
    {
        if (stopAfterPolls >= 0 && ++stopPolls > stopAfterPolls)
            stop = true;
        return stop;
    }
    void showStopButton(bool visible) override { stopButton = visible; }
    void processEvents() override {}
    void setStatusHint(const QString &text) override
    {
        hint = text;
        hints << text;
    }
    void refreshCounter() override { ++counterRefreshes; }
    void clearCounter() override {}
    WriteOptions writeOptions() const override { return options; }
    QString chosenSeparator() const override { return separator; }
    ErrorList &errorList() override { return errors; }
    // Columns never written take the fallback: with count 3, fallback 80 and only column 0 saved
    // as 50, this gives 50, 80, 80.
    QList<int> savedColumnWidths(int count, int fallback) override
    {
        QList<int> widths;
        for (int k = 0; k < count; ++k)
            widths << savedWidths.value(k, fallback);
        return widths;
    }
    void writeSavedColumnWidths(const QList<int> &widths) override
    {
        // Only the given columns are overwritten; widths saved for later columns stay.
        for (int k = 0; k < widths.size(); ++k)
            savedWidths[k] = widths.at(k);
    }
    void rewriteColumnWidths(const QList<int> &widths, bool saveWidths) override
    {
        ++rewrites;
        // Cleared first, unlike writeSavedColumnWidths, so widths from a longer earlier list do
        // not remain.
        savedWidths.clear();
        for (int k = 0; k < widths.size(); ++k)
            savedWidths[k] = widths.at(k);
        savedSwitch = saveWidths;
    }
    std::optional<QFont> chooseFont(const QFont &) override { return fontAnswer; }

private:
    void setMode(Mode m)
    {
        mode = m;
        modes << m;
    }
};
