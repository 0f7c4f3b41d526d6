// The separator choice: the radio group on the first page, the status bar label, the
// separator dialog and the detection switch.
#include "mainformfixture.h"

#include "document/separatorchooser.h"
#include "document/sepform.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Qt Test runs each private slot below as a separate test case. Each case builds its own
// MainFormFixture and starts the form, so no case depends on what an earlier one chose.
class TestSeparators : public QObject
{
    Q_OBJECT

private slots:
    void setSeparator_data();
    void setSeparator();
    void clickingRadioButtons();
    void otherWithEmptyField();
    void dialogOkAppliesChoice();
    void dialogCancelKeepsChoice();
    void dialogPreselectsOther();
    void detectionToggle();
};

// Each row has five columns. The first is the value given to SetSeparator. The second is the
// object name of the radio button that must end up checked. The last three are what GetSeparator,
// GetSeparatorForIni and the status bar label must then show.
void TestSeparators::setSeparator_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("forIni");
    QTest::addColumn<QString>("status");
    QTest::newRow("comma") << ","
                           << "RBComma"
                           << ","
                           << ","
                           << " comma , ";
    QTest::newRow("semicolon") << ";"
                               << "RBSemiColon"
                               << ";"
                               << ";"
                               << " semi colon ; ";
    QTest::newRow("pipe") << "|"
                          << "RBPipe"
                          << "|"
                          << "|"
                          << " pipe | ";
    // A raw tab and the text _TAB_ both select RBTab. Either way GetSeparator gives the tab
    // character back, while the ini form is always the spelled-out _TAB_.
    QTest::newRow("raw tab") << "\t"
                             << "RBTab"
                             << "\t"
                             << "_TAB_"
                             << " tab ";
    QTest::newRow("_TAB_") << "_TAB_"
                           << "RBTab"
                           << "\t"
                           << "_TAB_"
                           << " tab ";
    // A character with no button of its own falls to RBOther. Its status text is " other "
    // followed by the character with no trailing space, unlike the fixed choices such as " comma ,
    // ".
    QTest::newRow("colon") << ":"
                           << "RBOther"
                           << ":"
                           << ":"
                           << " other :";
    QTest::newRow("caret") << "^"
                           << "RBOther"
                           << "^"
                           << "^"
                           << " other ^";
}

void TestSeparators::setSeparator()
{
    QFETCH(QString, value);
    QFETCH(QString, radio);
    QFETCH(QString, separator);
    QFETCH(QString, forIni);
    QFETCH(QString, status);
    MainFormFixture f;
    TMainForm &form = f.start();
    // Setting semicolon first means most rows start from a known, different choice. The semicolon
    // row instead sets the same value twice, which must still leave everything consistent.
    form.SetSeparator(QStringLiteral(";"));
    form.SetSeparator(value);
    QVERIFY(form.findChild<QRadioButton *>(radio)->isChecked());
    QCOMPARE(form.GetSeparator(), separator);
    QCOMPARE(form.GetSeparatorForIni(), forIni);
    QCOMPARE(form.sbSeparator->text(), status);
    QLineEdit *other = form.separatorChooser()->otherField();
    // The one-character field is editable only while Other is the checked button.
    QCOMPARE(other->isEnabled(), radio == QStringLiteral("RBOther"));
    // The choice is only the chosen separator: the document keeps splitting with its own.
    QCOMPARE(form.document().separator(), QStringLiteral(","));
}

void TestSeparators::clickingRadioButtons()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    // The form must be shown and exposed before clicking, because QTest::mouseClick delivers real
    // mouse events at a position inside the widget.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SeparatorChooser *chooser = form.separatorChooser();
    // A radio button takes clicks on its circle and caption only; the circle is at its left.
    const QPoint indicator(8, chooser->button(SeparatorChoice::Tab)->height() / 2);
    QTest::mouseClick(chooser->button(SeparatorChoice::Pipe), Qt::LeftButton, {}, indicator);
    QCOMPARE(form.GetSeparator(), QStringLiteral("|"));
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" pipe | "));
    QVERIFY(!chooser->otherField()->isEnabled());

    QTest::mouseClick(chooser->button(SeparatorChoice::Other), Qt::LeftButton, {}, indicator);
    QLineEdit *other = chooser->otherField();
    QVERIFY(other->isEnabled());
    // While enabled, the Other field is painted with the tool-tip background. When disabled it
    // goes back to the button colour, as checked after the Tab click.
    QCOMPARE(other->palette().color(QPalette::Base), form.palette().color(QPalette::ToolTipBase));
    // The field takes one character, and the status bar follows what is typed.
    QTest::keyClicks(other, QStringLiteral("#x"));
    // Typing "#x" keeps only "#", so the field holds at most one character.
    QCOMPARE(other->text(), QStringLiteral("#"));
    QCOMPARE(form.GetSeparator(), QStringLiteral("#"));
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" other #"));

    QTest::mouseClick(chooser->button(SeparatorChoice::Tab), Qt::LeftButton, {}, indicator);
    QVERIFY(!other->isEnabled());
    QCOMPARE(other->palette().color(QPalette::Base), form.palette().color(QPalette::Button));
    QCOMPARE(form.GetSeparatorForIni(), QStringLiteral("_TAB_"));
}

void TestSeparators::otherWithEmptyField()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // click() emits the button's signals without a shown window. With an empty field the separator
    // is an empty string and the status text ends right after " other ".
    form.separatorChooser()->button(SeparatorChoice::Other)->click();
    QCOMPARE(form.GetSeparator(), QString());
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" other "));
}

void TestSeparators::dialogOkAppliesChoice()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString ini = form.settingsLocation().iniFileName();
    // The dialog position is read from the ini file when it opens. Writing 40 and 60 beforehand
    // lets the test check that the dialog appears at that saved spot.
    AppSettings::writeKey(ini, Key::SepLeft, 40);
    AppSettings::writeKey(ini, Key::SepTop, 60);
    QPoint shownAt;
    bool commaPreselected = false;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TSepForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        shownAt = dialog->pos();
        commaPreselected = dialog->chooser()->button(SeparatorChoice::Comma)->isChecked();
        // The point (8, 8) lands on the radio indicator, which takes the click.
        QTest::mouseClick(dialog->chooser()->button(SeparatorChoice::Semicolon), Qt::LeftButton, {},
                          QPoint(8, 8));
        // Moving the dialog before pressing OK lets the test check that its new position, 120 and
        // 80, is written back to the ini file.
        dialog->move(120, 80);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form.BtnSetSeparator, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Separator"));
    QVERIFY(commaPreselected);
    QCOMPARE(shownAt, QPoint(40, 60));
    QCOMPARE(form.GetSeparator(), QStringLiteral(";"));
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" semi colon ; "));
    QVERIFY(form.separatorChooser()->button(SeparatorChoice::Semicolon)->isChecked());
    QCOMPARE(AppSettings::readKey(ini, Key::SepLeft).toInt(), 120);
    QCOMPARE(AppSettings::readKey(ini, Key::SepTop).toInt(), 80);
}

void TestSeparators::dialogCancelKeepsChoice()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetSeparator(QStringLiteral("|"));
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TSepForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Choosing Tab inside the dialog must not reach the form when the dialog is cancelled. The
        // form still reports the pipe chosen beforehand.
        dialog->chooser()->button(SeparatorChoice::Tab)->click();
        dialog->move(200, 150);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    // Triggering the action opens the same dialog as the button used in the previous test.
    form.ActSetSeparotor->trigger();
    QCOMPARE(form.GetSeparator(), QStringLiteral("|"));
    QCOMPARE(form.sbSeparator->text(), QStringLiteral(" pipe | "));
    // Cancel keeps where the dialog was moved too.
    const QString ini = form.settingsLocation().iniFileName();
    QCOMPARE(AppSettings::readKey(ini, Key::SepLeft).toInt(), 200);
    QCOMPARE(AppSettings::readKey(ini, Key::SepTop).toInt(), 150);
}

void TestSeparators::dialogPreselectsOther()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    form.SetSeparator(QStringLiteral(":"));
    // The dialog is built but never executed. preselect takes the ini form of a separator, so no
    // event loop is needed.
    TSepForm dialog(&form);
    dialog.preselect(form.GetSeparatorForIni());
    QVERIFY(dialog.chooser()->button(SeparatorChoice::Other)->isChecked());
    // A separator with no button of its own checks Other and copies the character into the field.
    QCOMPARE(dialog.chooser()->otherField()->text(), QStringLiteral(":"));
    QVERIFY(dialog.chooser()->otherField()->isEnabled());
    dialog.preselect(QStringLiteral("_TAB_"));
    QVERIFY(dialog.chooser()->button(SeparatorChoice::Tab)->isChecked());
    QVERIFY(!dialog.chooser()->otherField()->isEnabled());
}

void TestSeparators::detectionToggle()
{
    MainFormFixture f;
    TMainForm &form = f.start();
    // Detection starts off. The toolbar action and the menu item must follow each other whichever
    // one is triggered.
    QVERIFY(!form.detectSeparator());
    form.tbGetSepAuto9->trigger();
    QVERIFY(form.detectSeparator());
    QVERIFY(form.tbGetSepAuto9->isChecked());
    QVERIFY(form.miGetSepAutomatically->isChecked());
    form.miGetSepAutomatically->trigger();
    QVERIFY(!form.detectSeparator());
    QVERIFY(!form.tbGetSepAuto9->isChecked());
    QVERIFY(!form.miGetSepAutomatically->isChecked());
}

// QTEST_MAIN provides a main that creates the QApplication and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSeparators)
#include "tst_separators.moc"
