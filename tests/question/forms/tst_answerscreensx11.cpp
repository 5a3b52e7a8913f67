// The answered questions of the six types and both pages of the cloze dialog on a real X11
// display (a private Xvfb server the test starts), saved as pictures when QUORILO_SCREENSHOTS
// names a folder.

#include "SixTypes.h"

#include "Platform/Units.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"

#include "support/PrivateDisplay.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QScreen>

using namespace sixtypes;

namespace {

// Reads the pixels from the screen itself: window id 0 stands for the whole screen and the
// rectangle is in global coordinates, so anything standing over the window is in the picture too.
QImage grabbed(QWidget *window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// How many pixels of the picture have exactly this colour.
int pixelsOf(const QImage &picture, QRgb colour)
{
    // The mask drops the alpha byte, so 0xFF102030 and 0x00102030 count as the same colour. A 200
    // by 100 picture of one single colour gives 20000, its full area.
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
        // A skip here, in initTestCase, skips every test of the class.
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder()); // where the reader writes the question text files
    }

    void answered_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("answer");
        // One digit for each choice, 1 when marked: the first and the third.
        QTest::newRow("choice") << int(Choice) << QStringLiteral("101");
        QTest::newRow("open") << int(Open) << QStringLiteral("Roma\r\nEUR");
        // One digit for each statement, 1 for true and 2 for false.
        QTest::newRow("truefalse") << int(TrueFalse) << QStringLiteral("12");
        // Two digits for each list: 04 for the first, 03 for the second.
        QTest::newRow("matching") << int(Matching) << QStringLiteral("0403");
        // The gaps' texts in order, separated by a tab.
        QTest::newRow("cloze") << int(Cloze) << QStringLiteral("Roma\tDante");
        QTest::newRow("image") << int(Image) << QStringLiteral("11");
    }
    void answered()
    {
        QFETCH(int, position);
        QFETCH(QString, answer);
        ScriptedMessages messages;
        // Queued before the question is answered, because the choice with free text asks for it
        // through an input box.
        messages->inputs << std::optional<QString>(QStringLiteral("Un gatto"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("qofile.qop"));
        QVERIFY(sixTypes(folder.path()).writeTo(path));
        Questionnaire loaded;
        QVERIFY(LoadQuestionnaireData(path, loaded));
        AnswerTestRun test(loaded);
        QVERIFY(QTest::qWaitForWindowExposed(&test.main, 20000));
        // The display runs without a window manager, so the test asks for the activation itself,
        // once the window is exposed.
        test.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&test.main, 20000));
        test.show(position);
        settleEvents();
        answerQuestion(test, position, *messages);
        // A failed check inside a helper returns only from that helper; without this test the
        // function would go on with a half-answered question.
        if (QTest::currentTestFailed())
            return;
        settleEvents();
        const QImage screen = grabbed(test.window);
        QVERIFY(!screen.isNull());
        keepScreenshot(
            screen, QStringLiteral("answered-%1.png").arg(QLatin1String(QTest::currentDataTag())));
        test.collect(position);
        QCOMPARE(test.state(position).Answer, answer);
    }

    void clozePages_data()
    {
        QTest::addColumn<int>("gap");
        // Gaps count from 1: the first is answered from a list, the second by typing.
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
        settleEvents();
        // Declared outside the callback because the dialog can be grabbed only while it is up; it
        // stays null if the callback never runs.
        QImage shot;
        const bool opened = answerGap(test.window->TXTextControl1, gap, [&shot, gap](ClozeFrm &d) {
            if (gap == 1)
                d.gridClicked(2, 1);
            else
                QTest::keyClicks(d.Text1, QStringLiteral("Dante"));
            settleEvents();
            shot = grabbed(&d);
            d.Command2->click();
        });
        QVERIFY(opened);
        QVERIFY(!shot.isNull());
        keepScreenshot(shot,
                       QStringLiteral("cloze-%1.png").arg(QLatin1String(QTest::currentDataTag())));
        // The dialog stands on the screen with its own face, not a blank.
        QVERIFY(pixelsOf(shot, shot.pixel(shot.width() / 2, 2)) < shot.width() * shot.height());
    }
};

int main(int argc, char **argv)
{
    // Constructed before the application, which connects to its display in its constructor, and so
    // destroyed after it; QTEST_MAIN would leave no place for this.
    PrivateDisplay display(PrivateDisplay::NoWindowManager);
    QApplication app(argc, argv);
    TestAnswerScreensX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_answerscreensx11.moc"
