// The real dialogs behind the Prompter interface, driven as a user would answer them.
#include "shell/qtprompter.h"
#include "shell/scripteduiprompter.h"

#include "../testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs answer on the modal dialog once it is up.
void whenModal(std::function<void(QWidget *)> answer)
{
    // A zero-delay timer fires inside the event loop that the modal dialog's exec runs, because
    // the prompter call blocks until the dialog closes.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

} // namespace

class TestQtPrompter : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void messageButtons_data();
    void messageButtons();
    void escapeGivesGentlestAnswer();
    void openDialogRemembersFilter();
    void scriptedChoosers();
};

void TestQtPrompter::nameFilters_data()
{
    QTest::addColumn<QString>("programFilter");
    QTest::addColumn<QStringList>("qtFilters");
    QTest::newRow("default open filter")
        << "CSV Text Files (*.csv;*.txt)|*.csv;*.txt|CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|"
           "All Files (*.*)|*.*"
        << QStringList{"CSV Text Files (*.csv *.txt)", "CSV Files (*.csv)", "Text Files (*.txt)",
                       "All Files (*)"};
    QTest::newRow("name without pattern") << "Data|*.dat" << QStringList{"Data (*.dat)"};
    QTest::newRow("dangling name ignored") << "Data|*.dat|Broken" << QStringList{"Data (*.dat)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestQtPrompter::nameFilters()
{
    QFETCH(QString, programFilter);
    QFETCH(QStringList, qtFilters);
    QCOMPARE(QtPrompter::qtNameFilters(programFilter), qtFilters);
}

void TestQtPrompter::messageButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("icon");
    QTest::newRow("confirmation yes")
        << int(MessageKind::Confirmation) << int(DialogButton::Yes | DialogButton::No)
        << int(DialogButton::Yes) << int(QMessageBox::Question);
    QTest::newRow("confirmation no")
        << int(MessageKind::Confirmation) << int(DialogButton::Yes | DialogButton::No)
        << int(DialogButton::No) << int(QMessageBox::Question);
    QTest::newRow("three buttons cancel")
        << int(MessageKind::Confirmation)
        << int(DialogButton::Yes | DialogButton::No | DialogButton::Cancel) << int(DialogButton::Cancel)
        << int(QMessageBox::Question);
    QTest::newRow("warning ok") << int(MessageKind::Warning) << int(DialogButton::Ok)
                                << int(DialogButton::Ok) << int(QMessageBox::Warning);
    QTest::newRow("error ok") << int(MessageKind::Error) << int(DialogButton::Ok)
                              << int(DialogButton::Ok) << int(QMessageBox::Critical);
}

void TestQtPrompter::messageButtons()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, icon);
    QtPrompter prompter;
    QString title, text;
    int shownIcon = -1;
    // Title, text and icon are read before the click closes the box; the locals captured by
    // reference outlive it because message() returns only after the answer.
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        // Translates the program's button values into the box's standard buttons so the row's
        // press value can be clicked.
        const QMap<int, QMessageBox::StandardButton> map{
            {int(DialogButton::Yes), QMessageBox::Yes},
            {int(DialogButton::No), QMessageBox::No},
            {int(DialogButton::Ok), QMessageBox::Ok},
            {int(DialogButton::Cancel), QMessageBox::Cancel}};
        QTest::mouseClick(box->button(map.value(press)), Qt::LeftButton);
    });
    const DialogButton answer =
        prompter.message(MessageKind(kind), QStringLiteral("Tabvo"), QStringLiteral("Save changes?"),
                         DialogButtons(buttons));
    // The answer is the very button that was clicked.
    QCOMPARE(int(answer), press);
    QCOMPARE(title, QStringLiteral("Tabvo"));
    QCOMPARE(text, QStringLiteral("Save changes?"));
    QCOMPARE(shownIcon, icon);
}

void TestQtPrompter::escapeGivesGentlestAnswer()
{
    QtPrompter prompter;
    // With Yes, No and Cancel offered, Escape gives Cancel; for confirm it gives false.
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(prompter.message(MessageKind::Confirmation, "Tabvo",
                              "Save your CSV file before exit program?",
                              DialogButton::Yes | DialogButton::No | DialogButton::Cancel),
             DialogButton::Cancel);
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(prompter.confirm("Save changes?"), false);
}

void TestQtPrompter::openDialogRemembersFilter()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.txt"));
    QVERIFY(testsupport::writeFile(path, "a,b\r\n"));
    QtPrompter prompter;
    FileDialogRequest request;
    request.title = QStringLiteral("open CSV file");
    request.folder = folder.path();
    request.filter = QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt");
    // filterIndex counts from zero, so 1 selects the second pair, shown as "Text Files (*.txt)".
    request.filterIndex = 1;
    QString title, filterLabel, selectedFilter;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filterLabel = dialog->labelText(QFileDialog::FileType);
        selectedFilter = dialog->selectedNameFilter();
        // The file is selected and accept is called through the meta-object, as the OK button
        // would do, with no need to find that button.
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<FileDialogResult> result = prompter.openFile(request);
    QVERIFY(result);
    QCOMPARE(result->path, path);
    QCOMPARE(result->filterIndex, 1);
    QCOMPARE(title, QStringLiteral("open CSV file"));
    // The prompter sets its own label text for the file-type row.
    QCOMPARE(filterLabel, QStringLiteral("my filter NOW"));
    QCOMPARE(selectedFilter, QStringLiteral("Text Files (*.txt)"));

    // A rejected dialog makes openFile return an empty optional.
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QVERIFY(!prompter.openFile(request));
}

void TestQtPrompter::scriptedChoosers()
{
    ScriptedUiPrompter prompter;
    prompter.answerFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
    // One answerColor(nullopt) is followed by two chooseColor calls, and both return no colour.
    prompter.answerColor(std::nullopt);
    const std::optional<QFont> font = prompter.chooseFont(QStringLiteral("Font"), QFont());
    QVERIFY(font);
    QCOMPARE(font->family(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(!prompter.chooseColor(QStringLiteral("Odd Color"), Qt::yellow));
    QVERIFY(!prompter.chooseColor(QStringLiteral("Even Color"), Qt::yellow));
    // Titles are recorded in call order, font and colour choosers alike.
    QCOMPARE(prompter.chooserTitles(), QStringList({"Font", "Odd Color", "Even Color"}));
    // Message boxes go through the engine's script.
    prompter.answer(DialogButton::No);
    QVERIFY(!prompter.confirm(QStringLiteral("Save changes?")));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("Save changes?"));
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
