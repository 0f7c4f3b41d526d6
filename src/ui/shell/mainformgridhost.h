#pragma once

#include "grid/gridhost.h"

#include <QObject>

class GridController;
class QWidget;
class TMainForm;

// The grid inside the main window. It is the window's side of GridHost (work mode, Stop,
// status bar, counter, error list, the settings file), owns the GridController, and puts
// the grid's widgets in their places: the grid area, the column lists in their page groups,
// the hide group, the caption boxes, "Set New Column Order", the navigation part of the
// side panel, the grid menu and the window's commands for the grid.
class MainFormGridHost : public QObject, public GridHost
{
    Q_OBJECT

public:
    explicit MainFormGridHost(TMainForm &form);
    ~MainFormGridHost() override;
    MainFormGridHost(const MainFormGridHost &) = delete;
    MainFormGridHost &operator=(const MainFormGridHost &) = delete;

    GridController &grid() const { return *grid_; }

    // The text-history section of the "New Column Name:" box, and how many names it keeps.
    static QString columnNameHistorySection();
    static int columnNameCapacity();

    // Start-up: the grid's keys from the window's settings and the column-name history.
    void loadSettings();
    // Exit: the grid's keys into the window's settings (written with them), the column
    // widths for the "colwidth" section, and the column-name history.
    void saveSettings();

    // ---- GridHost ----
    Prompter &prompter() override;
    bool isBrowsing() const override;
    bool isBrowsingOrEditing() const override;
    void enterBrowse() override;
    void enterInactive() override;
    void enterSave() override;
    void clearStop() override;
    bool stopRequested() override;
    void showStopButton(bool visible) override;
    void processEvents() override;
    void setStatusHint(const QString &text) override;
    void refreshCounter() override;
    void clearCounter() override;
    WriteOptions writeOptions() const override;
    QString chosenSeparator() const override;
    ErrorList &errorList() override;
    QList<int> savedColumnWidths(int count, int fallback) override;
    void writeSavedColumnWidths(const QList<int> &widths) override;
    void rewriteColumnWidths(const QList<int> &widths, bool saveWidths) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;

private:
    void connectWindow();
    void provideCommands();
    void placeStartPage();
    void placeColumnLists();
    void placeNavigation();
    QString iniFileName() const;

    TMainForm &form_;
    GridController *grid_ = nullptr;
    // Nested update brackets of long operations: the grid repaints when the last one closes.
    int updateDepth_ = 0;
    bool autoSizing_ = false;
};
