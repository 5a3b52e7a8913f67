// The player killed (SIGKILL) in the middle of a test, as a crash or a power cut ends it: the
// next start empties the working folder the dead run left, opens the questionnaire again, and
// the shared report written by an earlier respondent is intact.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestKilledPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void nextStartRecovers()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString report = home.filePath(QStringLiteral("Documenti/risultati.txt"));
        const QString file = home.filePath(QStringLiteral("Documenti/Prova.qrl"));
        QVERIFY(writeQuestionnaireFile(file,
                                       reportingQuestionnaire(3, QStringLiteral("Prova"), report)));

        QByteArray written;
        {
            PlayerSession first(display, home, QStringLiteral("killed-first"));
            E2E_STEP(first, "first start", first.start({file}));
            E2E_STEP(first, "first wizard", passStartWizard(first));
            E2E_STEP(first, "first test", waitForTest(first));
            first.shot(QStringLiteral("1-first-test"));
            E2E_STEP(first, "first end", finishTest(first));
            written = fileBytes(report);
            // The header and the first respondent's row.
            const QList<QByteArray> lines = written.trimmed().split('\n');
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines.at(0).startsWith("\"Nome file\";\"Titolo\""));
            QVERIFY(lines.at(1).startsWith('"' + file.toUtf8() + "\";\"Prova\""));
            E2E_STEP(first, "first exit",
                     first.click(QStringLiteral("QuoriloFrm"), QStringLiteral("=Esci")));
            E2E_STEP(first, "first ended", first.waitForExit());
        }

        {
            PlayerSession killed(display, home, QStringLiteral("killed-second"));
            E2E_STEP(killed, "second start", killed.start({file}));
            E2E_STEP(killed, "second wizard", passStartWizard(killed));
            E2E_STEP(killed, "second test", waitForTest(killed));
            E2E_STEP(killed, "next question",
                     killed.click(QStringLiteral("QuoriloFrm"), QStringLiteral("=Successiva")));
            killed.shot(QStringLiteral("2-before-the-kill"));
            // What the running test keeps in the working folder: the extracted questionnaire.
            QVERIFY(!entriesOf(home.workingFolder()).isEmpty());
            killed.kill();
        }
        const QStringList leftOver = entriesOf(home.workingFolder());
        QVERIFY2(!leftOver.isEmpty(), "the killed run leaves its working files behind");
        QCOMPARE(fileBytes(report), written);
        // One more file of the dead run's, as an answer it was saving would be.
        const QString stray = QDir(home.workingFolder()).filePath(QStringLiteral("3.ans"));
        QVERIFY(QFile(stray).open(QIODevice::WriteOnly));

        PlayerSession next(display, home, QStringLiteral("killed-next"));
        E2E_STEP(next, "next start", next.start({file}));
        E2E_STEP(next, "opened again", next.waitFor([&] {
            return mainCaption(next) == QLatin1String("Quorilo Player - Prova");
        }));
        next.shot(QStringLiteral("3-opened-again"));
        // Nothing the dead run left is there any more; what the folder holds is this open's.
        QVERIFY(!QFile::exists(stray));
        QCOMPARE(fileBytes(report), written);
    }
};

QTEST_GUILESS_MAIN(TestKilledPlayer)
#include "tst_killedplayer.moc"
