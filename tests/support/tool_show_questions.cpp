// Shows each question of the builder's sample in the real question window on a private X server
// (Xvfb, the xcb platform) and saves what the screen shows, one picture per question:
//   show_questions <folder>   writes <folder>/question-1.png ... question-6.png
// The settings and the working folder live in the private home the test helpers give every
// program.

#include "question/forms/QuestionFrm.h"

#include "Platform/Units.h"
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"

#include "question/forms/QuestionTestRun.h"
#include "support/DisplaySample.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// A sea with an island: the picture of the image question.
QImage islandPicture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(70, 130, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(210, 190, 120));
    p.setPen(QPen(QColor(120, 100, 60), 2));
    p.drawEllipse(QRect(110, 60, 120, 80));
    return image;
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

int fail(const QString &why)
{
    std::fprintf(stderr, "show_questions: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail(QStringLiteral("usage: show_questions <folder for the pictures>"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    XServer server;
    if (!server.start())
        return fail(server.error());
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");

    QApplication app(argc, argv);
    prepareTestEnvironment();
    setTwipsPerPixel(0); // the display's own resolution, as a respondent sees it
    ShowWelcomeWindow = false;
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create %1").arg(folder));
    if (!EnsureTempFolder())
        return fail(QStringLiteral("no working folder"));
    const QString picture = QDir(home.path()).filePath(QStringLiteral("isola.png"));
    const QString file = QDir(home.path()).filePath(QStringLiteral("esempio.qop"));
    if (!islandPicture().save(picture, "PNG") || !displaySample(picture).writeTo(file))
        return fail(QStringLiteral("cannot write the sample"));
    if (!LoadQuestionnaireData(file))
        return fail(QStringLiteral("the sample did not load"));

    RunningTest test(RunningTest::Loaded {});
    if (!QTest::qWaitForWindowExposed(&test.main))
        return fail(QStringLiteral("the main window was not shown"));
    for (int position = 1; position <= AppRunState().RunQuestionCount; ++position) {
        test.window->setTimerEnabled(1, false);
        AppRunState().CurrentPosition = position;
        test.window->ShowQuestion(position);
        settle();
        const QRect frame = test.main.frameGeometry();
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                .toImage();
        const QString name = QDir(folder).filePath(QStringLiteral("question-%1.png").arg(position));
        if (shot.isNull() || !shot.save(name))
            return fail(QStringLiteral("cannot save %1").arg(name));
        std::printf("%s\n", qPrintable(name));
    }
    return 0;
}
