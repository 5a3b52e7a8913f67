/*
 * Runs the built player as a separate process on a questionnaire prepared here and follows its
 * work through the files it writes. HOME and the XDG folders point into a temporary folder, so
 * settings, cache and recent-file list all land there. The traces are waited for in turn: the
 * recent entry in the settings, the unpacked working folder, the desktop's list. Only then is the
 * process sent SIGTERM, and its exit status and the emptied working folder are checked.
 */
#include "support/QuestionnaireFixtures.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>

// The player itself, started as a new user starts it: a fresh home and a questionnaire named on
// its command line. What the open leaves behind is read from outside while the player runs.
class TestPlayerProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void opensTheQuestionnaireOfItsCommandLine()
    {
        // The player is looked for beside the test's own executable, so both must be built into
        // the same folder.
        const QString player
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qoplayer"));
        QVERIFY2(QFile::exists(player), "the build writes bin/qoplayer");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QDir root(home.path());
        for (const char *folder : {".config", ".cache", ".local/share", "run", "Documenti"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        // XDG_RUNTIME_DIR has to be open to its owner alone (0700); Qt checks the mode of that
        // folder.
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
        const QString questionnaire = root.filePath(QStringLiteral("Documenti/Prova finale.qrl"));
        // With a start message the begin that follows the open waits for the start wizard, so
        // no test runs when the player is ended.
        QuestionnaireBuilder fixture = plainQuestionnaire(2, QStringLiteral("Prova"));
        fixture.questionnaire.QuestionnaireTexts.Messages[4] = QStringLiteral("Benvenuti");
        QVERIFY(writeQuestionnaireFile(
            questionnaire, fixture,
            QrlBuilder().addUser({}).addFile(QStringLiteral("Sigla.WAV"), "RIFF")));

        // Starting from the system environment keeps variables such as PATH; only those inserted
        // below differ.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           root.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           root.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           root.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(player, QStringList {questionnaire});
        QVERIFY(process.waitForStarted());

        const QString settingsFile = root.filePath(QStringLiteral(".config/quorilo/settings.ini"));
        const QString expectedFile1 = questionnaire + QLatin1Char(';')
            + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // A new QSettings is made at each poll, so that what the player has written meanwhile is
        // seen. The key is matched by its ending, whatever group precedes it, and an empty string
        // while it is missing keeps the wait going.
        auto file1 = [&settingsFile] {
            const QSettings settings(settingsFile, QSettings::IniFormat);
            for (const QString &key : settings.allKeys()) {
                if (key.endsWith(QStringLiteral("RecentFiles/File1")))
                    return settings.value(key).toString();
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(file1(), expectedFile1, 30000);

        const QDir working(root.filePath(QStringLiteral(".cache/quorilo/Temp")));
        QTRY_VERIFY_WITH_TIMEOUT(working.exists(QStringLiteral("qofile.qop")), 10000);
        // The file was added as "Sigla.WAV": the working folder holds it under a lower-case name.
        QVERIFY(working.exists(QStringLiteral("sigla.wav")));
        QVERIFY(working.exists(QStringLiteral("test0001.qst")));

        QFile recent(root.filePath(QStringLiteral(".local/share/recently-used.xbel")));
        QTRY_VERIFY_WITH_TIMEOUT(recent.exists(), 10000);
        QVERIFY(recent.open(QIODevice::ReadOnly));
        // The list holds encoded addresses, so the blank in "Prova finale.qrl" is searched for as
        // %20.
        QVERIFY(recent.readAll().contains(QUrl::fromLocalFile(questionnaire).toEncoded()));
        QCOMPARE(process.state(), QProcess::Running);

        // Ended as the session ends it: the window closes and the working folder is emptied.
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        // A process that dies of the signal itself reports CrashExit; NormalExit with code 0 shows
        // that the player handled SIGTERM and left its event loop by itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!working.exists(QStringLiteral("qofile.qop")));
    }
};

// The test needs only an event loop for its own part, since the windows belong to the child
// process.
QTEST_GUILESS_MAIN(TestPlayerProcess)
#include "tst_playerprocess.moc"
