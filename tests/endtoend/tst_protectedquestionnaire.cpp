// A questionnaire protected by passwords and counted openings, opened in the real player on a
// real X server as a respondent opens it: wrong passwords are refused with the program's box
// and the dialog stays, the right one opens the questionnaire, a user with no openings left is
// refused, and the archive's count goes down by exactly one per successful opening.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/QuestionnaireFixtures.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

const QString WrongPassword = QStringLiteral("la password inserita non è corretta");
const QString NoOpeningsLeft = QStringLiteral("il numero di accessi disponibili è uguale a 0");

// The openings field of a user line ("name;password;openings;...").
QString openingsOf(const QString &line)
{
    return line.section(QLatin1Char(';'), 2, 2);
}

} // namespace

class TestProtectedQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY2(m_display.start(), qPrintable(m_display.error()));
        m_file = m_home.filePath(QStringLiteral("Documenti/Verifica.qrl"));
        QVERIFY(writeQuestionnaireFile(
            m_file, plainQuestionnaire(2, QStringLiteral("Verifica")),
            QrlBuilder()
                .addUser({QStringLiteral("Mario"), QStringLiteral("segreto"), QStringLiteral("2")})
                .addUser({QStringLiteral("Luigi"), QStringLiteral("altro"), QStringLiteral("0")})));
    }

    void threeWrongPasswordsThenTheRightOne()
    {
        PlayerSession player(m_display, m_home, QStringLiteral("protected-login"));
        E2E_STEP(player, "start", player.start({m_file}));
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const QString step = QStringLiteral("wrong password %1").arg(attempt);
            E2E_STEP(player, step,
                     logIn(player, QStringLiteral("Mario"), QStringLiteral("sbagliata")));
            E2E_STEP(player, step + QStringLiteral(" refused"),
                     answerMessage(player, WrongPassword, QStringLiteral("OK")));
            // The dialog stays for another try; nothing is open yet.
            E2E_STEP(player, step + QStringLiteral(" dialog stays"),
                     player.waitForWindow(QStringLiteral("ProtectionFrm")));
            QCOMPARE(mainCaption(player), QStringLiteral("Quorilo Player"));
        }
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User0"))), QStringLiteral("2"));
        player.shot(QStringLiteral("1-password-page"));

        E2E_STEP(player, "right password",
                 logIn(player, QStringLiteral("Mario"), QStringLiteral("segreto")));
        // The openings page shows what is left and is confirmed with "Ok".
        E2E_STEP(player, "openings page", player.waitFor([&] {
            return player.windowText(QStringLiteral("ProtectionFrm")).contains(u'2');
        }));
        player.shot(QStringLiteral("2-openings-page"));
        E2E_STEP(player, "openings confirmed",
                 player.clickButton(QStringLiteral("ProtectionFrm"), QStringLiteral("Ok")));
        E2E_STEP(player, "questionnaire open", player.waitFor([&] {
            return mainCaption(player) == QLatin1String("Quorilo Player - Verifica");
        }));
        player.shot(QStringLiteral("3-open"));
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User0"))), QStringLiteral("1"));
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User1"))), QStringLiteral("0"));
    }

    void userWithNoOpeningsLeftIsRefused()
    {
        PlayerSession player(m_display, m_home, QStringLiteral("protected-exhausted"));
        E2E_STEP(player, "start", player.start({m_file}));
        E2E_STEP(player, "log in", logIn(player, QStringLiteral("Luigi"), QStringLiteral("altro")));
        E2E_STEP(player, "openings page", player.waitFor([&] {
            return player.windowText(QStringLiteral("ProtectionFrm")).contains(u'0');
        }));
        E2E_STEP(player, "openings confirmed",
                 player.clickButton(QStringLiteral("ProtectionFrm"), QStringLiteral("Ok")));
        E2E_STEP(player, "refused", answerMessage(player, NoOpeningsLeft, QStringLiteral("OK")));
        player.shot(QStringLiteral("1-refused"));
        E2E_STEP(player, "cancelled",
                 player.clickButton(QStringLiteral("ProtectionFrm"), QStringLiteral("Annulla")));
        E2E_STEP(player, "dialog gone", player.waitForNoWindow(QStringLiteral("ProtectionFrm")));
        QCOMPARE(mainCaption(player), QStringLiteral("Quorilo Player"));
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User1"))), QStringLiteral("0"));
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User0"))), QStringLiteral("1"));
    }

    // The last opening left: the count reaches 0 and the next start is refused.
    void lastOpeningUsesTheCountUp()
    {
        PlayerSession player(m_display, m_home, QStringLiteral("protected-last"));
        E2E_STEP(player, "start", player.start({m_file}));
        E2E_STEP(player, "log in",
                 logIn(player, QStringLiteral("Mario"), QStringLiteral("segreto")));
        E2E_STEP(player, "openings page", player.waitFor([&] {
            return player.windowText(QStringLiteral("ProtectionFrm")).contains(u'1');
        }));
        E2E_STEP(player, "openings confirmed",
                 player.clickButton(QStringLiteral("ProtectionFrm"), QStringLiteral("Ok")));
        E2E_STEP(player, "questionnaire open", player.waitFor([&] {
            return mainCaption(player) == QLatin1String("Quorilo Player - Verifica");
        }));
        QCOMPARE(openingsOf(archiveIniValue(m_file, QStringLiteral("User0"))), QStringLiteral("0"));
    }

private:
    TestDisplay m_display;
    TestHome m_home;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestProtectedQuestionnaire)
#include "tst_protectedquestionnaire.moc"
