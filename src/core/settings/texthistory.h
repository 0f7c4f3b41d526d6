#pragma once

#include <QString>
#include <QStringList>

// The text histories of the combo boxes, kept in the text-history file (tabvou.dat), one
// section per box: "Count", "DefaultText" (the first entry) and the entries under a prefix
// and their index from 0 ("Hist0", "Hist1", ...).
class TextHistory
{
public:
    struct List
    {
        QStringList items;   // most recent first
        QString defaultText; // what the box shows; empty when the list is empty
    };

    // Reads "Count" entries (capacity when "Count" is missing) from index 0 upward, up to
    // the first empty one.
    static List read(const QString &datPath, const QString &section, int capacity,
                     const QString &itemPrefix = QStringLiteral("Hist"));
    // Erases the section and writes it anew.
    static void write(const QString &datPath, const QString &section, const QStringList &items,
                      const QString &itemPrefix = QStringLiteral("Hist"));
    // What adding a text that is already there does.
    enum class Repeat
    {
        MoveToTop,        // the entry equal to it (case-sensitive) moves to the top
        KeepIgnoringCase, // an entry equal to it without regard to case stays where it is
    };
    // Puts text at the top, removes any other entry equal to it (case-sensitive) and drops
    // the entries beyond capacity. With KeepIgnoringCase, a text the list holds in any
    // letter case changes nothing.
    static void add(QStringList &items, const QString &text, int capacity,
                    Repeat repeat = Repeat::MoveToTop);
};
