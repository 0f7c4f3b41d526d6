// How the window program reads its command line: the FILE, "--", the toolkit's options that
// go on to the application object, and the faults.

#include "shell/programarguments.h"

#include <QTest>

namespace {

// argv holds pointers into the caller's byte arrays, which stay alive for the whole call; "tabvou"
// stands first, as a real argv[0] does.
ProgramArguments parse(const QList<QByteArray> &args)
{
    std::vector<const char *> argv{"tabvou"};
    for (const QByteArray &a : args)
        argv.push_back(a.constData());
    return parseProgramArguments(int(argv.size()), argv.data());
}

QList<QByteArray> toolkit(const ProgramArguments &parsed)
{
    // Copies into a QList so the result compares directly with a Bytes row.
    return QList<QByteArray>(parsed.toolkitArguments.begin(), parsed.toolkitArguments.end());
}

} // namespace

class TestProgramArguments : public QObject
{
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
    void faults_data();
    void faults();
};

using Bytes = QList<QByteArray>;
// Declaring the alias as a metatype lets Bytes serve as a QTest column type.
Q_DECLARE_METATYPE(Bytes)

void TestProgramArguments::runs_data()
{
    QTest::addColumn<Bytes>("args");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Bytes>("toolkit");
    // Even with no arguments, the toolkit list keeps the program name at its head.
    QTest::newRow("nothing") << Bytes{} << QString() << Bytes{"tabvou"};
    QTest::newRow("a file") << Bytes{"a.csv"} << "a.csv" << Bytes{"tabvou"};
    // After "--", an argument that starts with a dash is taken as the FILE.
    QTest::newRow("-- then a dash file") << Bytes{"--", "-a.csv"} << "-a.csv" << Bytes{"tabvou"};
    QTest::newRow("-- then a toolkit option's name")
        << Bytes{"--", "-style"} << "-style" << Bytes{"tabvou"};
    QTest::newRow("a lone dash is a file") << Bytes{"-"} << "-" << Bytes{"tabvou"};
    QTest::newRow("toolkit options pass on")
        << Bytes{"-platform", "offscreen", "a.csv", "--style=fusion", "-reverse"} << "a.csv"
        << Bytes{"tabvou", "-platform", "offscreen", "--style=fusion", "-reverse"};
    // -style takes the next argument as its value, so b.csv goes to the toolkit and a.csv is the
    // FILE.
    QTest::newRow("a toolkit option's value is no file")
        << Bytes{"-style", "b.csv", "a.csv"} << "a.csv" << Bytes{"tabvou", "-style", "b.csv"};
    // The bytes are UTF-8, and the FILE comes back decoded.
    QTest::newRow("UTF-8 name") << Bytes{"d\xC3\xA9j\xC3\xA0.csv"} << QStringLiteral("déjà.csv")
                                << Bytes{"tabvou"};
}

void TestProgramArguments::runs()
{
    QFETCH(Bytes, args);
    QFETCH(QString, file);
    QFETCH(Bytes, toolkit);
    const ProgramArguments parsed = parse(args);
    // Actions are compared as ints, so a failure prints both numbers.
    QCOMPARE(int(parsed.action), int(ProgramArguments::Action::Run));
    QCOMPARE(parsed.file, file);
    QCOMPARE(::toolkit(parsed), toolkit);
}

void TestProgramArguments::faults_data()
{
    QTest::addColumn<Bytes>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("fault");
    const int fault = int(ProgramArguments::Action::Fault);
    // --help decides the action even after a FILE, and leaves no fault.
    QTest::newRow("help wins") << Bytes{"a.csv", "--help"} << int(ProgramArguments::Action::Help) << QString();
    QTest::newRow("version") << Bytes{"--version"} << int(ProgramArguments::Action::Version) << QString();
    // After "--", --help is a second FILE, and only one FILE is allowed.
    QTest::newRow("help after -- is a file")
        << Bytes{"a.csv", "--", "--help"} << fault << "only one FILE can be opened, got also --help";
    QTest::newRow("unknown") << Bytes{"--x"} << fault << "unknown option --x";
    // A name that only starts like -style is not accepted as that option.
    QTest::newRow("close to a toolkit option") << Bytes{"-styles"} << fault << "unknown option -styles";
    QTest::newRow("value missing") << Bytes{"-platform"} << fault << "option -platform needs a value";
}

void TestProgramArguments::faults()
{
    QFETCH(Bytes, args);
    QFETCH(int, action);
    QFETCH(QString, fault);
    const ProgramArguments parsed = parse(args);
    QCOMPARE(int(parsed.action), action);
    QCOMPARE(parsed.fault, fault);
}

QTEST_GUILESS_MAIN(TestProgramArguments)
#include "tst_programarguments.moc"
