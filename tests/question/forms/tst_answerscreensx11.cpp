// The answered questions of the six types and both pages of the cloze dialog on a real X11
// display (a private Xvfb server the test starts), saved as pictures when QUORILO_SCREENSHOTS
// names a folder.

#include "SixTypes.h"

#include "Platform/Units.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QScreen>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sixtypes;

namespace {

pid_t g_server = -1;
QString g_noDisplay; // why no server could be started

// Starts Xvfb on a display number it chooses itself; answers that number, or -1.
int startServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    g_server = ::fork();
    if (g_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (g_server < 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string number;
    pollfd wait {fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

void stopServer()
{
    if (g_server > 0) {
        ::kill(g_server, SIGTERM);
        ::waitpid(g_server, nullptr, 0);
    }
}

void keep(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORILO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        picture.save(QDir(folder).filePath(name));
}

QImage grabbed(QWidget *window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// How many pixels of the picture have exactly this colour.
int pixelsOf(const QImage &picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

class TestAnswerScreensX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_noDisplay.isEmpty())
            QSKIP(qPrintable(g_noDisplay));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder()); // where the reader writes the question text files
    }

    void answered_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("answer");
        QTest::newRow("choice") << int(Choice) << QStringLiteral("101");
        QTest::newRow("open") << int(Open) << QStringLiteral("Roma\r\nEUR");
        QTest::newRow("truefalse") << int(TrueFalse) << QStringLiteral("12");
        QTest::newRow("matching") << int(Matching) << QStringLiteral("0403");
        QTest::newRow("cloze") << int(Cloze) << QStringLiteral("Roma\tDante");
        QTest::newRow("image") << int(Image) << QStringLiteral("11");
    }
    void answered()
    {
        QFETCH(int, position);
        QFETCH(QString, answer);
        ScriptedMessages messages;
        messages->inputs << std::optional<QString>(QStringLiteral("Un gatto"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(sixTypes(folder.path()).writeTo(path));
        Questionnaire loaded;
        QVERIFY(LoadQuestionnaireData(path, loaded));
        AnswerTestRun test(loaded);
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        test.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&test.main, 20000));
        test.show(position);
        settle();
        answerQuestion(test, position, *messages);
        if (QTest::currentTestFailed())
            return;
        settle();
        const QImage screen = grabbed(test.window);
        QVERIFY(!screen.isNull());
        keep(screen, QStringLiteral("answered-%1.png").arg(QLatin1String(QTest::currentDataTag())));
        test.collect(position);
        QCOMPARE(test.state(position).Answer, answer);
    }

    void clozePages_data()
    {
        QTest::addColumn<int>("gap");
        QTest::newRow("choice") << 1;
        QTest::newRow("text") << 2;
    }
    void clozePages()
    {
        QFETCH(int, gap);
        ScriptedMessages messages;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(sixTypes(folder.path()).writeTo(path));
        Questionnaire loaded;
        QVERIFY(LoadQuestionnaireData(path, loaded));
        AnswerTestRun test(loaded);
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        test.show(Cloze);
        settle();
        QImage shot;
        const bool opened = answerGap(test.window->TXTextControl1, gap, [&shot, gap](ClozeFrm &d) {
            if (gap == 1)
                d.gridClicked(2, 1);
            else
                QTest::keyClicks(d.Text1, QStringLiteral("Dante"));
            settle();
            shot = grabbed(&d);
            d.Command2->click();
        });
        QVERIFY(opened);
        QVERIFY(!shot.isNull());
        keep(shot, QStringLiteral("cloze-%1.png").arg(QLatin1String(QTest::currentDataTag())));
        // The dialog stands on the screen with its own face, not a blank.
        QVERIFY(pixelsOf(shot, shot.pixel(shot.width() / 2, 2)) < shot.width() * shot.height());
    }
};

int main(int argc, char **argv)
{
    const int display = startServer();
    if (display < 0) {
        g_noDisplay = QStringLiteral("Xvfb could not be started");
    } else {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestAnswerScreensX11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    stopServer();
    return result;
}

#include "tst_answerscreensx11.moc"
