// The history combo box as any box of the program uses it: its own section, capacity, key
// prefix and repeat rule; the stored form; "Del" and "Delete selected Item".
#include "../testsupport.h"

#include "filter/historycombobox.h"
#include "settings/tinifile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the box's history() rather than its items; every expected list in these tests puts the
// most recently added entry first.
QStringList entriesOf(const HistoryComboBox &box)
{
    return box.history();
}

} // namespace

class TestHistoryComboBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. QTEST_MAIN makes one test object, so dir_ and the file in it
    // are shared by all the tests; that is why each test uses a section name of its own.
    void init() { QVERIFY(dir_.isValid()); }
    void storedForm();
    void readBackShowsTheDefaultText();
    void repeatRules_data();
    void repeatRules();
    void emptyTextIsNeverKept();
    void deleteSelectedItem();

private:
    // All tests read and write this one file; only the section keeps them apart.
    QString datPath() const { return dir_.filePath(QStringLiteral("tabvou.dat")); }
    QTemporaryDir dir_;
};

void TestHistoryComboBox::storedForm()
{
    HistoryComboBox box;
    const QString dat = datPath();
    // Without a third argument the keys are Hist0, Hist1 and so on, as the sections written in
    // readBackShowsTheDefaultText show; here the prefix makes them S0, S1 and so on.
    box.setStorage([dat] { return dat; }, QStringLiteral("LV_Search_Items"), QStringLiteral("S"));
    box.setCapacity(15);
    // Seventeen entries into a capacity of 15 leave t3 to t17 in the box, newest first.
    for (int i = 1; i <= 17; ++i)
        box.addToHistory(QStringLiteral("t%1").arg(i));
    box.setEditText(QStringLiteral("typed"));
    // The written list is the edit text followed by the entries, cut at the capacity. That gives
    // typed, t17, t16 and so on down to t4 at S14, so t3 is not written and no S15 key exists.
    box.writeHistory();
    QCOMPARE(box.count(), 15);
    // The file is read as UTF-16 text, and its lines end in CRLF.
    const QString text = testsupport::utf16FileText(dat);
    QVERIFY2(text.startsWith(QStringLiteral("[LV_Search_Items]\r\nCount=15\r\nDefaultText=typed\r\nS0=typed\r\n"
                                            "S1=t17\r\nS2=t16\r\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("S14=t4\r\n")));
    QVERIFY(!text.contains(QStringLiteral("S15=")));
}

void TestHistoryComboBox::readBackShowsTheDefaultText()
{
    {
        // The block ends the TIniFile before any box opens the same file.
        TIniFile ini(datPath());
        ini.WriteSectionStrings(QStringLiteral("Filter_Text"),
                                {"Count=3", "DefaultText=shown", "Hist0=b", "Hist1=a", "Hist2=c"});
        // A list ends at the first empty entry.
        ini.WriteSectionStrings(QStringLiteral("Find_text"), {"Count=3", "DefaultText=x", "Hist0=x", "Hist1=",
                                                              "Hist2=lost"});
    }
    const QString dat = datPath();
    HistoryComboBox filter;
    filter.setStorage([dat] { return dat; }, QStringLiteral("Filter_Text"));
    // Counts the edit-text changes reading causes: DefaultText is set exactly once, and it is not
    // added as an entry.
    QSignalSpy changes(&filter, &QComboBox::editTextChanged);
    filter.readHistory();
    QCOMPARE(entriesOf(filter), (QStringList{"b", "a", "c"}));
    QCOMPARE(filter.currentText(), QStringLiteral("shown"));
    QCOMPARE(changes.count(), 1);

    HistoryComboBox find;
    find.setStorage([dat] { return dat; }, QStringLiteral("Find_text"));
    find.readHistory();
    // Count says 3, but the empty Hist1 ends the list, so "lost" is never read.
    QCOMPARE(entriesOf(find), QStringList{"x"});

    // A box whose section is missing stays empty and keeps its text.
    HistoryComboBox other;
    // The text is set before the storage so the test can show that reading a missing section
    // leaves it alone.
    other.setEditText(QStringLiteral("mine"));
    other.setStorage([dat] { return dat; }, QStringLiteral("Replace_Text"));
    other.readHistory();
    QCOMPARE(other.count(), 0);
    QCOMPARE(other.currentText(), QStringLiteral("mine"));
}

void TestHistoryComboBox::repeatRules_data()
{
    QTest::addColumn<bool>("keepIgnoringCase");
    QTest::addColumn<QStringList>("after");
    // By default, "Zürich" differs from "ZÜRICH" only in case, so it is a new entry on top, and
    // both spellings stay.
    QTest::newRow("moves to the top") << false << QStringList{"Zürich", "bonn", "ZÜRICH"};
    // With KeepIgnoringCase, "Zürich" matches the stored "ZÜRICH" (ü against Ü), so nothing is
    // added and the older spelling stays where it was.
    QTest::newRow("kept where it is, whatever the case") << true << QStringList{"bonn", "ZÜRICH"};
}

void TestHistoryComboBox::repeatRules()
{
    QFETCH(bool, keepIgnoringCase);
    QFETCH(QStringList, after);
    HistoryComboBox box;
    if (keepIgnoringCase)
        box.setRepeatRule(TextHistory::Repeat::KeepIgnoringCase);
    box.addToHistory(QStringLiteral("ZÜRICH"));
    box.addToHistory(QStringLiteral("bonn"));
    box.addToHistory(QStringLiteral("Zürich"));
    QCOMPARE(entriesOf(box), after);
    // An exact repeat leaves a single "bonn" under either rule.
    box.addToHistory(QStringLiteral("bonn"));
    QCOMPARE(entriesOf(box).count(QStringLiteral("bonn")), 1);
}

void TestHistoryComboBox::emptyTextIsNeverKept()
{
    HistoryComboBox box;
    const QString dat = datPath();
    box.setStorage([dat] { return dat; }, QStringLiteral("Search_Text"));
    box.addToHistory(QStringLiteral("a"));
    // An empty edit text must not be written as an entry, and it must not end the stored list
    // early; the second box reads back only "a".
    box.setEditText(QString());
    box.writeHistory();
    QCOMPARE(entriesOf(box), QStringList{"a"});
    HistoryComboBox again;
    again.setStorage([dat] { return dat; }, QStringLiteral("Search_Text"));
    again.readHistory();
    QCOMPARE(entriesOf(again), QStringList{"a"});
}

void TestHistoryComboBox::deleteSelectedItem()
{
    HistoryComboBox box;
    const QString dat = datPath();
    box.setStorage([dat] { return dat; }, QStringLiteral("Column_name"));
    // Adding c, b, a gives a, b, c, newest first, so index 1 is "b".
    for (const char *name : {"c", "b", "a"})
        box.addToHistory(QLatin1String(name));
    box.setCurrentIndex(1);
    QCOMPARE(box.currentText(), QStringLiteral("b"));
    // Removing the current entry also stores the shorter list: the new box below reads a, c
    // without any writeHistory call. The current text moves to "a", now at index 0.
    box.removeCurrentItem();
    QCOMPARE(entriesOf(box), (QStringList{"a", "c"}));
    QCOMPARE(box.currentText(), QStringLiteral("a"));
    HistoryComboBox again;
    again.setStorage([dat] { return dat; }, QStringLiteral("Column_name"));
    again.readHistory();
    QCOMPARE(entriesOf(again), (QStringList{"a", "c"}));
}

// One object runs every private slot in the order declared, with init before each one.
QTEST_MAIN(TestHistoryComboBox)
#include "tst_historycombobox.moc"
