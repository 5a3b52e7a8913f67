/*
 * Drives the real about window and looks at its two tabs: one with information on the loaded
 * questionnaire, one with the program text. The window reads the application-wide questionnaire
 * when it is built, so a test that needs one loads it first through openQuestionnaire, and cleanup
 * empties it again after each test. The recorders for opened addresses and for messages stand in
 * for the desktop and the message boxes, and the click tests create them before the window and its
 * signals.
 */
#include "core/forms/AboutFrm.h"

#include "Platform/RichTextDocument.h"
#include "Platform/forms/HyperTextView.h"
#include "Platform/forms/RichTextControl.h"
#include "core/Questionnaire.h"
#include "support/QuestionnaireBuilder.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Each test builds its own window; the only state that passes between tests is the
// application-wide questionnaire, which cleanup resets.
class TestAboutFrm : public QObject
{
    Q_OBJECT

    static void openQuestionnaire(const QString &title, const QString &info)
    {
        // Starts from a complete sample and changes just the title property and the information
        // text. The copy takes effect only with the replace call at the end, so callers must build
        // the window after this method returns.
        Questionnaire q = QuestionnaireBuilder::sampleQuestionnaire();
        auto &properties = q.QuestionnaireHeader.Properties;
        // The upper bound is itself a valid index, hence the <= in the loop.
        for (int i = properties.lower(); i <= properties.upper(); ++i) {
            // The title is found by its property name, not by a fixed position. Without a property
            // of that name the title would stay the sample's and the band comparison would fail.
            if (properties[i].Name == QLatin1String("Titolo"))
                properties[i].Value = title;
        }
        q.QuestionnaireInfo.InfoText = info;
        AppQuestionnaire().replace(q);
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    // Runs after every test, failed ones included, so a questionnaire loaded by one test can't
    // bring the information page into the next.
    void cleanup() { AppQuestionnaire().clear(); }

    void programPageText()
    {
        // The address goes in with a trailing slash, while the expected link has it neither
        // doubled before go.asp nor left at the end of the visible text.
        const QStringList lines
            = AboutFrm::ProgramHyperText(QStringLiteral("https://www.quorilo.example/"))
                  .split(QStringLiteral("\r\n"));
        // Splitting on the line break gives one piece more than there are breaks: five breaks make
        // six pieces, and the empty last one shows that the text ends with a break.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(0), QStringLiteral("Quorilo Player 2000"));
        QCOMPARE(lines.at(1), QStringLiteral("Versione 3.50.0000"));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QString());
        // The part between \K and \k is the key of the jump, the address that is opened; the part
        // between \k and \j is the text the reader sees. The two differ, and
        // linkOpensTheSiteInTheBrowser relies on the first.
        QCOMPARE(lines.at(4),
                 QStringLiteral("Creato con \\J\\Khttps://www.quorilo.example/go.asp?"
                                "AAAAA\\khttps://www.quorilo.example\\j"));
        QCOMPARE(lines.at(5), QString());
    }

    void withoutQuestionnaireOnlyTheProgramPage()
    {
        AboutFrm window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Informazioni su..."));
        // The information tab still exists and is only hidden, so the program page keeps index 1
        // in both cases.
        QCOMPARE(window.fpTabPro1->count(), 2);
        QVERIFY(!window.fpTabPro1->isTabVisible(0));
        QVERIFY(window.fpTabPro1->isTabVisible(1));
        QCOMPARE(window.fpTabPro1->tabText(1), QStringLiteral("Quorilo Player"));
        QCOMPARE(window.fpTabPro1->currentWidget(), window.ProgramPage);
        QCOMPARE(window.csHyperText1->jumpTexts(),
                 QStringList {QStringLiteral("https://www.quorilo.example")});
    }

    // Each row gives a title and an information text, then the band and the plain text expected
    // from them. The band is the title with a space in front, or a fixed text in brackets when the
    // title is empty.
    void informationPage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("shown");
        // The paragraph mark between the two sentences becomes a line break, but the closing one
        // leaves nothing behind: the expected text stops at "lavoro".
        QTest::newRow("rich text")
            << "Verifica di storia"
            << "{\\rtf1 Leggere {\\b con attenzione}.\\par Buon lavoro\\par }"
            << " Verifica di storia"
            << "Leggere con attenzione.\r\nBuon lavoro";
        QTest::newRow("no title") << ""
                                  << "{\\rtf1 Istruzioni\\par }"
                                  << " (Senza titolo)"
                                  << "Istruzioni";
        // Text that doesn't begin as RTF has to come through unchanged instead of being refused or
        // shown empty.
        QTest::newRow("plain text") << "Prova"
                                    << "Testo semplice, senza RTF"
                                    << " Prova"
                                    << "Testo semplice, senza RTF";
        // A QLabel left to detect the format by itself would take this title for HTML and show a
        // bold word without the tags.
        QTest::newRow("title is plain text") << "<b>Prova</b>"
                                             << "Info"
                                             << " <b>Prova</b>"
                                             << "Info";
    }
    void informationPage()
    {
        QFETCH(QString, title);
        QFETCH(QString, info);
        QFETCH(QString, band);
        QFETCH(QString, shown);
        openQuestionnaire(title, info);
        AboutFrm window;
        QVERIFY(window.fpTabPro1->isTabVisible(0));
        QVERIFY(window.fpTabPro1->isTabVisible(1));
        QCOMPARE(window.fpTabPro1->tabText(0), QStringLiteral("Informazioni su"));
        // With something to read, the window opens on the information page, although the program
        // page is visible too.
        QCOMPARE(window.fpTabPro1->currentWidget(), window.InfoPage);
        QCOMPARE(window.Label1->text(), band);
        QCOMPARE(window.Label1->textFormat(), Qt::PlainText);
        QCOMPARE(window.TXTextControl1->document()->Text(), shown);
    }

    // Three ways of having nothing to show: no text, a document without content, and a document
    // with a single empty paragraph. The last two are not empty strings, so a check on the
    // string's length alone would let them through.
    void invisibleInformationShowsOnlyTheProgramPage_data()
    {
        QTest::addColumn<QString>("info");
        QTest::newRow("empty") << "";
        QTest::newRow("empty document") << "{\\rtf1 }";
        QTest::newRow("one empty paragraph") << "{\\rtf1\\pard\\par }";
    }
    void invisibleInformationShowsOnlyTheProgramPage()
    {
        QFETCH(QString, info);
        openQuestionnaire(QStringLiteral("Titolo"), info);
        AboutFrm window;
        QVERIFY(!window.fpTabPro1->isTabVisible(0));
        QCOMPARE(window.fpTabPro1->currentWidget(), window.ProgramPage);
    }

    void fieldClickShowsItsValue()
    {
        // The two fields differ in their instruction: the first holds an address as its result,
        // the second names a value of the questionnaire. One click must reach the browser, the
        // other a message.
        openQuestionnaire(
            QStringLiteral("Prova"),
            QStringLiteral("{\\rtf1 Sito: {\\field{\\*\\fldinst QFIELD WWW}"
                           "{\\fldrslt https://www.example.org/}} utente "
                           "{\\field{\\*\\fldinst QFIELD QOE.AUTHOR.}{\\fldrslt x}}\\par }"));
        RecordedDesktop desktop;
        ScriptedMessages messages;
        AboutFrm window;
        RichTextDocument *document = window.TXTextControl1->document();
        QCOMPARE(document->FieldCount(), 2);
        // Fields are numbered from 1 here. The signal is emitted directly, so the test doesn't
        // depend on where the field is drawn.
        emit window.TXTextControl1->FieldClicked(1);
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0).toString(), QStringLiteral("https://www.example.org/"));
        emit window.TXTextControl1->FieldClicked(2);
        QCOMPARE(messages->shown.size(), 1);
        // The message title is what follows QOE in the instruction, dots included: QOE.AUTHOR.
        // gives .AUTHOR.
        QCOMPARE(messages->shown.at(0).request.title, QStringLiteral(".AUTHOR."));
        // Clicking leaves the document as it was, with both results still in the running text.
        QCOMPARE(document->Text(), QStringLiteral("Sito: https://www.example.org/ utente x"));
    }

    void buttons()
    {
        AboutFrm window;
        window.show();
        // Child widgets count as visible only once their window is shown, and the positions
        // compared below are settled by then.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Command1->text(), QStringLiteral("&Ok"));
        QVERIFY(window.Command1->isDefault());
        QCOMPARE(window.Command3->text(), QStringLiteral("&Supporto..."));
        QVERIFY(window.Command3->isVisible());
        // No system information tool on this platform: the button is hidden and "&Supporto..."
        // stands beside "&Ok".
        QVERIFY(!window.Command2->isVisible());
        // The two checks together bound the gap: the support button ends before Ok begins, and
        // less than 30 pixels lie between them, so the hidden button keeps no room.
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
        // Follows the link by its key, not by its visible text, which is why the address that
        // arrives includes the go.asp part.
        emit window.csHyperText1->Jump(window.csHyperText1->jumpKeys().value(0));
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0).toString(),
                 QStringLiteral("https://www.quorilo.example/go.asp?AAAAA"));
        QVERIFY(messages->shown.isEmpty());
    }
};

// The tests create widgets, so they need the main function that sets up a QApplication.
QTEST_MAIN(TestAboutFrm)
#include "tst_aboutfrm.moc"
