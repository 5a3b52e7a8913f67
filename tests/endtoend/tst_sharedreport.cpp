// Two players at once, each on a display of its own and in a home of its own, writing the same
// shared delimited report: both respondents' rows are there, under one header.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>

class TestSharedReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void twoRespondentsOneReport()
    {
        TestDisplay firstDisplay;
        QVERIFY2(firstDisplay.start(), qPrintable(firstDisplay.error()));
        TestDisplay secondDisplay;
        QVERIFY2(secondDisplay.start(), qPrintable(secondDisplay.error()));
        TestHome firstHome;
        TestHome secondHome;
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QString report = shared.filePath(QStringLiteral("classe-3B.txt"));
        const QString file = shared.filePath(QStringLiteral("Verifica.qrl"));
        QVERIFY(writeQuestionnaireFile(
            file, reportingQuestionnaire(4, QStringLiteral("Verifica"), report)));

        PlayerSession first(firstDisplay, firstHome, QStringLiteral("shared-first"));
        PlayerSession second(secondDisplay, secondHome, QStringLiteral("shared-second"));
        E2E_STEP(first, "first start", first.start({file}));
        E2E_STEP(second, "second start", second.start({file}));
        E2E_STEP(first, "first begins", passStartWizard(first) && waitForTest(first));
        E2E_STEP(second, "second begins", passStartWizard(second) && waitForTest(second));
        first.shot(QStringLiteral("1-first-test"));
        second.shot(QStringLiteral("1-second-test"));

        // Both respondents end at the same moment: both boxes up, then both answered.
        const QString main = QStringLiteral("QuoriloFrm");
        E2E_STEP(first, "first asks to end", first.click(main, QStringLiteral("=Termina")));
        E2E_STEP(second, "second asks to end", second.click(main, QStringLiteral("=Termina")));
        E2E_STEP(first, "first ends",
                 answerMessage(first, QStringLiteral("terminare"), QStringLiteral("Sì")));
        E2E_STEP(second, "second ends",
                 answerMessage(second, QStringLiteral("terminare"), QStringLiteral("Sì")));
        E2E_STEP(first, "first back", first.waitFor([&] {
            return !first.props(main, QStringLiteral("=Inizia")).isEmpty();
        }));
        E2E_STEP(second, "second back", second.waitFor([&] {
            return !second.props(main, QStringLiteral("=Inizia")).isEmpty();
        }));

        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("\"Nome file\";\"Titolo\""));
        for (int row = 1; row <= 2; ++row)
            QVERIFY2(lines.at(row).startsWith('"' + file.toUtf8() + "\";\"Verifica\""),
                     lines.at(row).constData());
        QCOMPARE(lines.count(lines.at(0)), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TestSharedReport)
#include "tst_sharedreport.moc"
