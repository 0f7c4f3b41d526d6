#pragma once

#include "mainformfixture.h"

#include "../linesupport.h"
#include "../testsupport.h"

#include "document/fileoperations.h"
#include "settings/settingslocation.h"
#include "settings/tinifile.h"
#include "shell/recentfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// A main window with a folder of data files beside it, for the tests of opening and saving
// through the window.
struct FilesFixture : MainFormFixture
{
    QTemporaryDir data;

    // Stores a main-window option before the window starts.
    static void presetOption(const QString &key, const QString &value)
    {
        QDir().mkpath(SettingsLocation::userSettingsFolder());
        TIniFile ini(userIni());
        ini.WriteString(QStringLiteral("options"), key, value);
    }

    QString path(const QString &name) const { return data.filePath(name); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        if (!testsupport::writeFile(p, bytes))
            qWarning("could not write %s", qPrintable(p));
        return p;
    }

    FileOperations &files() { return form->fileOperations(); }
    Document &document() { return form->document(); }
    QStringList lines() { return testsupport::linesOf(form->document()); }

    // Opens a file the way the user does: File > Open, the file chosen in the dialog.
    void open(const QString &fileName)
    {
        prompter.script().answerFile(fileName);
        form->ActOpenFile->trigger();
    }

    // Files dropped on the window: the drag enters, then drops.
    void drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
    }

    // An edit as an operation leaves it: one line replaced, the document marked changed.
    void edit(int line, const QString &text)
    {
        form->document().lines().set(std::size_t(line), text.toStdString());
        form->document().setChanged(true);
    }
};
