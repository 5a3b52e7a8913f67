/*
 * Drives the window that asks for a password or tells of a limit on accesses or dates, and its
 * variant for a single command. A test picks the page with showPage, installs the handler that
 * judges what was typed, then presses the buttons. The handler's answer decides whether the window
 * closes, and Continue tells the caller afterwards whether to go on.
 */
#include "core/forms/ProtectionFrm.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestProtectionFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void onlyThePageShown_data()
    {
        // Travels as an int because it serves both as the enum value for showPage and as the tab
        // index compared in the test.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("password") << int(ProtectionPage::Password) << true;
        QTest::newRow("accesses") << int(ProtectionPage::Accesses) << true;
        // On the period page Ok is disabled, so Cancel is the way out there.
        QTest::newRow("period") << int(ProtectionPage::DateTime) << false;
    }
    void onlyThePageShown()
    {
        QFETCH(int, page);
        QFETCH(bool, okEnabled);
        ProtectionFrm window;
        window.showPage(ProtectionPage(page), QStringLiteral("4"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Protezione..."));
        // Goes through every tab, so a page left visible beside the chosen one fails too. It holds
        // only while the order of the enum matches the order of the tabs.
        for (int i = 0; i < window.fpTabPro1->count(); ++i)
            QCOMPARE(window.fpTabPro1->isTabVisible(i), i == page);
        QCOMPARE(window.fpTabPro1->currentIndex(), page);
        QCOMPARE(window.Command1->isEnabled(), okEnabled);
        // The number handed to showPage is written to the label whichever page is chosen.
        QCOMPARE(window.Label2->text(), QStringLiteral("4"));
    }

    void okGoesThroughTheRules()
    {
        ProtectionFrm window;
        window.showPage(ProtectionPage::Password);
        QStringList typed;
        int tries = 0;
        // Refuses the first attempt and accepts the second: tries becomes 1 and the comparison is
        // false, then 2 and it is true. Each call also notes what it was given.
        window.setOkHandler([&](const QString &user, const QString &password) {
            typed << user << password;
            return ++tries == 2;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Text1[0]->setText(QStringLiteral("Mario"));
        window.Text1[1]->setText(QStringLiteral("segreto"));
        window.Command1->click();
        QVERIFY(window.isVisible()); // refused: stays open for another try
        QVERIFY(!window.Continue());
        window.Command1->click();
        QVERIFY(!window.isVisible());
        QVERIFY(window.Continue());
        // The same pair arrives twice, so a refusal must leave both boxes filled for the next
        // attempt.
        QCOMPARE(typed,
                 QStringList({QStringLiteral("Mario"), QStringLiteral("segreto"),
                              QStringLiteral("Mario"), QStringLiteral("segreto")}));
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void cancelLeavesContinueFalse()
    {
        Protection2Frm window;
        window.showPage(ProtectionPage::Accesses, QStringLiteral("2"));
        // This handler would accept anything, so a false Continue can come only from the Cancel
        // button.
        window.setOkHandler([](const QString &, const QString &) { return true; });
        window.show();
        window.Command2->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Continue());
        // The command window has no period page and speaks of the command.
        QCOMPARE(window.fpTabPro1->count(), 2);
        QVERIFY(window.Label1[3]->text().startsWith(QStringLiteral("La funzione selezionata")));
    }

    void enterMovesToTheNextBox()
    {
        ProtectionFrm window;
        window.showPage(ProtectionPage::Password);
        bool pressed = false;
        // An assignment, not a comparison: it records that the handler was reached and returns
        // true.
        window.setOkHandler([&](const QString &, const QString &) { return pressed = true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt gives keyboard focus only within the active window, so activation comes before
        // setFocus.
        window.activateWindow();
        window.Text1[0]->setFocus();
        // Return in the first box must not act as a press of Ok, which would submit the name
        // before a password is typed.
        QTest::keyClick(window.Text1[0], Qt::Key_Return);
        QVERIFY(!pressed);
        QCOMPARE(window.Text1[1]->echoMode(), QLineEdit::Password);
    }
};

QTEST_MAIN(TestProtectionFrm)
#include "tst_protectionfrm.moc"
