// The question window and the information window in a real main window, driven by the real
// engine; only the object windows, the report writers and the result windows are stand-ins.

#include "question/forms/DrawingBox.h"
#include "question/forms/InformationWindowFrm.h"
#include "question/forms/QuestionFrm.h"
#include "question/forms/TwipsGeometry.h"
#include "shell/QuoriloFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/SoundPlayer.h"
#include "Platform/Units.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/PictureScroller.h"
#include "Platform/forms/RichTextControl.h"
#include "core/CommandIds.h"
#include "core/DrawingHelpers.h"
#include "core/Environment.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/forms/WindowRegistry.h"
#include "engine/AnswerChecking.h"
#include "engine/EndOfTest.h"
#include "engine/Navigation.h"
#include "engine/ProgressInfo.h"
#include "engine/QuestionMessages.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/TestClocks.h"
#include "engine/services/ObjectWindows.h"
#include "question/ImageLoader.h"
#include "question/InformationWindowPlacement.h"
#include "question/QuestionFrameLayout.h"
#include "question/forms/IconsFrm.h"

#include "AnswerTestRun.h"
#include "QuestionTestRun.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The pixels where two pictures of one size differ, as one rectangle.
QRect changedPixels(const QImage &drawn, const QImage &plain)
{
    // Both pictures are brought to one 32-bit format with alpha before they are compared, so
    // pixel() returns like values whatever the source format was. A pixel that differs only in its
    // transparency also counts as changed.
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = plain.convertToFormat(QImage::Format_ARGB32);
    // Starts as a null rectangle, which a union leaves out, so two equal pictures give an empty
    // result that callers can test with isEmpty(). Changes at (3, 5) and (7, 6) alone give
    // QRect(3, 5, 5, 2): the box around them, unchanged pixels included.
    QRect changed;
    // The loops stop at the smaller height and width, so a part that only one picture has is
    // ignored rather than reported as changed.
    for (int y = 0; y < a.height() && y < b.height(); ++y) {
        for (int x = 0; x < a.width() && x < b.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// Text in font and colour drawn alone on a transparent picture, the top-left corner of its line
// (the baseline an ascent below it) at (margin, margin).
QImage textAlone(const QFont &font, const QString &text, const QColor &colour, int margin)
{
    const QFontMetrics metrics(font);
    // The margin is added on both sides because ink may reach past a text's advance or line
    // height. With the margin as room, such ink is still in the picture and can be measured.
    QImage alone(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without the fill, leftovers would count as ink when the
    // result is compared with an empty picture.
    alone.fill(Qt::transparent);
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(colour);
    // drawText with a point takes the left end of the baseline, not the top of the line, hence the
    // ascent added to the margin.
    painter.drawText(QPointF(margin, margin + metrics.ascent()), text);
    painter.end();
    return alone;
}

// Reads the captions with their ampersands, in the order of the menu bar. actions() also returns
// hidden entries, so a title in the result is present but not necessarily visible.
QStringList topMenus(QuoriloFrm &main)
{
    QStringList titles;
    for (QAction *a : main.menuBar()->actions())
        titles << a->text();
    return titles;
}

// An image question's data: the picture's path behind its four-digit length, then one area
// without points.
QString imageTypeData(const QString &picture)
{
    // The length is padded with zeros to four digits: "mappa.png", nine characters, gives
    // "0009mappa.png", and an empty path gives "0000", which is how a question without a picture
    // is written. The area's name uses the same form, "0005Tutto".
    return QStringLiteral("%1").arg(picture.size(), 4, 10, QLatin1Char('0')) + picture
        + QStringLiteral("000000000000") + QStringLiteral("0000") + QStringLiteral("0005Tutto")
        + QStringLiteral("0000");
}

// QVERIFY in a helper returns from the helper alone. A picture that cannot be saved marks the test
// as failed, but the calling test still runs on to its own checks.
void writePicture(const QString &path, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, "PNG"));
}

// Notes, as a sound starts, whether the question window's object strip stands and which object
// windows have opened by then.
class StripAtSound final : public SoundPlayer
{
public:
    // Only a reference is kept, so the object windows' record must outlive the player. The test
    // using it builds its RunningTest first and puts the previous player back before that run
    // ends.
    explicit StripAtSound(const WindowObjects &windows)
        : m_windows(windows)
    { }
    // Takes the snapshot inside the call, which is what makes the order of the display's steps
    // visible: whatever is done after the sound starts is missing from the entry. No question
    // window at all reads as "hidden". A typical entry is "voce.wav strip shown, objects
    // 0:1:0:-1".
    void play(const QString &file) override
    {
        const QuestionFrm *window = QuestionFrm::instance();
        heard << QStringLiteral("%1 strip %2, objects %3")
                     .arg(file)
                     .arg(window && window->stripVisible(1) ? QStringLiteral("shown")
                                                            : QStringLiteral("hidden"))
                     .arg(m_windows.shown.join(u' '));
    }
    void stop() override { }
    // play() only writes a line and returns, so there is never a sound under way to report.
    bool isPlaying() const override { return false; }

    // One entry per play() call, in order. The list goes with the player, so it has to be copied
    // out before another player is installed.
    QStringList heard;

private:
    const WindowObjects &m_windows;
};

} // namespace

// The slots share process-wide state: the run state, the questionnaire, the engine services, the
// window registry and the message service. A test therefore builds its own run and puts back any
// service or pointer it replaces. Qt Test calls a slot once per row of its _data function, with
// init() before each call.
class TestQuestionFrm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The welcome window is switched off here because the tests
    // build real main windows and count the windows and boxes that appear.
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
    }
    // These globals outlast a test: a confirmed close leaves Quitting set, and the information
    // window writes its last place into the two positions. Left alone, they would let later
    // windows close for good or open away from the first-use place that
    // informationWindowKeepsItsPlace expects.
    void init()
    {
        InfoWindowLeft = 0;
        InfoWindowTop = 0;
        Quitting = false;
    }

    // With interruptions off, a close request is answered by a box with a single button and then
    // ignored, so close() returns false. The checks after it show that the refusal has no side
    // effect: same window, questionnaire clock still running, Quitting untouched.
    void refusedWithoutInterruptions()
    {
        ScriptedMessages messages;
        RunningTest test({.interrupt = false});
        QVERIFY(test.window->timerEnabled(0));
        QVERIFY(!test.main.close());
        QCOMPARE(messages->texts(), QStringList {CloseRefusedText()});
        QCOMPARE(messages->shown.at(0).request.title, QStringLiteral("Quorilo Player"));
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        QCOMPARE(messages->shown.at(0).request.buttons, MessageButtons::Ok);
        QCOMPARE(QuestionFrm::instance(), test.window.data());
        QVERIFY(test.window->timerEnabled(0));
        QVERIFY(!Quitting);
        // The menu tells the same rule in two ways: the exit item stays in its place but is
        // disabled, while the finish item is not shown at all.
        QVERIFY(!test.window->menuItem(QStringLiteral("mnuF_Exit"))->isEnabled());
        QVERIFY(!test.window->menuItem(QStringLiteral("mnuQ_Finish"))->isVisible());
    }

    // In the report string K is a kept report, L a lost one and a dash none; the first letter is
    // the archive and the second the text report. "KL--" thus expects the loss sentence for the
    // text and one written archive. The sentence is due as soon as one L is present, whatever else
    // was kept.
    void closeConfirmation_data()
    {
        QTest::addColumn<QString>("reports");
        QTest::addColumn<bool>("lossSentence");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("kept archive, lost text")
            << QStringLiteral("KL--") << true
            << QStringList {QStringLiteral("archive /test/storia.rpt")};
        QTest::newRow("lost archive, kept text")
            << QStringLiteral("LK--") << true
            << QStringList {QStringLiteral("text /test/storia.txt 1 1")};
        QTest::newRow("only lost reports") << QStringLiteral("-L-L") << true << QStringList();
        QTest::newRow("no report") << QStringLiteral("----") << false << QStringList();
    }
    void closeConfirmation()
    {
        QFETCH(QString, reports);
        QFETCH(bool, lossSentence);
        QFETCH(QStringList, written);
        ScriptedMessages messages;
        // The answer has to be queued before close(), because the box is asked and answered inside
        // that call.
        messages->answers << MessageAnswer::Yes;
        RunningTest test({.reports = reports});
        QStringList unloaded;
        // The context object of the connection. It is destroyed before the list the lambda writes
        // to and before the run, so windows unloaded while the run is torn down no longer reach a
        // list that is gone.
        QObject listening;
        connect(&AppWindows(), &WindowRegistry::windowUnloaded, &listening,
                [&unloaded](QObject *w) { unloaded << w->objectName(); });

        QVERIFY(test.main.close());
        const MessageRequest &box = messages->shown.at(0).request;
        QCOMPARE(box.icon, MessageIcon::Question);
        QCOMPARE(box.buttons, MessageButtons::YesNo);
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.text.contains(ReportLossSentence()), lossSentence);
        // The lost kinds are not written; a surviving one ends the test normally, once.
        QStringList reportsWritten;
        // The log is filtered to the two report kinds, so other entries do not disturb the
        // comparison. Since the whole list is compared, a report written twice would fail as well.
        for (const QString &entry : std::as_const(test.log)) {
            if (entry.startsWith(u"archive") || entry.startsWith(u"text"))
                reportsWritten << entry;
        }
        QCOMPARE(reportsWritten, written);
        // The run is ended through the run control only if a report survives to be written. For
        // "-L-L" and "----" the window closes and the program quits without that step.
        QCOMPARE(runControl().ended(), !written.isEmpty());
        QVERIFY(Quitting);
        QCOMPARE(unloaded.count(QStringLiteral("QuestionFrm")), 1);
        // instance() is already null although the object still exists: the window gives up its
        // place at unload, while its deletion waits. Code that asks for the current window must
        // not get one that is about to be deleted.
        QCOMPARE(QuestionFrm::instance(), nullptr);
        QVERIFY(test.window); // still there until control is back in the event loop
        flushDeletions();
        QVERIFY(!test.window);
        // Checked after the deletion, so the title and the options item found here belong to what
        // remains in the main window's menu bar.
        QVERIFY(topMenus(test.main).contains(QStringLiteral("&Questionario")));
        QVERIFY(test.main.menuItem(QStringLiteral("mnuQ_Options")));
    }

    // An expiry that falls while the confirmation box is open must not change the question beneath
    // it. The move to question 2 is held back and carried out once No has closed the box.
    void noLeavesTheTestRunningAndCarriesOutAnExpiryAfterTheBox()
    {
        auto service = std::make_unique<HookedMessages>();
        HookedMessages *messages = service.get();
        // The service takes ownership of the new object and hands back the old one, so the raw
        // pointer is good only until the old service is restored. The inner block ends the run
        // before that happens.
        auto previous = setMessageService(std::move(service));
        messages->answers << MessageAnswer::No;
        {
            RunningTest test({.reports = QStringLiteral("-K--"), .questionLimit = 2});
            int positionUnderTheBox = 0;
            // This hook runs while the box is being shown, standing in for the timer events that
            // would arrive in the box's own event loop.
            messages->inside = [&] {
                // The question's clock runs out while the box waits.
                RunState &run = AppRunState();
                // Two ticks use up the limit of 2 set for this run. The position is read straight
                // after the second one and must still be 1, then 2 when close() has returned.
                TickTestTimer(test.qn(), run, AppEngineServices(), run.CurrentPosition);
                TickTestTimer(test.qn(), run, AppEngineServices(), run.CurrentPosition);
                positionUnderTheBox = run.CurrentPosition;
            };
            QVERIFY(!test.main.close());
            QCOMPARE(positionUnderTheBox, 1);
            QCOMPARE(AppRunState().CurrentPosition, 2);
            QVERIFY(!Quitting);
            QCOMPARE(QuestionFrm::instance(), test.window.data());
            QVERIFY(test.window->timerEnabled(0));
            QVERIFY(!runControl().ended());
        }
        setMessageService(std::move(previous));
    }

    // Ends the test through the engine rather than by closing the main window, and checks both the
    // order in which the windows go and what the main window looks like afterwards. Two objects of
    // different kinds are opened so that the order among object windows can be seen.
    void unloadSteps()
    {
        ScriptedMessages messages;
        RunningTest test(
            {.informationWindow = true},
            {headerObject(0, QStringLiteral("Foto")), headerObject(1, QStringLiteral("Voce"))});
        QVERIFY(test.information() && test.information()->isVisible());
        test.button(0)->click();
        test.button(1)->click();
        QCOMPARE(
            test.loadedNames(),
            (QStringList {QStringLiteral("QuestionFrm"), QStringLiteral("InformationWindowFrm"),
                          QStringLiteral("ObjectWindow1Frm"), QStringLiteral("ObjectWindow2Frm")}));
        // The time tool is shown and a status text set by hand, so that the later checks for a
        // hidden tool and the default text prove a reset rather than an untouched start.
        test.statusTool(QStringLiteral("QuestionTime"))->setVisible(true);
        AppStatusBar().Message(QStringLiteral("Domanda 1"));
        QStringList unloaded;
        QObject listening;
        connect(&AppWindows(), &WindowRegistry::windowUnloaded, &listening,
                [&unloaded](QObject *w) { unloaded << w->objectName(); });

        EndQuestionnaire(test.qn(), AppRunState(), AppReportOutputs(), AppEngineServices());
        // The information window first, the object windows last loaded first, the window itself
        // at the end.
        QCOMPARE(unloaded,
                 (QStringList {QStringLiteral("InformationWindowFrm"),
                               QStringLiteral("ObjectWindow2Frm"),
                               QStringLiteral("ObjectWindow1Frm"), QStringLiteral("QuestionFrm")}));
        QVERIFY(!test.statusTool(QStringLiteral("QuestionTime"))->isVisible());
        QVERIFY(!test.statusTool(QStringLiteral("InformationWindow"))->isVisible());
        QCOMPARE(AppStatusBar().Message(), StatusBar::defaultMessage());
        // The two tool bars change places: the main bar comes back as the test's bar goes.
        QVERIFY(test.main.ActiveBar21().band(QStringLiteral("barMain"))->isVisible());
        QVERIFY(!test.main.ActiveBar21().band(QStringLiteral("barTest"))->isVisible());
        QVERIFY(!test.main.AniGIF1->isRunning()); // the logo stands still on its first frame
        QCOMPARE(test.main.AniGIF1->currentFrame(), 0);
        QVERIFY(!test.window->timerEnabled(0));
        // The engine reaches the window through these pointers. They must be null as soon as the
        // window is unloaded, for its deletion comes later and the engine must not call into a
        // window on its way out.
        QCOMPARE(AppEngineServices().display, nullptr);
        QCOMPARE(AppEngineServices().timers, nullptr);
        // A second unload changes nothing.
        test.window->unloadQuestionWindow();
        QCOMPARE(unloaded.count(QStringLiteral("QuestionFrm")), 1);
    }

    // The two permissions are independent, so all four combinations are run. A menu item wired to
    // the wrong permission fails in one of the mixed rows.
    void menus_data()
    {
        QTest::addColumn<bool>("navigation");
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("neither") << false << false;
        QTest::newRow("navigation") << true << false;
        QTest::newRow("interruptions") << false << true;
        QTest::newRow("both") << true << true;
    }
    void menus()
    {
        QFETCH(bool, navigation);
        QFETCH(bool, interrupt);
        RunningTest test({.interrupt = interrupt, .navigation = navigation});
        QuestionFrm &w = *test.window;
        // The navigation items are a control array with indexes 0 to 3 in their names. They and
        // their separator appear and vanish together, or the menu would show a dividing line with
        // nothing to divide.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.menuItem(QStringLiteral("mnuQ_Navigation(%1)").arg(i))->isVisible(),
                     navigation);
        QCOMPARE(w.menuItem(QStringLiteral("mnuQ_Separator_02"))->isVisible(), navigation);
        QCOMPARE(w.menuItem(QStringLiteral("mnuF_Exit"))->isEnabled(), interrupt);
        QCOMPARE(w.menuItem(QStringLiteral("mnuQ_Finish"))->isVisible(), interrupt);
        // The question window's menus stand in the main menu bar and are found through it.
        QCOMPARE(topMenus(test.main),
                 (QStringList {QStringLiteral("&File"), QStringLiteral("&Questionario"),
                               QStringLiteral("&?")}));
        // A name with the window's name and a dot in front is looked up in that window. The
        // comparison is of pointers: the main window must return the very same action, not a copy
        // with equal text.
        QCOMPARE(test.main.menuItem(QStringLiteral("QuestionFrm.mnuQ_Hint")),
                 w.menuItem(QStringLiteral("mnuQ_Hint")));
        QCOMPARE(test.main.menuItem(QStringLiteral("mnuQ_Options"))->isVisible(), true);
    }

    // Text after a tab in a caption is shown by Qt in the shortcut column without a key being
    // bound to it, so the pause row expects that caption together with an empty shortcut.
    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("command"); // 0: disabled, without action
        QTest::newRow("open") << "mnuF_Open"
                              << "&Apri..."
                              << "" << 0;
        QTest::newRow("save") << "mnuF_Save"
                              << "&Salva"
                              << "Shift+F12" << 0;
        QTest::newRow("save as") << "mnuF_SaveAs"
                                 << "Sa&lva con nome..."
                                 << "F12" << 0;
        // The command is cast to int because the column is declared as int. Qt Test checks the
        // type of each value against its column and does not accept the enumeration itself.
        QTest::newRow("exit") << "mnuF_Exit"
                              << "&Esci"
                              << "" << int(ExitCommand);
        QTest::newRow("begin") << "mnuQ_Begin"
                               << "&Inizia..."
                               << "F5" << 0;
        // The item shows the pause tool's key, which the tool takes.
        QTest::newRow("pause") << "mnuQ_Pause"
                               << "&Pausa\tPause"
                               << "" << int(PauseCommand);
        QTest::newRow("finish") << "mnuQ_Finish"
                                << "&Termina"
                                << "Shift+F5" << int(FinishTestCommand);
        QTest::newRow("hint") << "mnuQ_Hint"
                              << "&Suggerisci..."
                              << "" << int(HintCommand);
        QTest::newRow("comments") << "mnuQ_Comments"
                                  << "&Commenti..."
                                  << "" << int(CommentsCommand);
        QTest::newRow("first") << "mnuQ_Navigation(0)"
                               << "Ini&zio"
                               << "" << int(FirstQuestionCommand);
        QTest::newRow("last") << "mnuQ_Navigation(3)"
                              << "&Fine"
                              << "" << int(LastQuestionCommand);
        QTest::newRow("about") << "mnuH_About"
                               << "&Informazioni su..."
                               << "" << 0;
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, command);
        // The handler below captures nothing, so it can only write to something that outlives the
        // call, hence a static list. As the list survives from row to row, it is emptied at the
        // start of each.
        static QList<int> given;
        given.clear();
        RunningTest test({.interrupt = true, .navigation = true});
        QuestionFrm::setCommandHandler([](int id, const QString &param1, bool param2) {
            // A command is noted only if it comes with its default arguments. An item that passed
            // a text or a true flag would leave the list empty and fail the comparison.
            if (param1.isEmpty() && !param2)
                given << id;
        });
        QAction *item = test.window->menuItem(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut().toString(), shortcut);
        if (command == 0) {
            QVERIFY(!item->isEnabled());
        } else {
            item->trigger();
            QCOMPARE(given, QList<int> {command});
        }
        // The handler is shared by all question windows, so it is taken away again before the next
        // test builds one.
        QuestionFrm::setCommandHandler(nullptr);
    }

    // The items' states are brought up to date when a menu is about to open, not when the question
    // changes. The test alters the question's data directly and then plays the opening of both
    // menus.
    void menusRefreshWhenOpened()
    {
        RunningTest test;
        // The run works with positions, the questionnaire with question numbers; questionAt turns
        // the first into the second. It is held by reference, so the changes below reach the
        // question on the screen.
        QuestionRecord &q = AppQuestionnaire().data().Questions[AppRunState().questionAt(1)];
        QuestionFrm &w = *test.window;
        q.Options[1] = true; // save
        q.Options[3] = true; // pause
        // Enabled beforehand on purpose: the question has no hints yet, so finding the item
        // disabled afterwards proves that the opening of the menu did it.
        w.menuItem(QStringLiteral("mnuQ_Hint"))->setEnabled(true);
        // Emitting the signal runs the refresh without popping up a real menu, which would wait
        // for input.
        emit w.menus().at(0)->aboutToShow();
        emit w.menus().at(1)->aboutToShow();
        QVERIFY(w.menuItem(QStringLiteral("mnuF_Save"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuF_SaveAs"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuQ_Pause"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuQ_Comments"))->isEnabled());
        QVERIFY(!w.menuItem(QStringLiteral("mnuQ_Hint"))->isEnabled()); // no hints
        q.Options[1] = false;
        // Gives the question room for a hint. From now on the refresh has to leave the hint item
        // enabled, while the two save items follow Options[1] back to disabled.
        q.Hints.reset(0, 1);
        w.menuItem(QStringLiteral("mnuQ_Hint"))->setEnabled(true);
        emit w.menus().at(0)->aboutToShow();
        emit w.menus().at(1)->aboutToShow();
        QVERIFY(!w.menuItem(QStringLiteral("mnuF_Save"))->isEnabled());
        QVERIFY(w.menuItem(QStringLiteral("mnuQ_Hint"))->isEnabled());
    }

    void ticksReachTheClocks()
    {
        // The limit of 100 ticks is far more than this test waits for. With a small one, question
        // 1 could run out at the shortened interval and the run would move on, so that question 2
        // started counting too.
        RunningTest test({.questionLimit = 100});
        QVERIFY(test.window->timerEnabled(0));
        QVERIFY(test.window->timerEnabled(1));
        // One millisecond instead of the normal interval, so that several real timer events arrive
        // quickly. The waiting checks below keep the event loop turning until they hold or time
        // out.
        test.window->Timer3->setInterval(1);
        test.window->Timer4->setInterval(1);
        QTRY_VERIFY(AppRunState().QuestionnaireTimeCount >= 2);
        QTRY_VERIFY(AppRunState().stateAt(1)->TimeCount >= 2);
        // Only the question on the screen uses up its time; the count of the next one must not
        // move.
        QCOMPARE(AppRunState().stateAt(2)->TimeCount, 0);
    }

    // A question whose clock has run out is marked shown and keeps the cover with its caption;
    // its clock is not started.
    void runOutQuestionKeepsTheCover()
    {
        RunningTest test({.questionLimit = 2});
        QuestionFrm &w = *test.window;
        // Stopped by hand for two reasons: no real tick can alter the counts set below, and the
        // clock found stopped after ShowQuestion shows that the display did not start it.
        w.setTimerEnabled(1, false);
        // A count equal to the limit already means run out: 2 of 2 keeps the cover, while 1 of 2,
        // tried further down, builds the question.
        AppRunState().stateAt(2)->TimeCount = 2;
        // The run's position and the question displayed are set separately. Calling ShowQuestion
        // alone would leave the engine working on the earlier question.
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        QVERIFY(w.coverVisible());
        QVERIFY(w.Label1->isVisible());
        QCOMPARE(w.Label1->text(),
                 QStringLiteral("Il tempo a disposizione per questa domanda è scaduto"));
        QVERIFY(AppRunState().stateAt(2)->Shown != 0);
        QVERIFY(!w.timerEnabled(1));

        // One second below the limit: the question is built and its clock runs.
        AppRunState().stateAt(3)->TimeCount = 1;
        AppRunState().CurrentPosition = 3;
        w.ShowQuestion(3);
        QVERIFY(!w.coverVisible());
        QVERIFY(!w.Label1->isVisible());
        QVERIFY(w.timerEnabled(1));
    }

    // A missing text file: one critical box naming it, then the question stands as usual.
    void missingTextFile()
    {
        auto service = std::make_unique<HookedMessages>();
        HookedMessages *messages = service.get();
        auto previous = setMessageService(std::move(service));
        {
            RunningTest test({.questionLimit = 100});
            QCOMPARE(messages->shown.size(), 0);
            const QString file = test.qn().Questions[2].TextFile;
            // The file is removed after the run has started without a message. The failure then
            // comes from showing question 2, which is when its text is read.
            QVERIFY(QFile::remove(file));
            // Stopped before the call so that the running clock checked at the end was started by
            // this display. The question keeps its clock even though its text is missing.
            test.window->setTimerEnabled(1, false);
            AppRunState().CurrentPosition = 2;
            test.window->ShowQuestion(2);
            QCOMPARE(messages->shown.size(), 1);
            QCOMPARE(messages->shown.at(0).icon, MessageIcon::Critical);
            QCOMPARE(messages->shown.at(0).text,
                     QStringLiteral("Impossibile trovare il file di riferimento ") + file
                         + QStringLiteral(".\nIl questionario potrebbe essere corrotto: "
                                          "impossibile caricare la domanda specificata."));
            QVERIFY(!test.window->coverVisible());
            QVERIFY(test.window->timerEnabled(1));
        }
        setMessageService(std::move(previous));
    }

    // The display reads an open question's accepted answers from its text file; the real engine
    // judges the respondent's answer against them. The question text stands in its box.
    void openAnswerJudgedAgainstTheDisplayedTexts()
    {
        RunningTest test;
        QuestionRecord &open = AppQuestionnaire().data().Questions[2];
        open.QuestionType = QuestionType::OpenAnswer;
        open.AnswerCount = 2;
        // A height of 0 leaves the text's height to the display, which writes what it used back
        // into the question: 1245, the same as the box on the screen.
        open.TextHeight = 0;
        open.InitialText = QStringLiteral("Scrivi qui");
        QFile file(open.TextFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is rewritten after the run was built, with the two accepted answers in the
        // places where a choice question has its answer texts.
        file.write(
            QuestionnaireBuilder::questionBlock(QStringLiteral("La capitale d'Italia?"),
                                                {QStringLiteral("Roma"), QStringLiteral("Urbe")}));
        file.close();
        QuestionState *state = AppRunState().stateAt(2);
        // An old value is put in so that the check can tell replacing from appending: afterwards
        // only Roma and Urbe may be there.
        state->AcceptedTexts = {QStringLiteral("stale")};

        AppRunState().CurrentPosition = 2;
        test.window->ShowQuestion(2);
        QCOMPARE(state->AcceptedTexts,
                 (QStringList {QStringLiteral("Roma"), QStringLiteral("Urbe")}));
        QCOMPARE(test.window->TXTextControl1->document()->Text(),
                 QStringLiteral("La capitale d'Italia?"));
        QVERIFY(test.window->TXTextControl1->isVisible());
        QCOMPARE(twipsGeometry(test.window->TXTextControl1).top(), 90);
        QCOMPARE(twipsGeometry(test.window->TXTextControl1).height(), 1245);
        QCOMPARE(AppQuestionnaire().data().Questions[2].TextHeight, 1245);
        // The typed box: the initial text, at 30, 30 on the panel, 1867 high, the focus on it.
        RichTextControl *box = test.window->TXTextControl3;
        QVERIFY(box->isVisible());
        QCOMPARE(box->document()->Text(), QStringLiteral("Scrivi qui"));
        const QRect area = twipsGeometry(test.window->Picture1[0]);
        // The box leaves 30 twips free on either side of the panel, so it is 60 narrower than the
        // area.
        QCOMPARE(twipsGeometry(box), QRect(30, 30, area.width() - 60, 1867));
        QVERIFY(test.window->TXTextControl2.isEmpty());
        // Focus arrives through the event loop, once the window is active, so the check waits
        // instead of asking at once.
        QTRY_VERIFY(box->hasFocus());

        // The second accepted text is tried, not the first, so judging against the head of the
        // list alone would not pass.
        state->Answer = QStringLiteral("Urbe");
        QCOMPARE(JudgeAnswer(test.qn(), AppRunState(), nullptr, 2), ResultClass::Correct);
        state->Answer = QStringLiteral("Milano");
        QCOMPARE(JudgeAnswer(test.qn(), AppRunState(), nullptr, 2), ResultClass::Wrong);
    }

    // A choice question gets a clear box and a text per answer, laid out in rows below the
    // question text; shuffled answers stand at their display positions.
    void choiceRowsAndShuffledTexts()
    {
        RunningTest test;
        QuestionFrm &w = *test.window;
        // The run has already shown question 1 when it is built, so its controls can be read
        // without calling ShowQuestion.
        QCOMPARE(w.Picture3.size(), 2);
        QCOMPARE(w.TXTextControl2.size(), 2);
        QCOMPARE(w.Picture3.at(0)->property("Tag").toString(), QStringLiteral("0"));
        QCOMPARE(w.TXTextControl2.at(0)->document()->Text(), QStringLiteral("Prima risposta"));
        QCOMPARE(w.TXTextControl2.at(1)->document()->Text(), QStringLiteral("Seconda risposta"));
        const QRect box = twipsGeometry(w.Picture3.at(1));
        const QRect text = twipsGeometry(w.TXTextControl2.at(1));
        // The text begins 120 twips, 8 pixels, to the right of its box.
        QCOMPARE(text.left(), box.left() + box.width() + 120);
        QVERIFY(text.top() > twipsGeometry(w.TXTextControl2.at(0)).top());
        QVERIFY(w.Picture1[0]->isVisible());
        // The answer panel starts 190 twips under the question text. For a text at 90 with a
        // height of 1245 that is 1525.
        QCOMPARE(twipsGeometry(w.Picture1[0]).top(),
                 twipsGeometry(w.TXTextControl1).top() + twipsGeometry(w.TXTextControl1).height()
                     + 190);

        QuestionRecord &shuffled = AppQuestionnaire().data().Questions[2];
        shuffled.ShuffleAnswers = -1;
        // The order counts from 1 and element 0 is not used: {0, 2, 1} puts answer 2 at the first
        // place and answer 1 at the second. The controls count from 0, so the text at index 0 is
        // that of answer 2.
        AppRunState().AnswerOrder[2] = {0, 2, 1};
        w.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        QCOMPARE(w.TXTextControl2.size(), 2);
        QCOMPARE(w.TXTextControl2.at(0)->document()->Text(), QStringLiteral("Seconda risposta"));
        QCOMPARE(w.TXTextControl2.at(1)->document()->Text(), QStringLiteral("Prima risposta"));
    }

    // An image question's areas are parsed when it is shown and stay for the next questions.
    void imageQuestionAreas()
    {
        RunningTest test;
        QuestionRecord &image = AppQuestionnaire().data().Questions[2];
        image.QuestionType = QuestionType::ImageAreas;
        // The leading "0000" is an empty picture path, and the names carry their lengths,
        // "0003Top" and "0004Base". A wrong length would shift the reading of everything behind
        // it.
        image.TypeData = QStringLiteral("0000") + QStringLiteral("000000000001")
            + QStringLiteral("0003Top0004Base") + QStringLiteral("0000") + QStringLiteral("0003")
            + QStringLiteral("000000000010000000100010");
        test.window->setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        test.window->ShowQuestion(2);
        QCOMPARE(HotspotRegions().size(), 2);
        QCOMPARE(HotspotRegions().at(1).AreaName, QStringLiteral("Base"));
        QVERIFY(IsPointInArea(5, 2, 1));
        QVERIFY(test.window->TXTextControl2.isEmpty());

        AppRunState().CurrentPosition = 3;
        test.window->ShowQuestion(3);
        QCOMPARE(HotspotRegions().size(), 2);
        // The list of areas belongs to the process, not to the window, so it is emptied before the
        // next test. Other tests with image questions end in the same way.
        HotspotRegions().clear();
    }

    // The picture of an image question stands in a viewport centred on the answer area, with
    // one hidden marker per allowed marker; the stored answer puts the markers back through the
    // engine, and the next question of another type hides the picture.
    void imageQuestionViewportAndMarkers()
    {
        RunningTest test;
        QuestionFrm &w = *test.window;
        const QString picture = test.textFolder.filePath(QStringLiteral("mappa.png"));
        writePicture(picture, QSize(200, 100)); // 3000 x 1500 twips
        QuestionRecord &image = AppQuestionnaire().data().Questions[2];
        image.QuestionType = QuestionType::ImageAreas;
        image.TypeData = imageTypeData(picture);
        // Three markers are created, one per answer allowed, although only two of them have been
        // placed.
        image.MaxAnswers = 3;
        image.MarkerIcon = QStringLiteral("5");
        image.MarkerCursor = QStringLiteral("3");
        QuestionState *state = AppRunState().stateAt(2);
        // Marker places are in twips from the picture's corner, 15 to a pixel: 600, 300 becomes
        // the pixel (40, 20), and 1230, 750 becomes (82, 50). The unplaced marker between the two
        // must keep its index and stay hidden.
        MarkerPosition first {true, 600, 300, 240, 240};
        MarkerPosition third {true, 1230, 750, 240, 240};
        state->Markers = {first, MarkerPosition {}, third};
        state->Answer = QStringLiteral("0"); // an answer was given
        FrameWindow engineView(w);
        // The engine puts the markers back through this view, which wraps the window. It lives on
        // the stack, so the pointer has to be cleared before the test returns.
        AppEngineServices().window = &engineView;

        w.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        QVERIFY(w.VSViewPort1->isVisible());
        QCOMPARE(w.VSViewPort1->parentWidget(), w.Picture1[1]);
        const QRect area = twipsGeometry(w.Picture1[0]);
        QCOMPARE(twipsGeometry(w.Picture1[1]), QRect(QPoint(0, 0), area.size()));
        // The viewport takes the picture's size, 3000 by 1500 twips, and half of the room left
        // over on each axis. Since the picture fits, no scroll bar appears.
        QCOMPARE(twipsGeometry(w.VSViewPort1),
                 QRect((area.width() - 3000) / 2, (area.height() - 1500) / 2, 3000, 1500));
        QCOMPARE(w.Picture5->size(), QSize(200, 100));
        QCOMPARE(w.Picture5->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.Image3.size(), 3);
        // The markers are children of the picture, so their places are relative to it. A plain
        // number as marker icon picks the built-in picture with that index.
        for (QLabel *marker : w.Image3) {
            QCOMPARE(marker->parentWidget(), w.Picture5);
            QCOMPARE(marker->pixmap().toImage(), IconsFrm::Image3a(5).toImage());
        }
        QVERIFY(!w.VScroll1->isVisible());
        const QList<MarkerPosition> shown = w.markerPositions();
        QCOMPARE(shown.at(0), first);
        QVERIFY(!shown.at(1).Visible);
        QCOMPARE(shown.at(2), third);
        QVERIFY(w.Image3.at(0)->isVisible());
        QCOMPARE(w.Image3.at(0)->pos(), QPoint(40, 20));
        QCOMPARE(w.Image3.at(2)->pos(), QPoint(82, 50));

        AppRunState().CurrentPosition = 3;
        w.ShowQuestion(3);
        QVERIFY(w.VSViewPort1->isHidden());

        // The next image question starts from its own markers, all hidden.
        image.MaxAnswers = 1;
        // The list and MarkerData are both emptied, so no stored marker is left to put back. One
        // marker instead of three also shows that the old controls are removed and not reused.
        state->Markers.clear();
        state->MarkerData.clear();
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        QCOMPARE(w.Image3.size(), 1);
        QVERIFY(w.Image3.at(0)->isHidden());
        AppEngineServices().window = nullptr;
        HotspotRegions().clear();
    }

    // A failed picture warns once, naming it, and the layout goes on; a failed marker picture
    // warns once and ends the layout; a marker file is found by its title beside the
    // questionnaire, never at the author's path.
    void imageQuestionPictureFailures_data()
    {
        // A warning given as "picture 53" stands for the loader's message with that error number,
        // built in the test because it names a path known only there. The other warnings are
        // complete texts.
        QTest::addColumn<QString>("picture"); // in the test's folder; "-" none named
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("markers");
        QTest::addColumn<QSize>("markerSize"); // pixels

        const QString found = QStringLiteral("Impossibile trovare il file");
        const QString missingMarker = MarkerIconFailureMessage(found);
        QTest::newRow("all fine") << QStringLiteral("mappa.png") << QString() << QString()
                                  << QStringList() << 2 << QSize(16, 16);
        QTest::newRow("no picture named")
            << QStringLiteral("-") << QStringLiteral("1") << QStringLiteral("2") << QStringList()
            << 2 << QSize(16, 16);
        QTest::newRow("missing picture")
            << QStringLiteral("manca.png") << QString() << QString()
            << QStringList {QStringLiteral("picture 53")} << 2 << QSize(16, 16);
        // This file exists but holds plain text, so the loader reports another number than for a
        // missing file. The layout goes on in both cases and makes both markers.
        QTest::newRow("not a picture")
            << QStringLiteral("testo.png") << QString() << QString()
            << QStringList {QStringLiteral("picture 481")} << 2 << QSize(16, 16);
        // Only "segno.png", the part behind the last backslash, is used and looked up in the
        // questionnaire's folder. The file is 20 by 10 pixels, unlike the built-in 16 by 16, so
        // the size tells which picture was used.
        QTest::newRow("marker file beside the questionnaire")
            << QStringLiteral("mappa.png") << QString() << QStringLiteral("C:\\Autore\\segno.png")
            << QStringList() << 2 << QSize(20, 10);
        // The layout stops at the first marker whose picture fails, so one marker is left of the
        // two allowed.
        QTest::newRow("missing marker file")
            << QStringLiteral("mappa.png") << QString() << QStringLiteral("C:\\Autore\\manca.png")
            << QStringList {missingMarker} << 1 << QSize(16, 16);
        // A path ending in a backslash leaves an empty file title. That is reported with its own
        // text instead of as a missing file.
        QTest::newRow("marker path without a title")
            << QStringLiteral("mappa.png") << QString() << QStringLiteral("C:\\Autore\\")
            << QStringList {MarkerIconFailureMessage(QStringLiteral("Nessun file specificato"))}
            << 1 << QSize(16, 16);
        // A pointer that cannot be loaded gives the same message as a marker and also ends the
        // layout, so it too leaves one marker.
        QTest::newRow("missing pointer file")
            << QStringLiteral("mappa.png") << QStringLiteral("C:\\Autore\\manca.cur") << QString()
            << QStringList {missingMarker} << 1 << QSize(16, 16);
        QTest::newRow("marker without picture")
            << QStringLiteral("mappa.png") << QString() << QStringLiteral("22") << QStringList()
            << 2 << QSize(16, 16);
    }
    void imageQuestionPictureFailures()
    {
        QFETCH(QString, picture);
        QFETCH(QString, cursor);
        QFETCH(QString, icon);
        QFETCH(QStringList, warnings);
        QFETCH(int, markers);
        QFETCH(QSize, markerSize);

        ScriptedMessages messages;
        RunningTest test;
        QuestionFrm &w = *test.window;
        const QDir folder(test.textFolder.path());
        writePicture(folder.filePath(QStringLiteral("mappa.png")), QSize(60, 40));
        writePicture(folder.filePath(QStringLiteral("segno.png")), QSize(20, 10));
        QFile text(folder.filePath(QStringLiteral("testo.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        // The author's own folder must never be read: a marker there would be a wrong one.
        AppQuestionnaire().data().QuestionnairePath = folder.filePath(QStringLiteral("storia.qrl"));
        QuestionRecord &image = AppQuestionnaire().data().Questions[2];
        image.QuestionType = QuestionType::ImageAreas;
        const QString path = picture == u"-" ? QString() : folder.filePath(picture);
        image.TypeData = imageTypeData(path);
        image.MaxAnswers = 2;
        image.MarkerCursor = cursor;
        image.MarkerIcon = icon;
        // Drops anything shown while the run was built, so that the list compared below comes from
        // this one display.
        messages->clear();

        w.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        QStringList expected;
        for (const QString &warning : warnings) {
            if (warning.startsWith(u"picture ")) {
                // Loading the same path again gives the number and the description for the
                // expected message. The number is also held against the row: "picture " has eight
                // characters, so mid(8) of "picture 481" is "481".
                ImageLoader loader;
                loader.setFileName(path);
                QCOMPARE(loader.errorNumber(), warning.mid(8).toInt());
                expected << ImageLoadFailureMessage(path, loader.errorNumber(),
                                                    loader.errorDescription());
            } else {
                expected << warning;
            }
        }
        // Text, order and number of the boxes are compared at once, so a warning repeated for a
        // second marker would fail here.
        QCOMPARE(messages->texts(), expected);
        for (const auto &box : messages->shown)
            QCOMPARE(box.request.icon, MessageIcon::Warning);
        QVERIFY(w.VSViewPort1->isVisible());
        QCOMPARE(w.Image3.size(), markers);
        // The second marker is looked at only if it exists; the rows whose layout ends early have
        // just the first.
        if (markers > 1)
            QCOMPARE(w.Image3.at(1)->size(), markerSize);
        for (QLabel *marker : w.Image3)
            QVERIFY(marker->isHidden());
        QVERIFY(!w.coverVisible());
        HotspotRegions().clear();
    }

    // A question picture takes the text box's place, read through the layout's loader; a
    // smaller picture gets a scroller 60 larger than itself, centred on the text's rectangle.
    // A picture that fails warns once, naming it, and the scroller keeps the text's rectangle.
    void questionPicture()
    {
        QTemporaryDir folder;
        const QString small = QDir(folder.path()).filePath(QStringLiteral("foto.png"));
        writePicture(small, QSize(60, 40)); // 900 x 600 twips
        MediaObject picture = headerObject(0, QStringLiteral("Foto"));
        picture.FileName = small;
        // Placement 6 puts an object in the question's own area. The sound test further down uses
        // the same value.
        picture.Placement = 6;
        ScriptedMessages messages;
        RunningTest test({}, {picture});
        QuestionFrm &w = *test.window;
        const QRect text = twipsGeometry(w.TXTextControl1);
        QCOMPARE(text.height(), 1245);
        QVERIFY(w.cpvPicScroll1->isVisible());
        QVERIFY(w.TXTextControl1->isHidden());
        QCOMPARE(w.cpvPicScroll1->picture().size(), QSize(60, 40));
        // The picture's 900 by 600 twips grow to 960 by 660. Vertically the room is 1245 - 660 =
        // 585, whose half, 292.5, is cut to 292. Horizontally the same halving starts from the
        // text's left edge at 120.
        QCOMPARE(twipsGeometry(w.cpvPicScroll1),
                 QRect(120 + (text.width() - 960) / 2, text.top() + 292, 960, 660));
        QVERIFY(messages->shown.isEmpty());

        const QString missing = QDir(folder.path()).filePath(QStringLiteral("manca.png"));
        AppQuestionnaire().data().Questions[1].Objects[0].FileName = missing;
        // The question is shown again in place, with only its file name changed, so the first
        // display's picture is there to be replaced. The scroller must end up without it.
        w.setTimerEnabled(1, false);
        w.ShowQuestion(1);
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Si è verificato un errore durante il caricamento "
                                             "dell'immagine ")
                              + missing + QStringLiteral(" (53). Impossibile trovare il file.")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
        QVERIFY(w.cpvPicScroll1->isVisible());
        QVERIFY(w.cpvPicScroll1->picture().isNull());
        QCOMPARE(twipsGeometry(w.cpvPicScroll1), text);
        QVERIFY(!w.coverVisible());
    }

    // The object icon beside the text carries its object's index; a picture larger than the
    // box is stretched into it, a smaller one keeps its own size at the box's corner, and one
    // that fails warns and leaves the box empty.
    void objectIcon()
    {
        QTemporaryDir folder;
        const QString large = QDir(folder.path()).filePath(QStringLiteral("grande.png"));
        const QString small = QDir(folder.path()).filePath(QStringLiteral("piccola.png"));
        writePicture(large, QSize(100, 100)); // 1500 twips, above the box's 1305
        writePicture(small, QSize(60, 40));
        MediaObject icon = headerObject(0, QStringLiteral("Foto"));
        icon.FileName = large;
        ScriptedMessages messages;
        // The picture is the second object, so the Tag must read "1". An icon that counted
        // pictures only, or took the first object, would say "0".
        RunningTest test({}, {headerObject(4, QStringLiteral("Testo")), icon});
        QuestionFrm &w = *test.window;
        QVERIFY(w.Image4->isHidden()); // the icon is only shown when the question asks
        QuestionRecord &question = AppQuestionnaire().data().Questions[1];
        question.ObjectPrompt.ShowObjectIcon = -1;
        w.setTimerEnabled(1, false);
        w.ShowQuestion(1);
        const QRect text = twipsGeometry(w.TXTextControl1);
        // right() of a QRect is left + width - 1, so 1 is added to reach the true edge before the
        // gap of 60 twips.
        const QRect box(text.right() + 1 + 60, text.top() - 30, 1305, 1305);
        QVERIFY(w.Image4->isVisible());
        QCOMPARE(w.Image4->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(twipsGeometry(w.Image4), box);
        QVERIFY(w.Image4->hasScaledContents());
        QCOMPARE(w.Image4->pixmap().size(), QSize(100, 100));

        question.Objects[1].FileName = small;
        w.ShowQuestion(1);
        // 60 by 40 pixels are 900 by 600 twips, under the box's 1305, so the label shrinks to the
        // picture. Scaling must be off again after the large picture before it.
        QCOMPARE(twipsGeometry(w.Image4), QRect(box.topLeft(), QSize(900, 600)));
        QVERIFY(!w.Image4->hasScaledContents());
        QVERIFY(messages->shown.isEmpty());

        const QString missing = QDir(folder.path()).filePath(QStringLiteral("manca.png"));
        question.Objects[1].FileName = missing;
        w.ShowQuestion(1);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().at(0).contains(missing + QStringLiteral(" (53)")));
        // After the smaller picture the label has to return to the full box, and the old picture
        // must be gone rather than stay under a new object's name.
        QCOMPARE(twipsGeometry(w.Image4), box);
        QVERIFY(w.Image4->pixmap().isNull());
    }

    // A choice question's pictures stand over the answer texts they belong to, following the
    // answers when they are shuffled; the text under one is hidden and framed no more. A picture
    // for an answer the question lacks is hidden without a warning; one that fails warns once
    // and leaves an empty frame in the text's place.
    void answerThumbnails()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writePicture(dir.filePath(QStringLiteral("piccola.png")), QSize(20, 10)); // 300 x 150
        writePicture(dir.filePath(QStringLiteral("larga.png")), QSize(1000, 20)); // 15000 x 300
        // Builds an object for one answer. Placements 7, 8 and 9 mean the first, second and third
        // answer; kind 0 is a picture and 1 a sound.
        const auto thumbnail = [&](const QString &file, int placement, int kind = 0) {
            MediaObject object = headerObject(kind, QStringLiteral("Foto"));
            object.FileName = dir.filePath(file);
            object.Placement = qint16(placement);
            return object;
        };
        ScriptedMessages messages;
        RunningTest test({},
                         {thumbnail(QStringLiteral("piccola.png"), 7),
                          thumbnail(QStringLiteral("piccola.png"), 8, 1), // a sound
                          thumbnail(QStringLiteral("larga.png"), 8),
                          thumbnail(QStringLiteral("piccola.png"), 9)}); // no third answer
        QuestionFrm &w = *test.window;
        QVERIFY(messages->shown.isEmpty());
        // Three controls for four objects, because the sound gets none. The Tag keeps the object's
        // own index, so after the skipped sound it runs 0, 2, 3 and differs from the control's
        // index.
        QCOMPARE(w.Image5.size(), 3);
        QCOMPARE(w.Image5.at(0)->property("Tag").toString(), QStringLiteral("0"));
        QCOMPARE(w.Image5.at(1)->property("Tag").toString(), QStringLiteral("2"));
        QCOMPARE(w.Image5.at(2)->property("Tag").toString(), QStringLiteral("3"));
        const QRect first = twipsGeometry(w.TXTextControl2.at(0));
        const QRect second = twipsGeometry(w.TXTextControl2.at(1));
        QCOMPARE(first.height(), 600);
        // The picture starts 30 twips above and to the left of the text and keeps its own size,
        // 300 by 150.
        QCOMPARE(twipsGeometry(w.Image5.at(0)),
                 QRect(first.topLeft() - QPoint(30, 30), QSize(300, 150)));
        QVERIFY(!w.Image5.at(0)->hasScaledContents());
        // A picture of 15000 twips is wider than the text, so it is squeezed to the text's width.
        // Its height stays at 300: the proportions are not kept.
        QCOMPARE(twipsGeometry(w.Image5.at(1)),
                 QRect(second.topLeft() - QPoint(30, 30), QSize(second.width(), 300)));
        QVERIFY(w.Image5.at(1)->hasScaledContents());
        QCOMPARE(w.Image5.at(1)->pixmap().size(), QSize(1000, 20));
        QVERIFY(w.Image5.at(2)->isHidden());
        QVERIFY(w.TXTextControl2.at(0)->isHidden());
        QVERIFY(w.TXTextControl2.at(1)->isHidden());

        // Shuffled, the first answer stands second and its picture goes with it.
        QuestionRecord &question = AppQuestionnaire().data().Questions[1];
        question.ShuffleAnswers = -1;
        question.Objects[2].FileName = dir.filePath(QStringLiteral("manca.png"));
        // Answer 1 now stands at the second place and answer 2 at the first. The missing file
        // belongs to answer 2, so its empty frame is expected over the first text and the
        // surviving picture over the second.
        AppRunState().AnswerOrder[1] = {0, 2, 1};
        w.setTimerEnabled(1, false);
        w.ShowQuestion(1);
        QCOMPARE(w.TXTextControl2.at(1)->document()->Text(), QStringLiteral("Prima risposta"));
        QCOMPARE(twipsGeometry(w.Image5.at(0)).topLeft(), second.topLeft() - QPoint(30, 30));
        QCOMPARE(messages->texts(),
                 QStringList {ImageLoadFailureMessage(dir.filePath(QStringLiteral("manca.png")),
                                                      ImageLoader::FileNotFound,
                                                      QStringLiteral("Impossibile trovare il "
                                                                     "file"))});
        // Without a picture to measure, the frame takes the size of the text it covers.
        QCOMPARE(twipsGeometry(w.Image5.at(1)),
                 QRect(first.topLeft() - QPoint(30, 30), first.size()));
        QVERIFY(w.Image5.at(1)->pixmap().isNull());
        QVERIFY(w.TXTextControl2.at(0)->isHidden());
    }

    // Each answer text keeps the background colour its block brought in its Tag, for the hover
    // highlight to give back; a matching list opens wide enough for its longest target.
    void answerTextColoursAndLists()
    {
        RunningTest test;
        QuestionFrm &w = *test.window;
        QuestionRecord &question = AppQuestionnaire().data().Questions[2];
        // The block is built by hand because the answers need a background colour: the question's
        // text, the two answers, then six empty documents, nine in all. The order decides which
        // text a control gets.
        QByteArray block = QuestionnaireBuilder::storedDocument(
            QuestionnaireBuilder::rtfOf(QStringLiteral("Abbina")));
        block += QuestionnaireBuilder::storedDocument(
            QuestionnaireBuilder::rtfOf(QStringLiteral("Prima")), 0x00FFCC99);
        block += QuestionnaireBuilder::storedDocument(
            QuestionnaireBuilder::rtfOf(QStringLiteral("Seconda")));
        for (int j = 0; j < 6; ++j)
            block += QuestionnaireBuilder::storedDocument(QuestionnaireBuilder::rtfOf(QString()));
        QFile file(question.TextFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(block);
        file.close();
        const QString longest
            = QStringLiteral("Una città che ha un nome lunghissimo, più della lista");
        question.QuestionType = QuestionType::Matching;
        // The targets of a matching question are one string, parted by tabs.
        question.TypeData = QStringLiteral("Roma") + QLatin1Char('\t') + longest;
        question.TargetCount = 2;
        w.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        // The Tag is the colour as a decimal number: 0x00FFCC99 is 16764057. The second answer was
        // stored without a colour and gets a negative number, which no colour of this form can be.
        QCOMPARE(w.TXTextControl2.at(0)->property("Tag").toString(), QStringLiteral("16764057"));
        QVERIFY(w.TXTextControl2.at(1)->property("Tag").toInt() < 0);
        QCOMPARE(w.Combo1.size(), 2);
        QComboBox *list = w.Combo1.at(0);
        // Two targets make three entries: the list has one more, and it opens on index 0.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentIndex(), 0);
        // The width is taken in the font of the opened list, with 10 pixels to spare. The list
        // itself must be narrower, or the check of the view's minimum width would say nothing.
        const int wanted = QFontMetrics(list->view()->font()).horizontalAdvance(longest) + 10;
        QVERIFY(list->width() < wanted);
        QCOMPARE(list->view()->minimumWidth(), wanted);
    }

    // With captions on the buttons, each true and false box carries its caption and its tool
    // tip through the engine; without, the boxes show their plain pictures.
    void trueFalseCaptions_data()
    {
        QTest::addColumn<bool>("captions");
        QTest::newRow("captions") << true;
        QTest::newRow("plain boxes") << false;
    }
    void trueFalseCaptions()
    {
        QFETCH(bool, captions);
        RunningTest test;
        QuestionFrm &w = *test.window;
        FrameWindow engineView(w);
        AppEngineServices().window = &engineView;
        QuestionRecord &question = AppQuestionnaire().data().Questions[2];
        question.QuestionType = QuestionType::TrueFalse;
        question.CaptionsOnButtons = captions ? -1 : 0;
        // The labels come in pairs, tool tip first and caption second: "È vero" with "V" for the
        // true box, "È falso" with "F" for the false one.
        question.ChoiceLabels = {QStringLiteral("È vero"), QStringLiteral("V"),
                                 QStringLiteral("È falso"), QStringLiteral("F")};
        w.setTimerEnabled(1, false);
        AppRunState().CurrentPosition = 2;
        w.ShowQuestion(2);
        // Cleared straight after the display, since the test may return early and the view goes
        // out of scope with it.
        AppEngineServices().window = nullptr;
        QCOMPARE(w.Picture4a.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(w.Picture4a.at(i)->toolTip(), captions ? QStringLiteral("È vero") : QString());
            QCOMPARE(w.Picture4b.at(i)->toolTip(),
                     captions ? QStringLiteral("È falso") : QString());
            // Comparing with the built-in picture shows whether a caption was drawn into the box.
            // The size must be the same in both cases: the caption does not enlarge the box.
            QCOMPARE(w.Picture4a.at(i)->pixmap().toImage() != IconsFrm::Image1a(0).toImage(),
                     captions);
            QCOMPARE(w.Picture4b.at(i)->pixmap().toImage() != IconsFrm::Image1c(0).toImage(),
                     captions);
            QCOMPARE(w.Picture4a.at(i)->pixmap().size(), IconsFrm::Image1a(0).size());
        }
        if (!captions)
            return;
        // Each caption stands where the layout's rule puts it: the room left by its size in
        // twips, halved with the fraction dropped, from the box's top-left corner. Where it
        // stands is read from the pixels it changed on the box's picture.
        const auto check = [](const QLabel *mark, const QPixmap &icon, const QString &caption) {
            // The mark's own font is measured, as that is the one its caption is drawn with.
            const QFontMetrics metrics(mark->font());
            const QSizeF box = icon.deviceIndependentSize();
            // The rule works in twips, and the result is then rounded to pixels. For example, a
            // box of 16 pixels and a caption of 7 give (240 - 105) / 2 = 67.5, cut to 67, and 67 /
            // 15 = 4.47, so pixel 4.
            const QPoint rule = TrueFalseCaptionOrigin(
                box.width() * twipsPerPixel(), box.height() * twipsPerPixelY(),
                metrics.horizontalAdvance(caption) * twipsPerPixel(),
                metrics.height() * twipsPerPixelY());
            const QPoint expected(int(roundHalfEven(rule.x() / twipsPerPixel())),
                                  int(roundHalfEven(rule.y() / twipsPerPixelY())));
            const int margin = metrics.height();
            // The same caption on an empty picture serves as the pattern. A font's ink rarely
            // starts exactly at the corner of its line, so the offset has to be measured and not
            // assumed.
            const QImage alone = textAlone(mark->font(), caption,
                                           mark->palette().color(QPalette::WindowText), margin);
            QImage empty(alone.size(), QImage::Format_ARGB32);
            empty.fill(Qt::transparent);
            const QRect ink = changedPixels(alone, empty);
            const QImage drawn = mark->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            const QRect changed = changedPixels(drawn, icon.toImage());
            // Equal sizes show that the caption is there in full. One cut off at the box's edge,
            // or other changes to the picture, would give a different rectangle.
            QVERIFY2(!ink.isEmpty() && changed.size() == ink.size(),
                     qPrintable(QStringLiteral("the caption's ink %1x%2, changed %3x%4")
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(changed.width())
                                    .arg(changed.height())));
            // The two ink corners give the shift from the pattern to the box, and the pattern's
            // line starts at the margin. With a margin of 16, ink at 17 and a change at 5, the
            // caption's corner is 5 - 17 + 16 = 4.
            QCOMPARE(changed.topLeft() - ink.topLeft() + QPoint(margin, margin), expected);
            // The caption itself, in the window's text colour: its solid pixels stand as they are.
            const QPoint shift = changed.topLeft() - ink.topLeft();
            for (int y = ink.top(); y <= ink.bottom(); ++y) {
                for (int x = ink.left(); x <= ink.right(); ++x) {
                    // Only fully opaque pixels are compared. The smoothed edge pixels blend with
                    // the picture underneath and differ from the pattern.
                    if (qAlpha(alone.pixel(x, y)) == 255)
                        QCOMPARE(drawn.pixel(QPoint(x, y) + shift), alone.pixel(x, y));
                }
            }
        };
        // The checks inside the lambda return from the lambda only, so the false box is examined
        // even if the true one has failed.
        check(w.Picture4a.at(0), IconsFrm::Image1a(0), QStringLiteral("V"));
        check(w.Picture4b.at(0), IconsFrm::Image1c(0), QStringLiteral("F"));
    }

    void objectButtonsOfOneKind()
    {
        RunningTest test(
            {},
            {headerObject(0, QStringLiteral("Prima")), headerObject(0, QStringLiteral("Seconda"))});
        PictureButton *first = test.button(0);
        PictureButton *second = test.button(1);
        QVERIFY(first && second && first->isVisible() && second->isVisible());
        // The first three digits of the Tag are the object's index: 000 and 001. The header writes
        // the Tag, and a click reads it back to find the object.
        QCOMPARE(first->property("Tag").toString(), QStringLiteral("000000"));
        QCOMPARE(second->property("Tag").toString(), QStringLiteral("001000"));
        // The buttons take no focus, so a click on one leaves the keyboard where it was, for
        // instance in a typed answer.
        QCOMPARE(first->focusPolicy(), Qt::NoFocus);

        first->click();
        second->click();
        // Both objects are of the same kind and share a window class, yet each button opens a
        // window of its own. State 0 with the cyan background is the pressed look, state 1 with
        // grey the released one.
        QCOMPARE(test.windows.shown,
                 (QStringList {QStringLiteral("0:1:0:0"), QStringLiteral("0:1:1:1")}));
        QCOMPARE(first->state(), 0);
        QCOMPARE(first->backColour(), QColor(0, 255, 255));
        QCOMPARE(test.loadedNames().count(QStringLiteral("ObjectWindow1Frm")), 2);

        second->click(); // released: only its own window goes
        QCOMPARE(second->state(), 1);
        QCOMPARE(second->backColour(), QColor(192, 192, 192));
        // A copy of the registry's list, taken after the second window has gone. It is walked
        // again below while a window is unloaded, which changes the registry itself.
        const QList<QWidget *> loaded = AppWindows().windows();
        QCOMPARE(test.loadedNames().count(QStringLiteral("ObjectWindow1Frm")), 1);
        for (QWidget *w : loaded) {
            if (w->objectName() == u"ObjectWindow1Frm")
                QCOMPARE(w->property("ButtonIndex").toInt(), 0);
        }
        QCOMPARE(first->state(), 0);

        // Closing the window by itself gives its button the released look.
        for (QWidget *w : loaded) {
            if (w->objectName() == u"ObjectWindow1Frm")
                AppWindows().unload(w);
        }
        QCOMPARE(first->state(), 1);
        QCOMPARE(first->backColour(), QColor(192, 192, 192));
        // Carries out the pending deletions while the run and its buttons still exist.
        flushDeletions();
    }

    void objectButtonKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tag"); // empty: the tag the header gives
        QTest::addColumn<bool>("opens");
        QTest::newRow("link springs back") << 6 << QString() << true;
        QTest::newRow("program springs back") << 7 << QString() << true;
        QTest::newRow("document springs back") << 8 << QString() << true;
        QTest::newRow("kind 9 does nothing") << 9 << QString() << false;
        QTest::newRow("tag of five digits") << 0 << QStringLiteral("00000") << false;
        QTest::newRow("tag with letters") << 0 << QStringLiteral("00a000") << false;
        QTest::newRow("tag naming no object") << 0 << QStringLiteral("007000") << false;
    }
    // Links, programs and documents are opened once and leave no object window behind, so their
    // buttons come back up at once. A Tag that cannot be read, or names an object that is not
    // there, opens nothing but still releases the button.
    void objectButtonKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, tag);
        QFETCH(bool, opens);
        RunningTest test({}, {headerObject(kind, QStringLiteral("Oggetto"))});
        PictureButton *button = test.button(0);
        QVERIFY(button);
        // Replaces the Tag the header wrote, so the click meets a bad value on an otherwise normal
        // button.
        if (!tag.isEmpty())
            button->setProperty("Tag", tag);
        button->click();
        QCOMPARE(test.windows.shown.size(), opens ? 1 : 0);
        QVERIFY(!test.loadedNames().contains(QStringLiteral("ObjectWindow1Frm")));
        if (kind != 9) {
            QCOMPARE(button->state(), 1);
            QCOMPARE(button->backColour(), QColor(192, 192, 192));
        }
    }

    void objectIconOpensThePicture()
    {
        RunningTest test(
            {},
            {headerObject(4, QStringLiteral("Testo")), headerObject(0, QStringLiteral("Foto"))});
        // This question does not ask for the icon, so it is tagged and shown by hand. Only then
        // can a double-click reach it.
        test.window->Image4->setProperty("Tag", QStringLiteral("1"));
        test.window->Image4->show();
        QTest::mouseDClick(test.window->Image4, Qt::LeftButton);
        // Ends in -1 where a click on an object button gives that button's index: a window opened
        // from the icon has no button to press or release.
        QCOMPARE(test.windows.shown, QStringList {QStringLiteral("0:1:1:-1")});
    }

    void scratchControlErrors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("told");
        QTest::newRow("an error") << 20029 << true;
        QTest::newRow("20077 passes") << 20077 << false;
        QTest::newRow("321 passes") << 321 << false;
    }
    // The control's own handling is suppressed for each of the numbers. What differs is whether
    // the user is told, and two numbers pass in silence.
    void scratchControlErrors()
    {
        QFETCH(int, number);
        QFETCH(bool, told);
        ScriptedMessages messages;
        RunningTest test;
        bool suppressed = false;
        // The handler gets the address of a local variable, so it has to run within the emit. With
        // a queued connection the flag would still be false at the check below.
        emit test.window->TXTextControl6->Error(number, QStringLiteral("Testo non valido"),
                                                &suppressed);
        QVERIFY(suppressed);
        QCOMPARE(messages->texts(),
                 told ? QStringList {QStringLiteral("Testo non valido")} : QStringList());
        if (told)
            QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
        // The test goes on.
        QVERIFY(test.window->timerEnabled(0));
        QCOMPARE(QuestionFrm::instance(), test.window.data());
    }

    void coverAndLabel()
    {
        RunningTest test;
        QuestionFrm &w = *test.window;
        w.resize(600, 400);
        // 600 by 400 pixels are 9000 by 6000 twips. The cover starts 30 twips down, 2 pixels,
        // which leaves 5970 in height or 398 pixels.
        QCOMPARE(twipsGeometry(w.Picture4), QRect(0, 30, 9000, 6000 - 30));
        QCOMPARE(w.Picture4->geometry(), QRect(0, 2, 600, 398));
        w.setCoverCaption(QStringLiteral("Il tempo a disposizione per questa domanda è scaduto"));
        w.Label1->show();
        const QPoint centre = w.Label1->geometry().center();
        // One pixel is allowed because halving an odd width or height falls between two pixels.
        // The shorter caption set afterwards has to be centred anew, not left at the old corner.
        QVERIFY(qAbs(centre.x() - w.Picture4->width() / 2) <= 1);
        QVERIFY(qAbs(centre.y() - w.Picture4->height() / 2) <= 1);
        w.setCoverCaption(QStringLiteral("Pausa"));
        QVERIFY(qAbs(w.Label1->geometry().center().x() - w.Picture4->width() / 2) <= 1);
        QVERIFY(!w.coverVisible()); // the question is on the screen
    }

    void scrollingAndZoom()
    {
        RunningTest test;
        QuestionFrm &w = *test.window;
        setTwipsGeometry(w.Picture1[1], QRect(0, 0, 6000, 9000));
        w.VScroll1->setRange(0, 3000);
        w.VScroll1->setValue(450);
        // The bar's value is in twips and moves the panel up by as much: 450 twips are 30 pixels.
        QCOMPARE(twipsGeometry(w.Picture1[1]).y(), -450);
        QCOMPARE(w.Picture1[1]->y(), -30);

        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        w.cpvPicScroll1->setPicture(picture);
        // More requests than are needed to get to 200, so the check holds the upper end as well as
        // the steps. The six requests downwards do the same for the lower end, 100.
        for (int i = 0; i < 6; ++i)
            emit w.cpvPicScroll1->zoomInRequested();
        QCOMPARE(w.cpvPicScroll1->zoom(), 200);
        QCOMPARE(w.cpvPicScroll1->horizontalScrollBar()->value(), 0);
        emit w.cpvPicScroll1->zoomOutRequested();
        QCOMPARE(w.cpvPicScroll1->zoom(), 200 - PictureScroller::ZoomStep);
        for (int i = 0; i < 6; ++i)
            emit w.cpvPicScroll1->zoomOutRequested();
        QCOMPARE(w.cpvPicScroll1->zoom(), 100);
    }

    // The answer area follows the window: whenever the window leaves it too short for the
    // answers as they were laid out, its scroll bar reaches the last one, at any size.
    void answerAreaScrollsAtEveryWindowSize_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("answers");
        QTest::newRow("ten choices") << int(QuestionType::MultipleChoice) << 10;
        QTest::newRow("typed answer") << int(QuestionType::OpenAnswer) << 1;
    }
    // The layout is made once in a tall window and the window is then resized without showing the
    // question again. Area and scroll bar have to follow on their own while the answers stay put.
    void answerAreaScrollsAtEveryWindowSize()
    {
        QFETCH(int, type);
        QFETCH(int, answers);
        ScriptedMessages messages;
        QuestionRecord q = makeQuestion(QuestionType(type), answers);
        q.RowHeight = 600;
        q.AnswerLines = 12; // a typed box of 3000 twips
        QStringList texts;
        for (int i = 0; i < answers; ++i)
            texts << QStringLiteral("Risposta %1").arg(i + 1);
        AnswerTestRun test({q},
                           {QuestionnaireBuilder::questionBlock(
                               QStringLiteral("Domanda"),
                               type == int(QuestionType::OpenAnswer) ? QStringList() : texts)});
        QuestionFrm &w = *test.window;
        // Leaves any maximised state, in which a resize need not take hold.
        test.main.showNormal();
        const auto resizeTo = [&](int height) {
            test.main.resize(900, height);
            // Lets the resize events reach the window before its geometry is read.
            QCoreApplication::processEvents();
        };
        // The last answer's bottom, in twips from the panel's top.
        const auto lastBottom = [&] {
            const QRect last = type == int(QuestionType::OpenAnswer)
                ? twipsGeometry(w.TXTextControl3)
                : twipsGeometry(w.TXTextControl2.last());
            return last.y() + last.height();
        };
        resizeTo(1000);
        test.show(1);
        QVERIFY(!w.VScroll1->isVisible());
        // Remembered from the first layout and compared again in the small window, which shows
        // that resizing did not lay the answers out anew.
        const int bottom = lastBottom();
        QVERIFY(twipsGeometry(w.Picture1[0]).height() >= bottom);

        // Smaller than its answers: the bar, over the area's height, reaching the last one.
        resizeTo(300);
        const QRect area = twipsGeometry(w.Picture1[0]);
        // The area reaches from its own top to 120 twips above the lower edge of the window.
        QCOMPARE(area.height(), pixelsToTwips(w.height()) - area.y() - 120);
        QVERIFY(area.height() < bottom);
        QVERIFY(w.VScroll1->isVisible());
        // The range is the part that does not fit plus 30 twips. With a bottom at 3030 and an area
        // of 2000 it is 1060; scrolled that far, the last answer ends at 1970, 30 above the edge.
        QCOMPARE(w.VScroll1->maximum(), bottom - area.height() + 30);
        QCOMPARE(twipsGeometry(w.VScroll1).height(), area.height());
        w.VScroll1->setValue(w.VScroll1->maximum());
        QCOMPARE(twipsGeometry(w.Picture1[1]).y() + bottom + 30, area.height());
        // The layout itself is not repeated: the answers keep their places.
        QCOMPARE(lastBottom(), bottom);

        // Large enough again: no bar, the answers back at the top.
        resizeTo(1000);
        QVERIFY(!w.VScroll1->isVisible());
        // The panel must be moved back when the bar goes. Otherwise the answers would stay shifted
        // up with nothing left to scroll them down.
        QCOMPARE(twipsGeometry(w.Picture1[1]).y(), 0);
        QVERIFY(messages->shown.isEmpty());
    }

    void informationWindowParks()
    {
        RunningTest test({.informationWindow = true});
        InformationWindowFrm *info = test.information();
        QVERIFY(info && info->isVisible() && info->Loaded());
        QCOMPARE(info->windowTitle(), QStringLiteral("Informazioni"));
        CommandTool *tool = test.statusTool(QStringLiteral("InformationWindow"));
        QVERIFY(!tool->isVisible());

        // Closing only hides this window: it stays loaded, and its tool in the status bar appears
        // as the way back. Window and tool are never both visible here.
        info->close(); // the close box parks it
        QVERIFY(!info->isVisible());
        QVERIFY(info->Loaded());
        QVERIFY(tool->isVisible());
        // The engine goes on updating the figures in the parked window, but an update must not
        // bring it up again.
        UpdateProgressInfo(test.qn(), AppRunState(), AppEngineServices(), 1);
        QVERIFY(!info->isVisible());

        emit test.main.ActiveBar22().toolClicked(tool);
        QVERIFY(info->isVisible());
        QVERIFY(!tool->isVisible());

        emit info->Picture1->doubleClicked(); // so does a double-click on the band
        QVERIFY(!info->isVisible());
        QVERIFY(tool->isVisible());
    }

    void informationWindowPages()
    {
        RunningTest test({.informationWindow = true});
        InformationWindowFrm *info = test.information();
        info->setTabVisible(1, true);
        info->fpTabPro1->setCurrentIndex(1);
        QCOMPARE(info->windowTitle(), QStringLiteral("Punteggio domanda"));
        // Hiding the page in front makes the first page current. The title follows the page, so it
        // has to change back too.
        info->setTabVisible(1, false);
        QCOMPARE(info->fpTabPro1->currentIndex(), 0);
        QCOMPARE(info->windowTitle(), QStringLiteral("Informazioni"));
        // The window keeps its size whatever is asked for: 3360 by 2340 twips, which is 224 by 156
        // pixels.
        info->resize(600, 600);
        QCOMPARE(info->size(), QSize(3360 / 15, 2340 / 15));
    }

    void informationWindowQuitting()
    {
        RunningTest test({.informationWindow = true});
        InformationWindowFrm *info = test.information();
        // While the program quits, the close is accepted instead of parking the window. Refused,
        // it would hold up the end, and a tool would be left for a window that is going.
        Quitting = true;
        QVERIFY(info->close());
        QVERIFY(!test.statusTool(QStringLiteral("InformationWindow"))->isVisible());
    }

    void informationWindowKeepsItsPlace()
    {
        QPoint moved;
        {
            // The inner block ends the first run, and with it the window, before the globals are
            // read: the place is stored on the way out, in twips. 250 and 170 pixels become 3750
            // and 2550.
            RunningTest test({.informationWindow = true});
            InformationWindowFrm *info = test.information();
            // First use: beside the animation tool, or its fallback when the tool has no place.
            QCOMPARE(info->y(), 120 / 15);
            info->move(250, 170);
            moved = info->pos();
        }
        QCOMPARE(InfoWindowLeft, 250 * 15);
        QCOMPARE(InfoWindowTop, 170 * 15);
        // A second run in the same process reads the stored place, now no longer zero, and must
        // open there instead of beside the tool.
        RunningTest again({.informationWindow = true});
        QCOMPARE(again.information()->pos(), moved);
    }

    void titleBandAndLines()
    {
        RunningTest test({.informationWindow = true});
        InformationWindowFrm *info = test.information();
        const QImage band = info->Picture1->grab().toImage();
        QVERIFY(band.width() > 20);
        // The gradient runs from light cyan at the left towards the button face at the right.
        const int y = band.height() - 1;
        QCOMPARE(band.pixelColor(0, y), QColor(0, 255, 255));
        // The red part tells the gradient's direction: it is 0 in the cyan at the left and has to
        // grow through the middle to the right end.
        const int middle = band.pixelColor(band.width() / 2, y).red();
        const int right = band.pixelColor(band.width() - 1, y).red();
        QVERIFY(0 < middle && middle < right);
        QVERIFY(band.pixelColor(band.width() - 1, y).blue() >= 230);

        const QImage whole = info->grab().toImage();
        const QRect grey = info->Line1[0]->geometry();
        const QRect white = info->Line1[1]->geometry();
        // A grey line with a white one a pixel below makes an engraved rule. If they overlapped or
        // swapped places, the effect would be lost.
        QCOMPARE(white.y() - grey.y(), 1); // 15 twips lower
        QCOMPARE(whole.pixelColor(grey.center()), QColor(128, 128, 128));
        QCOMPARE(whole.pixelColor(white.center()), QColor(Qt::white));
    }

    // The display's order: the automatic objects open, then the object strip is laid out, then
    // the sounds of the question area play.
    void areaSoundPlaysAfterTheObjectsAndTheStrip()
    {
        // Kind 1 is a sound, and placement 6 ties it to the question area, so it plays by itself
        // with the display and not at a button.
        MediaObject sound = headerObject(1, QStringLiteral("Voce"));
        sound.FileName = QStringLiteral("voce.wav");
        sound.Placement = 6;
        RunningTest test({}, {headerObject(0, QStringLiteral("Foto")), sound});
        AppQuestionnaire().data().Questions[AppRunState().questionAt(1)].ObjectPrompt.PromptMode
            = 1;
        auto owned = std::make_unique<StripAtSound>(test.windows);
        StripAtSound *player = owned.get();
        auto previous = setSoundPlayer(std::move(owned));
        // From a question without objects, whose window has no strip.
        test.window->ShowQuestion(2);
        QVERIFY(!test.window->stripVisible(1));
        // The first display has already opened the picture's window once. Without clearing, that
        // entry would stand in the player's note and hide a wrong order.
        test.windows.shown.clear();
        test.window->ShowQuestion(1);
        // Copied before the previous player returns, since the player owning the list is destroyed
        // then. The -1 in the entry shows that the window opened without a button.
        const QStringList heard = player->heard;
        setSoundPlayer(std::move(previous));
        QCOMPARE(heard, QStringList {QStringLiteral("voce.wav strip shown, objects 0:1:0:-1")});
    }

    void objectStripBand()
    {
        // The object strip of the question window carries the same band.
        RunningTest objects({}, {headerObject(0, QStringLiteral("Foto"))});
        // The sample is taken in the first column at half height, where the gradient begins with
        // pure cyan.
        const QImage strip = objects.window->Picture2[1]->grab().toImage();
        QCOMPARE(strip.pixelColor(0, strip.height() / 2), QColor(0, 255, 255));
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its generated meta-object code has to be included right after this.
QTEST_MAIN(TestQuestionFrm)
#include "tst_questionfrm.moc"
