#pragma once

#include "grid/columncombobox.h"
#include "settings/texthistory.h"

#include <QString>
#include <QStringList>

#include <functional>

// An editable combo box that remembers the texts used in it (the program's Hstcbo): a list
// of distinct texts, most recent first, at most capacity() of them, kept in one section of
// the text-history file (tabvou.dat) as "Count", "DefaultText" and the entries under a
// prefix and their index ("Hist0", "Hist1", ...). Its drop-down list opens as wide as its
// longest entry, as the column lists do.
//
// Any box of the program can be one: give it the file, its section and, where they differ
// from the usual, its capacity, key prefix and the way a repeated text is treated.
class HistoryComboBox : public ColumnComboBox
{
    Q_OBJECT

public:
    static constexpr int kDefaultCapacity = 9;

    explicit HistoryComboBox(QWidget *parent = nullptr);

    // Where the history is kept. The file is asked for at every read and write, because the
    // settings folder can move (portable mode).
    void setStorage(std::function<QString()> historyFile, const QString &section,
                    const QString &itemPrefix = QStringLiteral("Hist"));
    QString section() const { return section_; }
    void setCapacity(int capacity);
    int capacity() const { return capacity_; }
    void setRepeatRule(TextHistory::Repeat repeat) { repeat_ = repeat; }

    // The entries, most recent first.
    QStringList history() const;

    // Puts text at the top of the list (a repeated text as the repeat rule says) and shows
    // it. An empty text is never kept: a stored empty entry would end the list when it is
    // read back.
    void addToHistory(const QString &text);
    // Start-up: the stored list, and the box shows the stored "DefaultText" when the list is
    // not empty.
    void readHistory();
    // The text in the box goes to the top first (when it is not empty); then the section is
    // written anew.
    void writeHistory();
    // "Del": the list is emptied and written, which puts the text in the box back as its
    // only entry.
    void clearHistory();
    // "Delete selected Item": the entry the box shows leaves the list, which is written.
    void removeCurrentItem();

private:
    // Replaces the entries and shows text, with one change signal at most.
    void showEntries(const QStringList &entries, const QString &text);

    std::function<QString()> historyFile_;
    QString section_;
    QString itemPrefix_ = QStringLiteral("Hist");
    int capacity_ = kDefaultCapacity;
    TextHistory::Repeat repeat_ = TextHistory::Repeat::MoveToTop;
};
