// Writing one cell: only the field's bytes change, nothing is written when the value is
// already there, missing fields are added, open quotes are closed first, and a write that
// changes the line takes one "Cell Edit" undo level.
#include "../linesupport.h"

#include "document/document.h"
#include "ops/celledit.h"

#include <QTest>

using testsupport::linesOf;
using testsupport::setLines;

Q_DECLARE_METATYPE(WriteOptions)

namespace {

WriteOptions quoteAll()
{
    WriteOptions options;
    options.dq = true;
    return options;
}

} // namespace

class TestCellEdit : public QObject
{
    Q_OBJECT

private slots:
    void writesOneField_data();
    void writesOneField();
    void documentWritesTakeOneLevel();
    void sameLevelJoinsTheWrites();
    void rowPastTheEndChangesNothing();
};

void TestCellEdit::writesOneField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<WriteOptions>("options");
    QTest::addColumn<QString>("expected"); // "<same>": nothing written

    const QString same = QStringLiteral("<same>");
    const WriteOptions plain;
    // The other fields keep their bytes, quotes and spaces included.
    QTest::newRow("middle field, neighbours untouched")
        << R"("a" , x ,"c""d")" << "," << 1 << "new" << plain << R"("a" ,new,"c""d")";
    QTest::newRow("first field") << "a,b,c" << "," << 0 << "z" << plain << "z,b,c";
    QTest::newRow("last field") << "a,b,c" << "," << 2 << "z" << plain << "a,b,z";
    QTest::newRow("quoted field replaced") << R"(a,"b,1",c)" << "," << 1 << "q" << plain << "a,q,c";
    // The writer quotes what needs it, with the document's separator.
    QTest::newRow("value with the separator") << "a;b;c" << ";" << 1 << "x;y" << plain << R"(a;"x;y";c)";
    QTest::newRow("value with quotes") << "a,b" << "," << 0 << R"(say "hi")" << plain << R"("say ""hi""",b)";
    QTest::newRow("comma is plain text under ;") << "a;b" << ";" << 1 << "1,5" << plain << "a;1,5";
    QTest::newRow("quote mode quotes the value only") << "a,b,c" << "," << 1 << "x" << quoteAll() << R"(a,"x",c)";
    QTest::newRow("tab separator") << "a\tb" << "\t" << 1 << "c d" << plain << "a\tc d";
    QTest::newRow("multi-byte separator") << "a§b§c" << "§" << 2 << "ü" << plain << "a§b§ü";
    // Nothing is written when the value is already there, however it is quoted.
    QTest::newRow("same value") << R"(a,"b",c)" << "," << 1 << "b" << plain << same;
    QTest::newRow("same value, quoted with separator") << R"(a,"x,y")" << "," << 1 << "x,y" << plain << same;
    QTest::newRow("empty into a missing field") << "a,b" << "," << 4 << "" << plain << same;
    QTest::newRow("trimmed to the same bytes") << "a,b" << "," << 1 << " b " << plain << same;
    // Line breaks become spaces, as in the record window.
    QTest::newRow("pasted line breaks")
        << "a,b" << "," << 1 << QString::fromUtf8("1\r\n2\n3\r4\u20285\u20296") << plain << "a,1 2 3 4 5 6";
    // A record that lacks the field gets it, after empty fields.
    QTest::newRow("short record") << "a,b" << "," << 4 << "e" << plain << "a,b,,,e";
    QTest::newRow("next field") << "a" << "," << 1 << "b" << plain << "a,b";
    QTest::newRow("empty line") << "" << ";" << 2 << "x" << plain << ";;x";
    QTest::newRow("short record, value quoted") << "a" << "," << 1 << "b,c" << plain << R"(a,"b,c")";
    // A line ending inside an open quote: its last field is closed by the writer first.
    QTest::newRow("open quote, field added")
        << R"(a,"b,c)" << "," << 2 << "d" << plain << R"(a,"b,c",d)";
    QTest::newRow("open quote without separator inside")
        << R"(x,"yz)" << "," << 3 << "w" << plain << "x,yz,,w";
    QTest::newRow("open quote, edited itself") << R"(a,"b,c)" << "," << 1 << "q" << plain << "a,q";
    QTest::newRow("open quote, first field") << R"(a,"b,c)" << "," << 0 << "z" << plain << R"(z,"b,c)";
    QTest::newRow("closed quotes are left") << R"("a""b",c)" << "," << 3 << "d" << plain << R"("a""b",c,,d)";
    QTest::newRow("negative field") << "a,b" << "," << -1 << "x" << plain << same;
}

void TestCellEdit::writesOneField()
{
    QFETCH(QString, line);
    QFETCH(QString, separator);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(WriteOptions, options);
    QFETCH(QString, expected);
    const std::optional<std::string> written = lineWithCell(line.toStdString(), field, text.toStdString(),
                                                            separator.toStdString(), options);
    QCOMPARE(written ? QString::fromStdString(*written) : QStringLiteral("<same>"), expected);
}

void TestCellEdit::documentWritesTakeOneLevel()
{
    Document document;
    setLines(document, {"a,b", "c,d"});
    document.SetCSVFile(QStringLiteral("/tmp/cells.csv"), false);
    // No change: no level, the flag stays.
    QVERIFY(!writeCell(document, 0, 1, "b", WriteOptions{}, CellUndo::NewLevel));
    QVERIFY(!document.hasSnapshot());
    QVERIFY(!document.ldbChanged());

    QVERIFY(writeCell(document, 1, 0, "x", WriteOptions{}, CellUndo::NewLevel));
    QCOMPARE(linesOf(document), (QStringList{"a,b", "x,d"}));
    QVERIFY(document.ldbChanged());
    QCOMPARE(document.snapshotName(), QStringLiteral("Cell Edit"));
    QVERIFY(writeCell(document, 0, 0, "y", WriteOptions{}, CellUndo::NewLevel));
    QCOMPARE(document.undoStack().undoCount(), 2);

    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), (QStringList{"a,b", "x,d"}));
    QCOMPARE(document.redoName(), QStringLiteral("Cell Edit"));
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), (QStringList{"a,b", "c,d"}));
    QVERIFY(!document.ldbChanged());
    QVERIFY(document.redo());
    QCOMPARE(linesOf(document), (QStringList{"a,b", "x,d"}));
    QVERIFY(document.ldbChanged());
}

void TestCellEdit::sameLevelJoinsTheWrites()
{
    Document document;
    setLines(document, {"abc,d"});
    // Typing "ab" then deleting back, as direct editing writes every keystroke.
    QVERIFY(writeCell(document, 0, 0, "abcX", WriteOptions{}, CellUndo::NewLevel));
    QVERIFY(writeCell(document, 0, 0, "abcXY", WriteOptions{}, CellUndo::SameLevel));
    QVERIFY(writeCell(document, 0, 0, "abcX", WriteOptions{}, CellUndo::SameLevel));
    QCOMPARE(document.undoStack().undoCount(), 1);
    QCOMPARE(linesOf(document), QStringList{"abcX,d"});
    QVERIFY(document.undo());
    QCOMPARE(linesOf(document), QStringList{"abc,d"});
    // Without a level to join, the first write takes one.
    Document fresh;
    setLines(fresh, {"a"});
    QVERIFY(writeCell(fresh, 0, 0, "b", WriteOptions{}, CellUndo::SameLevel));
    QVERIFY(fresh.hasSnapshot());
}

void TestCellEdit::rowPastTheEndChangesNothing()
{
    Document document;
    setLines(document, {"a"});
    QVERIFY(!writeCell(document, 1, 0, "x", WriteOptions{}, CellUndo::NewLevel));
    QCOMPARE(linesOf(document), QStringList{"a"});
    QVERIFY(!document.hasSnapshot());
}

QTEST_GUILESS_MAIN(TestCellEdit)
#include "tst_celledit.moc"
