// Two players at once, each on a display of its own and in a home of its own, writing the same
// four shared reports, each under an extension of the author's own and two of them in folders
// written on Windows that the players' settings map: both respondents are in every report.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include "Platform/ZipArchive.h"
#include "core/QuestionnaireArchive.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The settings file of a home, as a person writes it: C: and \\server\classe mapped to the
// shared folder.
bool mapDrives(const TestHome &home, const QString &shared)
{
    const QString folder = home.filePath(QStringLiteral(".config/quorilo"));
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/settings.ini"));
    const QByteArray key = "Corvaldix%20Software\\Quorilo\\Player\\Drives\\";
    return settings.open(QIODevice::WriteOnly)
        && settings.write("[Software]\n" + key + "C:=" + QFile::encodeName(shared) + "\n" + key
                          + "server\\classe=" + QFile::encodeName(shared) + "/classe\n")
        > 0;
}

} // namespace

class TestSharedReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void twoRespondentsOneReportOfEachKind()
    {
        TestDisplay firstDisplay;
        QVERIFY2(firstDisplay.start(), qPrintable(firstDisplay.error()));
        TestDisplay secondDisplay;
        QVERIFY2(secondDisplay.start(), qPrintable(secondDisplay.error()));
        TestHome firstHome;
        TestHome secondHome;
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        QVERIFY(QDir(shared.path()).mkpath(QStringLiteral("Risultati")));
        QVERIFY(QDir(shared.path()).mkpath(QStringLiteral("classe")));
        QVERIFY(mapDrives(firstHome, shared.path()));
        QVERIFY(mapDrives(secondHome, shared.path()));

        const QString file = shared.filePath(QStringLiteral("Verifica.qrl"));
        const QString delimited = shared.filePath(QStringLiteral("classe.csv"));
        QuestionnaireBuilder fixture
            = reportingQuestionnaire(4, QStringLiteral("Verifica"), delimited);
        ReportSettings &settings = fixture.questionnaire.ReportSettings;
        const auto fix = [&](ReportKind kind, const QString &path) {
            settings.ReportKindEnabled[std::size_t(kind)] = 1;
            settings.KindSettings[std::size_t(kind)].FixedPath = path;
            fixture.questionnaire.InterruptKeepsReport[std::size_t(kind)] = 1;
        };
        fix(ReportKind::Archive, QStringLiteral("C:\\Risultati\\classe.zip"));
        fix(ReportKind::Text, QStringLiteral("\\\\SERVER\\Classe\\esito.dat"));
        fix(ReportKind::Html, QStringLiteral("esito.html"));
        QVERIFY(writeQuestionnaireFile(file, fixture));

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

        // The delimited report: one header, both rows.
        const QList<QByteArray> lines = fileBytes(delimited).trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("\"Nome file\";\"Titolo\""));
        for (int row = 1; row <= 2; ++row)
            QVERIFY2(lines.at(row).startsWith('"' + file.toUtf8() + "\";\"Verifica\""),
                     lines.at(row).constData());
        QCOMPARE(lines.count(lines.at(0)), qsizetype(1));

        // The text report, on the mapped share: two whole blocks.
        const QByteArray text = fileBytes(shared.filePath(QStringLiteral("classe/esito.dat")));
        QCOMPARE(text.count(QByteArray(80, '*') + "\r\nRapporto di Quorilo Player 2000 (creato "),
                 2);
        QVERIFY(text.endsWith("\r\n\r\n\r\n"));

        // The HTML report beside the questionnaire: two rows, each with its page.
        const QByteArray html = fileBytes(shared.filePath(QStringLiteral("esito.html")));
        QVERIFY2(html.contains("<!--QopUsers=00002-->"), html.left(200).constData());
        QCOMPARE(html.count("\">Dettagli...</a>"), 2);
        QCOMPARE(QDir(shared.path()).entryList({QStringLiteral("esito*.htm*")}, QDir::Files).size(),
                 3);

        // The report archive on the mapped drive: two printed reports.
        ZipArchive archive;
        archive.setPassword(ArchivePassword());
        QCOMPARE(archive.open(shared.filePath(QStringLiteral("Risultati/classe.zip"))),
                 ZipResult::Ok);
        const QStringList entries = archive.entryNames();
        QCOMPARE(entries.size(), 2);
        for (const QString &entry : entries)
            QVERIFY2(entry.endsWith(QLatin1String(".vsp")), qPrintable(entry));
        QVERIFY(QDir(shared.path())
                    .entryList({QStringLiteral("*~tm*"), QStringLiteral("*.lock*")},
                               QDir::Files | QDir::Hidden)
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSharedReport)
#include "tst_sharedreport.moc"
