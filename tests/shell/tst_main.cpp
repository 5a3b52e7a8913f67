#include "shell/Main.h"
#include "shell/QuoriloFrm.h"

#include "core/AppFolders.h"
#include "core/StartUp.h"

#include "support/ScriptedMessageService.h"
#include "support/XServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// The real program, as a user starts it, on the test's X server.
class Player
{
public:
    Player(const XServer &x, const QStringList &arguments = {})
        : m_x(x)
    {
        m_process.setProcessEnvironment(x.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qoplayer"),
                        arguments);
        m_process.waitForStarted(10000);
    }
    ~Player()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    // The main window is maximised; a box is small.
    bool showsMainWindow() const
    {
        for (const QRect &window : m_x.visibleWindows(pid())) {
            if (window.width() >= 800)
                return true;
        }
        return false;
    }
    bool waitForWindows(int count) const { return m_x.waitForWindows(pid(), count); }
    void signal(int number) { ::kill(pid_t(pid()), number); }
    // True when the program ended by itself with status 0.
    bool endsNormally()
    {
        return m_process.waitForFinished(20000) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

private:
    const XServer &m_x;
    QProcess m_process;
};

bool placeInWorkingFolder(const QString &name)
{
    QFile file(JoinPath(TempFolder(), name));
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    // A second copy of the player refuses to start and touches nothing of the first.
    void aSecondCopyEndsAtOnce()
    {
        SingleInstanceLock first;
        QVERIFY(first.acquire());
        QVERIFY(EnsureTempFolder());
        const QString kept = JoinPath(TempFolder(), QStringLiteral("test0001.qst"));
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        ScriptedMessages boxes;
        QCOMPARE(Main(*qApp), 0);
        QCOMPARE(boxes->texts(),
                 QStringList {QStringLiteral("Impossibile avviare un'ulteriore istanza di Quorilo "
                                             "Player.")});
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        QCOMPARE(boxes->shown.at(0).request.title, QStringLiteral("Quorilo Player"));
        QVERIFY(!QuoriloFrm::instance());
        QVERIFY(QFile::exists(kept)); // the first copy's working files stay
    }

    // The refusal of a second copy comes before anything else of the start, and still shows the
    // information icon of every information box the running program shows (here the refusal
    // of a command line, which comes once the start is done).
    void theSecondCopysBoxHasTheInformationIcon()
    {
        XServer x;
        if (!x.start())
            QSKIP(qPrintable(x.error()));
        // The icon stands at the top left of a box, left of its text; a box is grabbed once it
        // has been painted, when its top left holds more than one colour.
        auto iconOf = [&](const Player &player) {
            for (const QRect &window : x.visibleWindows(player.pid())) {
                if (window.width() >= 200 && window.width() < 800 && window.height() >= 56)
                    return x.grabScreen()
                        .copy(QRect(window.topLeft(), QSize(56, 56)))
                        .convertToFormat(QImage::Format_RGB32);
            }
            return QImage();
        };
        auto painted = [](const QImage &icon) {
            return !icon.isNull() && icon.pixel(0, 0) != icon.pixel(28, 28);
        };

        Player first(x, {QDir::temp().filePath(QStringLiteral("scheda.txt"))});
        QVERIFY(first.waitForWindows(2));
        QTRY_VERIFY_WITH_TIMEOUT(painted(iconOf(first)), 10000);
        const QImage refusedCommandLine = iconOf(first);
        // The second copy's box comes where the first one's is, over it.
        Player second(x);
        QVERIFY(second.waitForWindows(1));
        QTRY_VERIFY_WITH_TIMEOUT(painted(iconOf(second)), 10000);
        QCOMPARE(iconOf(second), refusedCommandLine);

        second.signal(SIGTERM);
        QVERIFY(second.endsNormally());
        first.signal(SIGTERM);
        QVERIFY(first.endsNormally());
    }

    // A termination request ends the program the normal way whatever box is open: the program
    // exits, empties its working folder and gives back the single-instance lock, so the next
    // start works.
    void terminationDuringAStartUpBox_data()
    {
        QTest::addColumn<bool>("secondCopy"); // else the only copy refuses its command line
        QTest::addColumn<int>("signal");
        QTest::newRow("the second copy's box, SIGTERM") << true << SIGTERM;
        QTest::newRow("a box of the only copy, SIGTERM") << false << SIGTERM;
        QTest::newRow("a box of the only copy, SIGINT") << false << SIGINT;
    }
    void terminationDuringAStartUpBox()
    {
        QFETCH(bool, secondCopy);
        QFETCH(int, signal);
        XServer x;
        if (!x.start())
            QSKIP(qPrintable(x.error()));

        if (secondCopy) {
            Player first(x);
            QVERIFY(first.waitForWindows(1));
            QVERIFY(first.showsMainWindow());
            Player second(x);
            QVERIFY(second.waitForWindows(1)); // "Impossibile avviare un'ulteriore istanza..."
            QVERIFY(!second.showsMainWindow());
            second.signal(signal);
            QVERIFY(second.endsNormally());
            QVERIFY(placeInWorkingFolder(QStringLiteral("test0001.qst")));
            first.signal(SIGTERM);
            QVERIFY(first.endsNormally());
        } else {
            Player only(x, {QDir::temp().filePath(QStringLiteral("scheda.txt"))});
            QVERIFY(only.waitForWindows(2)); // the main window and "Impossibile aprire il file"
            QVERIFY(placeInWorkingFolder(QStringLiteral("test0001.qst")));
            only.signal(signal);
            QVERIFY(only.endsNormally());
        }
        QVERIFY(QDir(TempFolder()).isEmpty(QDir::Files | QDir::Hidden | QDir::System));

        Player next(x);
        QVERIFY(next.waitForWindows(1));
        QTRY_VERIFY_WITH_TIMEOUT(next.showsMainWindow(), 10000);
        // The main window and the open dialog that greets a start without a file.
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(next.pid()).size(), 2, 10000);
        next.signal(SIGTERM);
        QVERIFY(next.endsNormally());
    }

    // A session without a runtime folder (a console or su login, a container) is no fault the
    // user must hear of at every start: the player and the suite introduction program start
    // with nothing on the terminal, and the player keeps its lock in a private folder of its own.
    void aStartWithoutRuntimeFolderSaysNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("player");
        QTest::newRow("the player") << QStringLiteral("qoplayer") << true;
        QTest::newRow("the suite introduction") << QStringLiteral("qooverview") << false;
    }
    void aStartWithoutRuntimeFolderSaysNothing()
    {
        QFETCH(QString, program);
        QFETCH(bool, player);
        XServer x;
        if (!x.start())
            QSKIP(qPrintable(x.error()));
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QProcessEnvironment environment = x.environment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, {});
        QVERIFY(process.waitForStarted(10000));
        // The player greets a start without a file with the open dialog over its main window.
        QVERIFY(x.waitForWindows(process.processId(), player ? 2 : 1));
        const QStringList made
            = QDir(temporary.path()).entryList({QStringLiteral("runtime-*")}, QDir::Dirs);
        QCOMPARE(made.size(), 1);
        const QFileInfo runtime(temporary.filePath(made.first()));
        QCOMPARE(runtime.permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        if (player)
            QVERIFY(QFileInfo::exists(runtime.filePath() + QStringLiteral("/qoplayer.lock")));
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString());
    }

    // The desktop appends an application display name to every window title ("Informazioni
    // su... - Quorilo Player"): the player sets none, so its captions read as they are written.
    void captionsGetNoSuffix()
    {
        ScriptedMessages boxes;
        QString displayName;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // With no command line the player greets the user with the open dialog.
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                dialog->close();
                return;
            }
            QuoriloFrm *window = QuoriloFrm::instance();
            if (!window || !window->isVisible())
                return;
            poll.stop();
            displayName = QGuiApplication::applicationDisplayName();
            window->close();
        });
        poll.start(10);
        QCOMPARE(Main(*qApp), 0);
        QVERIFY(!poll.isActive());
        QCOMPARE(displayName, QCoreApplication::applicationName());
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
