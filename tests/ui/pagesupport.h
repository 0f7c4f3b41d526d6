#pragma once

// What the tests of the column pages do the way a user does: find the grid and its column
// lists, tick and choose, select rows, click an enabled button, press Stop, and Undo.

#include "grid/checklistbox.h"
#include "grid/columncombobox.h"
#include "grid/columnlists.h"
#include "grid/csvlistview.h"
#include "grid/gridcontroller.h"
#include "shell/mainform.h"

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTest>

namespace pagesupport {

inline TCSVListView *gridOf(TMainForm &form)
{
    return form.gridController().ListView();
}

inline QStringList captionsOf(TMainForm &form)
{
    QStringList captions;
    for (int p = 0; p < gridOf(form)->columnCount(); ++p)
        captions << gridOf(form)->columnCaption(p);
    return captions;
}

inline CheckListBox *checkList(TMainForm &form, const char *name)
{
    return form.gridController().lists()->checkList(QLatin1String(name));
}

inline ColumnComboBox *combo(TMainForm &form, const char *name)
{
    return form.gridController().lists()->combo(QLatin1String(name));
}

inline void check(TMainForm &form, const char *list, std::initializer_list<int> entries)
{
    for (const int entry : entries)
        checkList(form, list)->setChecked(entry, true);
}

// The user clicks a button, which the window enables when it is idle.
inline void click(TMainForm &form, QAbstractButton *button)
{
    form.UpdateActions();
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    button->click();
}

inline void selectRows(TMainForm &form, std::initializer_list<int> rows)
{
    TCSVListView *view = gridOf(form);
    view->clearSelection();
    for (const int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Presses Stop as soon as the progress bar first moves: the operation has done a line or two.
inline QMetaObject::Connection stopAtFirstProgress(TMainForm &form)
{
    return QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form](int value) {
        if (value > 0)
            form.TBtnStop19Click();
    });
}

inline void undo(TMainForm &form)
{
    form.UpdateActions();
    QVERIFY(form.ActUndo->isEnabled());
    form.ActUndo->trigger();
}

} // namespace pagesupport
