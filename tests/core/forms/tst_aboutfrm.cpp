#include "core/forms/AboutFrm.h"

#include "Platform/forms/HyperTextView.h"
#include "core/Questionnaire.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestAboutFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    void cleanup() { AppQuestionnaire().clear(); }

    void programPageText()
    {
        const QStringList lines
            = AboutFrm::ProgramHyperText(QStringLiteral("https://www.quorilo.example/"))
                  .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(0), QStringLiteral("Quorilo Player 2000"));
        QCOMPARE(lines.at(1), QStringLiteral("Versione 3.50.0000"));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("Creato con \\J\\Khttps://www.quorilo.example/go.asp?"
                                             "AAAAA\\khttps://www.quorilo.example\\j"));
        QCOMPARE(lines.at(5), QString());
    }

    void withoutQuestionnaireOnlyTheProgramPage()
    {
        AboutFrm window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Informazioni su..."));
        QCOMPARE(window.fpTabPro1->count(), 2);
        QVERIFY(!window.fpTabPro1->isTabVisible(0));
        QVERIFY(window.fpTabPro1->isTabVisible(1));
        QCOMPARE(window.fpTabPro1->tabText(1), QStringLiteral("Quorilo Player"));
        QCOMPARE(window.fpTabPro1->currentWidget(), window.ProgramPage);
        QCOMPARE(window.csHyperText1->jumpTexts(),
                 QStringList{QStringLiteral("https://www.quorilo.example")});
    }

    void buttons()
    {
        AboutFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Command1->text(), QStringLiteral("&Ok"));
        QVERIFY(window.Command1->isDefault());
        QCOMPARE(window.Command3->text(), QStringLiteral("&Supporto..."));
        QVERIFY(window.Command3->isVisible());
        // No system information tool on this platform: the button is hidden and "&Supporto..."
        // stands beside "&Ok".
        QVERIFY(!window.Command2->isVisible());
        QVERIFY(window.Command3->geometry().right() < window.Command1->geometry().left());
        QVERIFY(window.Command1->geometry().left() - window.Command3->geometry().right() < 30);
    }

    void escapeCloses()
    {
        AboutFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void linkOpensTheSiteInTheBrowser()
    {
        RecordedDesktop desktop;
        ScriptedMessages messages;
        AboutFrm window;
        emit window.csHyperText1->Jump(window.csHyperText1->jumpKeys().value(0));
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0).toString(),
                 QStringLiteral("https://www.quorilo.example/go.asp?AAAAA"));
        QVERIFY(messages->shown.isEmpty());
    }
};

QTEST_MAIN(TestAboutFrm)
#include "tst_aboutfrm.moc"
