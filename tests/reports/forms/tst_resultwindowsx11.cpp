// The result windows on a real X11 display: a private Xvfb server with a window manager
// (openbox), both started by the test, so the windows get real frames. Each shows its frames
// (the wait's sunken bar, the answer tables and their borders) on every side, with every control
// inside its parent, at 96 dpi and again, in a process of its own, at 120 dpi; with
// QUORILO_SCREENSHOTS naming a folder, a picture of each is kept there (those at 120 dpi in its
// folder "120dpi").

#include "Platform/Units.h"
#include "core/Questionnaire.h"
#include "engine/RunState.h"
#include "reports/ReportModel.h"
#include "reports/forms/EvalWaitFrm.h"
#include "reports/forms/FinalCheckFrm.h"
#include "reports/forms/ReportFrm.h"
#include "support/FrameEdges.h"
#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using WindowMaker
    = std::function<QWidget *(const Questionnaire &, const RunState &, const ReportModel &)>;

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class TestResultWindowsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
    }

    void framesShowOnEverySide_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QString>("picture");
        QTest::newRow("evaluation wait")
            << WindowMaker([](const Questionnaire &, const RunState &, const ReportModel &) {
                   return new EvalWaitFrm;
               })
            << QStringLiteral("evaluation-wait.png");
        QTest::newRow("final check")
            << WindowMaker([](const Questionnaire &q, const RunState &run, const ReportModel &) {
                   return new FinalCheckFrm(q, run);
               })
            << QStringLiteral("final-check.png");
        QTest::newRow("report") << WindowMaker(
            [](const Questionnaire &q, const RunState &, const ReportModel &m) {
                return new ReportFrm(q, m);
            }) << QStringLiteral("report.png");
    }
    void framesShowOnEverySide()
    {
        QFETCH(WindowMaker, make);
        QFETCH(QString, picture);
        ScriptedMessages messages;
        const Questionnaire questionnaire;
        const RunState run;
        const ReportModel model;
        std::unique_ptr<QWidget> window(make(questionnaire, run, model));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), 20000));
        QVERIFY(framedByManager(window.get()));
        settleEvents();
        keepScreenshot(grabScreenArea(frameOnScreen(window.get())), picture);
        const QStringList faults
            = ControlsOutsideTheirParents(window.get()) + MissingFrameEdges(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // The same windows at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed
            = runScaled(QStringLiteral("1.25"), {QStringLiteral("framesShowOnEverySide")},
                        QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    TestResultWindowsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultwindowsx11.moc"
