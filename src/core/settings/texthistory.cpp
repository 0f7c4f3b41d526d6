/*
 * Loads and stores a combo box's recent texts as one section of the history file through TIniFile.
 * read and write deal with the file, while add keeps the in-memory list ordered, free of repeats
 * and bounded.
 */
#include "texthistory.h"

#include "tinifile.h"

#include "common/casefold.h"

TextHistory::List TextHistory::read(const QString &datPath, const QString &section, int capacity,
                                    const QString &itemPrefix)
{
    const TIniFile ini(datPath);
    List list;
    // A missing or non-numeric Count falls back to capacity, so the loop then probes up to
    // capacity keys and stops at the first absent one. A negative Count reads nothing.
    const int count = ini.ReadInteger(section, QStringLiteral("Count"), capacity);
    for (int i = 0; i < count; ++i) {
        const QString item = ini.ReadString(section, itemPrefix + QString::number(i), QString());
        if (item.isEmpty())
            break;
        list.items.append(item);
    }
    if (!list.items.isEmpty())
        list.defaultText = ini.ReadString(section, QStringLiteral("DefaultText"), QString());
    return list;
}

void TextHistory::write(const QString &datPath, const QString &section, const QStringList &items,
                        const QString &itemPrefix)
{
    // One rewrite of the section instead of a save per key: the file ends up the same.
    QStringList lines;
    lines.reserve(items.size() + 2);
    lines.append(QStringLiteral("Count=") + QString::number(items.size()));
    // items.value(0) yields an empty string for an empty list, so DefaultText is written empty
    // instead of indexing out of range.
    lines.append(QStringLiteral("DefaultText=") + items.value(0));
    for (qsizetype i = 0; i < items.size(); ++i)
        lines.append(itemPrefix + QString::number(i) + u'=' + items[i]);
    TIniFile ini(datPath);
    ini.WriteSectionStrings(section, lines);
}

void TextHistory::add(QStringList &items, const QString &text, int capacity, Repeat repeat)
{
    if (repeat == Repeat::KeepIgnoringCase) {
        const std::string folded = foldCase(text.toStdString());
        for (const QString &item : std::as_const(items))
            if (foldCase(item.toStdString()) == folded)
                return;
    }
    // Under MoveToTop an exact copy already in the list is removed before prepending, so the text
    // appears once, at index 0.
    items.removeAll(text);
    items.prepend(text);
    // A negative capacity counts as zero and empties the list; with capacity 2 and three items,
    // the oldest one is dropped.
    while (items.size() > std::max(capacity, 0))
        items.removeLast();
}
