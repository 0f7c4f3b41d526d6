#pragma once

// For the benchmarks that drive the main window: it runs offscreen unless a platform is
// named, and keeps its settings in a temporary folder of the run, never in the user's own.
// Make one before the QApplication.

#include "benchsupport.h"

#include "document/document.h"
#include "document/separator.h"
#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"
#include "shell/scripteduiprompter.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace bench {

class WindowEnvironment
{
public:
    WindowEnvironment()
    {
        const QByteArray path = home_.path().toLocal8Bit();
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, path);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    bool isValid() const { return home_.isValid(); }
    QString path() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

// The main window as the program starts with file on its command line (loaded by then), at
// a desktop size, shown offscreen; its dialogs answered by prompter.
inline std::unique_ptr<TMainForm> windowWithFile(const QString &programFolder, const QString &file,
                                                 ScriptedUiPrompter &prompter)
{
    MainFormStartup startup;
    startup.programFolder = programFolder;
    startup.commandLineFile = file;
    startup.prompter = &prompter;
    auto form = std::make_unique<TMainForm>(startup);
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
    return form;
}

// The main window at a desktop size, offscreen, with its grid.
struct WindowScreen
{
    ScriptedUiPrompter prompter;
    std::unique_ptr<TMainForm> form;
    TCSVListView *view = nullptr;
    QImage image;

    explicit WindowScreen(const QString &programFolder)
    {
        MainFormStartup startup;
        startup.programFolder = programFolder;
        startup.prompter = &prompter;
        form = std::make_unique<TMainForm>(startup);
        form->setGeometry(0, 0, 1280, 900);
        form->show();
        QApplication::processEvents();
        view = form->gridController().ListView();
        image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    Document &document() { return form->document(); }
    // The grid for the document's lines, split with the separator of its first line.
    void build(const QString &path)
    {
        form->SetSeparator(DetectSeparator(document().lines().front()).value_or(QStringLiteral(",")));
        form->PopulateListView(path, document().lines().front());
    }
    // Paints the grid's visible rows the way the window does.
    void paint()
    {
        QPainter painter(&image);
        view->viewport()->render(&painter);
    }
    // Seconds per screen: the top row set to a random row (the same ones every time), then
    // the screen painted.
    double scrollAndPaint(int screens)
    {
        QRandomGenerator random(42);
        const int rows = view->csvModel()->rows();
        const double t0 = now();
        for (int i = 0; i < screens; ++i) {
            view->setTopRow(int(random.bounded(rows)));
            paint();
        }
        return (now() - t0) / screens;
    }
};

} // namespace bench
