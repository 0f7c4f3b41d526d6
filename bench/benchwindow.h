#pragma once

// For the benchmarks that drive the main window: it runs offscreen unless a platform is
// named, and keeps its settings in a temporary folder of the run, never in the user's own.
// Make one before the QApplication.

#include <QByteArray>
#include <QTemporaryDir>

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

} // namespace bench
