/*
 * Keeps the texts used in an editable combo box as a history. The entries are read from the box's
 * own items, edited as a QStringList through TextHistory, and put back through showEntries.
 * showEntries refills the box with its signals blocked and then sends a single change signal, and
 * only when the text shown has changed. Storage is optional: without a history-file function,
 * readHistory does nothing and the other methods change only the list in the box.
 */
#include "historycombobox.h"

#include <QSignalBlocker>

HistoryComboBox::HistoryComboBox(QWidget *parent) : ColumnComboBox(parent)
{
    setEditable(true);
    // The list changes only through the history, never by Enter in the box.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(capacity_);
}

void HistoryComboBox::setStorage(std::function<QString()> historyFile, const QString &section,
                                 const QString &itemPrefix)
{
    historyFile_ = std::move(historyFile);
    section_ = section;
    itemPrefix_ = itemPrefix;
}

void HistoryComboBox::setCapacity(int capacity)
{
    // A capacity below 1 becomes 1. Surplus entries are dropped from the end of the list, where
    // the oldest are, and the text in the box stays as it was.
    capacity_ = std::max(capacity, 1);
    QStringList entries = history();
    while (entries.size() > capacity_)
        entries.removeLast();
    showEntries(entries, currentText());
    setMaxCount(capacity_);
}

QStringList HistoryComboBox::history() const
{
    QStringList entries;
    entries.reserve(count());
    for (int i = 0; i < count(); ++i)
        entries << itemText(i);
    return entries;
}

void HistoryComboBox::showEntries(const QStringList &entries, const QString &text)
{
    const QString before = currentText();
    {
        // Refilling the list passes through an empty box; only the end result is news.
        const QSignalBlocker quiet(this);
        clear();
        addItems(entries);
        // The entry equal to the text is the current one, so the list opens on it.
        setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        setEditText(text);
    }
    // The comparison is with the text before the refill, so adding the text the box already shows
    // emits nothing.
    if (currentText() != before) {
        emit editTextChanged(currentText());
        emit currentTextChanged(currentText());
    }
}

void HistoryComboBox::addToHistory(const QString &text)
{
    if (text.isEmpty())
        return;
    QStringList entries = history();
    TextHistory::add(entries, text, capacity_, repeat_);
    showEntries(entries, text);
}

void HistoryComboBox::readHistory()
{
    if (!historyFile_)
        return;
    const TextHistory::List stored = TextHistory::read(historyFile_(), section_, capacity_, itemPrefix_);
    QStringList entries = stored.items;
    while (entries.size() > capacity_)
        entries.removeLast();
    // With nothing stored, the box keeps the text it already shows instead of a stored default.
    showEntries(entries, entries.isEmpty() ? currentText() : stored.defaultText);
}

void HistoryComboBox::writeHistory()
{
    addToHistory(currentText());
    if (historyFile_)
        TextHistory::write(historyFile_(), section_, history(), itemPrefix_);
}

void HistoryComboBox::clearHistory()
{
    showEntries({}, currentText());
    // writeHistory adds the box's text back first, so the emptied list keeps one entry unless the
    // box is empty.
    writeHistory();
}

void HistoryComboBox::removeCurrentItem()
{
    const int at = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0)
        return;
    QStringList entries = history();
    entries.removeAt(at);
    // The box then shows the new first entry, or an empty text when no entry is left, since
    // value(0) returns an empty QString then.
    showEntries(entries, entries.value(0));
    if (historyFile_)
        TextHistory::write(historyFile_(), section_, history(), itemPrefix_);
}
