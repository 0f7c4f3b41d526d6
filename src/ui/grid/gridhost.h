#pragma once

#include "document/recordwriter.h"

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class ErrorList;
class Prompter;

// What the grid needs from the window that holds it: the work mode, the Stop flag, the
// status bar and counter, the writer's options, the error list and the stored column
// widths. The grid never reaches into the window any other way.
class GridHost
{
public:
    virtual ~GridHost() = default;

    virtual Prompter &prompter() = 0;

    // Work mode.
    virtual bool isBrowsing() const = 0;
    virtual bool isBrowsingOrEditing() const = 0;
    virtual void enterBrowse() = 0;
    virtual void enterInactive() = 0;
    // The mode while the lines are replaced wholesale (rows show blank meanwhile).
    virtual void enterSave() = 0;

    // The Stop flag and button.
    virtual void clearStop() = 0;
    virtual bool stopRequested() = 0;
    virtual void showStopButton(bool visible) = 0;
    // Lets the window handle its pending events (Stop clicks among them).
    virtual void processEvents() = 0;

    // The status bar's hint item.
    virtual void setStatusHint(const QString &text) = 0;
    // The row/column counter: shows the current counts, or clears it.
    virtual void refreshCounter() = 0;
    virtual void clearCounter() = 0;

    // How rebuilt lines quote their values.
    virtual WriteOptions writeOptions() const = 0;
    // The separator the user has chosen (it becomes the document's at the next build).
    virtual QString chosenSeparator() const = 0;

    // The error list of long operations, with the report of an operation that broke off.
    virtual ErrorList &errorList() = 0;

    // Saved column widths (section "colwidth"): the widths of columns 0 .. count-1, all
    // fallback when the settings file cannot be read; writing sets width k for entry k.
    virtual QList<int> savedColumnWidths(int count, int fallback) = 0;
    virtual void writeSavedColumnWidths(const QList<int> &widths) = 0;
    // Erases the section and writes the switch, the count and every width.
    virtual void rewriteColumnWidths(const QList<int> &widths, bool saveWidths) = 0;

    // The font dialog, preset with initial; nullopt when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;
};
