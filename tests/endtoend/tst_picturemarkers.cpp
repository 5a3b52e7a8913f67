// The markers of a picture question under the real X server's mouse: the clicks are made with the
// server's test extension (xdotool), so the press, release, double-click and release reach the
// player as a person's mouse gives them, through the window system and Qt's own routing.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");

QString digits4(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

QByteArray picturePng()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(170, 215, 150));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// One picture question on a 320 x 200 picture with one area over all of it and two markers.
QuestionnaireBuilder pictureQuestionnaire()
{
    QuestionnaireBuilder b = plainQuestionnaire(1, QStringLiteral("Segnaposti"));
    QuestionRecord &q = b.questionnaire.Questions[1];
    q.QuestionType = QuestionType::ImageAreas;
    q.AnswerCount = 1;
    q.AnswerKey = QStringLiteral("1");
    q.MaxAnswers = 2;
    q.MarkerIcon = QStringLiteral("5");
    const QString picture = QStringLiteral("campo.png");
    q.TypeData = digits4(int(picture.size())) + picture + digits4(320) + digits4(200) + digits4(0)
        + digits4(5) + QStringLiteral("Campo") + digits4(4) + digits4(0) + digits4(0) + digits4(320)
        + digits4(0) + digits4(320) + digits4(200) + digits4(0) + digits4(200);
    b.textBlocks[0] = QuestionnaireBuilder::questionBlock(
        QStringLiteral("Metti un segnaposto sul campo."), {QString()});
    return b;
}

} // namespace

class TestPictureMarkers : public QObject
{
    Q_OBJECT

    // The server's pointer moved to a point of the screen, then the left button clicked count
    // times. (Not "--sync": it waits for a motion that never comes when the pointer is there.)
    static bool mouseAt(const TestDisplay &display, QPoint screen, int count)
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(display.server().environment());
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(screen.x()),
                       QString::number(screen.y()), QStringLiteral("click"),
                       QStringLiteral("--repeat"), QString::number(count),
                       QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
    }

    // The screen point of a pixel of the question's picture.
    static QPoint onPicture(PlayerSession &player, QPoint pixel)
    {
        const QJsonObject picture = player.props(Main, QStringLiteral("Picture5"));
        return QPoint(picture.value(QStringLiteral("x")).toInt() + pixel.x(),
                      picture.value(QStringLiteral("y")).toInt() + pixel.y());
    }

    // The centre of a shown marker in pixels of the picture; (-1, -1) while it is hidden.
    static QPoint markerCentre(PlayerSession &player, int marker)
    {
        const QJsonObject picture = player.props(Main, QStringLiteral("Picture5"));
        const QJsonObject shown = player.props(Main, QStringLiteral("Image3(%1)").arg(marker));
        if (shown.isEmpty())
            return QPoint(-1, -1);
        return QPoint(
            shown.value(QStringLiteral("x")).toInt() - picture.value(QStringLiteral("x")).toInt()
                + shown.value(QStringLiteral("w")).toInt() / 2,
            shown.value(QStringLiteral("y")).toInt() - picture.value(QStringLiteral("y")).toInt()
                + shown.value(QStringLiteral("h")).toInt() / 2);
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void doubleClickRemovesAndTheNextClickPlaces()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = home.filePath(QStringLiteral("Documenti/segnaposti.qrl"));
        QVERIFY(writeQuestionnaireFile(
            file, pictureQuestionnaire(),
            QrlBuilder().addUser({}).addFile(QStringLiteral("campo.png"), picturePng())));

        PlayerSession player(display, home, QStringLiteral("picture-markers"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "begin", passStartWizard(player) && waitForTest(player));
        E2E_STEP(player, "picture shown", player.waitFor([&] {
            return !player.props(Main, QStringLiteral("Picture5")).isEmpty();
        }));

        E2E_STEP(player, "first marker placed",
                 mouseAt(display, onPicture(player, {60, 40}), 1)
                     && player.waitFor([&] { return markerCentre(player, 0) == QPoint(60, 40); }));
        player.shot(QStringLiteral("1-placed"));

        // The double-click on the marker removes it, and places none where it ended. It is made
        // a few pixels from the click that placed the marker, still on the marker, so that the
        // window system cannot pair its first click with that one, however soon it follows.
        E2E_STEP(player, "marker double-clicked",
                 mouseAt(display, onPicture(player, {66, 46}), 2)
                     && player.waitFor([&] { return markerCentre(player, 0) == QPoint(-1, -1); }));
        player.shot(QStringLiteral("2-removed"));

        // The very next click places the first marker again, there; had the double-click placed
        // one, this click would have placed the second.
        E2E_STEP(
            player, "the next click places",
            mouseAt(display, onPicture(player, {200, 120}), 1)
                && player.waitFor([&] { return markerCentre(player, 0) == QPoint(200, 120); }, 5000)
                && markerCentre(player, 1) == QPoint(-1, -1));
        player.shot(QStringLiteral("3-placed-again"));
        E2E_STEP(player, "finished", finishTest(player));
    }
};

QTEST_GUILESS_MAIN(TestPictureMarkers)
#include "tst_picturemarkers.moc"
