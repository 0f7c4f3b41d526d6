#pragma once

#include "mainformfixture.h"

#include "../linesupport.h"
#include "../testsupport.h"

#include "grid/csvlistmodel.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "records/editaddform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// A main window on the screen showing a small document, for the tests of the record edit
// window, the row operations and the clipboard: rows are selected with the mouse and the
// commands reached through the grid's keys, the menus and the buttons.
struct RecordsFixture : MainFormFixture
{
    TMainForm &startWith(const QStringList &lines, const QString &name = QStringLiteral("/tmp/records.csv"))
    {
        TMainForm &form = start();
        form.resize(1000, 760);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
        show(lines, name);
        return form;
    }

    // The document the window shows from now on, as loading leaves it.
    void show(const QStringList &lines, const QString &name = QStringLiteral("/tmp/records.csv"))
    {
        LoadedText text;
        for (const QString &l : lines)
            text.lines.append(l.toStdString());
        form->document().adopt(std::move(text));
        form->document().setLoaded(true);
        form->PopulateListView(name, form->document().lineCount() ? form->document().lines().front()
                                                                  : std::string_view());
    }

    TCSVListView *grid() const { return form->gridController().ListView(); }
    QStringList lines() const { return testsupport::linesOf(form->document()); }

    QPoint rowPoint(int row) const
    {
        return grid()->visualRect(grid()->csvModel()->index(row, 0)).center();
    }
    // A click on a row (with Ctrl: added to the selection).
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        grid()->scrollTo(grid()->csvModel()->index(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    }
    // Selects rows (from 0) the way the user does: a click, then Ctrl+clicks.
    void selectRows(const QList<int> &rows) const
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            clickRow(rows.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(grid(), Qt::Key(key), modifiers);
    }

    QAction *menuItem(QMenu *menu, const QString &caption) const
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        qWarning("no menu item %s", qPrintable(caption));
        return nullptr;
    }
    QAction *gridMenuItem(const QString &caption) const
    {
        return menuItem(form->gridController().gridMenu(), caption);
    }
    // Chooses a menu item as the user would: it must be enabled.
    static bool choose(QAction *item)
    {
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }

    static QString clipboardText() { return QApplication::clipboard()->text(); }
    static void setClipboardText(const QString &text) { QApplication::clipboard()->setText(text); }

    // Opens the record edit window with open() and runs script on it while it is shown.
    // The script should close it ("Ready", "Cancel", Esc); one that does not is cancelled
    // afterwards so the test can go on. False when no window opened.
    static bool inEditWindow(const std::function<void()> &open, const std::function<void(TEditAddForm &)> &script)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<TEditAddForm *>(QApplication::activeModalWidget());
            if (!window)
                return;
            opened = true;
            script(*window);
            if (window->isVisible())
                window->reject();
        });
        open();
        return opened;
    }
    static QPushButton *button(TEditAddForm &window, const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }
    static void type(QPlainTextEdit *box, const QString &text)
    {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, text);
    }
};
