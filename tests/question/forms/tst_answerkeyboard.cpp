// The six question types answered with the keyboard only, as a respondent who cannot use a
// mouse takes them: Tab through the answers in reading order, Space on a mark, the arrows and
// Space on a picture, the cloze gaps opened from the keyboard; each answer string compared with
// the one the mouse gives. Then the focus shown and scrolled into view, the markers removed, and
// the question window's menu shortcuts during a test.

#include "SixTypes.h"

#include "core/AppFolders.h"
#include "core/CommandIds.h"
#include "core/Environment.h"
#include "core/QuestionnaireDataFile.h"
#include "question/forms/QuestionFrm.h"

#include "support/TestEnvironment.h"

#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace sixtypes;

namespace {

// Where the keyboard's input goes, as the window system sends it: an open menu, else the focus.
QWidget *keyboardTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(keyboardTarget(), key, modifiers);
}

QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Runs steps inside the next modal dialog once it is up; false when none opened.
bool inDialog(const std::function<void()> &open, const std::function<void(QDialog &)> &steps)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            steps(*dialog);
            // A failed step leaves the dialog up: closed here, the test ends instead of waiting.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    open();
    return opened;
}

QList<int> recordedCommands;

} // namespace

class TestAnswerKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(EnsureTempFolder());
    }

    void init()
    {
        messages = std::make_unique<ScriptedMessages>();
        QVERIFY(sixTypes(folder.path()).writeTo(folder.filePath(QStringLiteral("qofile.qop"))));
        QVERIFY(LoadQuestionnaireData(folder.filePath(QStringLiteral("qofile.qop")), loaded));
        test = std::make_unique<AnswerTestRun>(loaded);
        QApplication::setActiveWindow(&test->main);
        QVERIFY(QTest::qWaitForWindowActive(&test->main));
    }
    void cleanup()
    {
        test.reset();
        messages.reset();
    }

    // Each Tab from the shown question lands on the next control in reading order.
    void tabGoesThroughTheAnswersInReadingOrder_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("stops");
        const QString text = QStringLiteral("TXTextControl1");
        QTest::newRow("multiple choice")
            << int(Choice)
            << QStringList {text, QStringLiteral("Picture3(0)"), QStringLiteral("Picture3(1)"),
                            QStringLiteral("Picture3(2)")};
        QTest::newRow("true/false, the true mark first")
            << int(TrueFalse)
            << QStringList {text, QStringLiteral("Picture4a(0)"), QStringLiteral("Picture4b(0)"),
                            QStringLiteral("Picture4a(1)"), QStringLiteral("Picture4b(1)")};
        QTest::newRow("matching") << int(Matching)
                                  << QStringList {text, QStringLiteral("Combo1(0)"),
                                                  QStringLiteral("Combo1(1)")};
        QTest::newRow("cloze: one stop per gap") << int(Cloze) << QStringList {text, text};
        QTest::newRow("picture") << int(Image) << QStringList {text, QStringLiteral("Picture5")};
    }
    void tabGoesThroughTheAnswersInReadingOrder()
    {
        QFETCH(int, position);
        QFETCH(QStringList, stops);
        test->show(position);
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        // The question text, the first stop, is ringed while it has the focus, and only then.
        const auto textRinged = [this] {
            QuestionFrm *w = test->window;
            auto *ring = w->findChild<QWidget *>(QStringLiteral("TextFocusRing"));
            return ring && ring->isVisible()
                && ring->geometry().contains(w->TXTextControl1->geometry())
                && ring->geometry() != w->TXTextControl1->geometry();
        };
        QVERIFY(!textRinged());
        QStringList reached;
        QList<bool> ringed;
        for (int i = 0; i < stops.size(); ++i) {
            press(Qt::Key_Tab);
            reached << focusName();
            ringed << textRinged();
        }
        QCOMPARE(reached, stops);
        for (int i = 0; i < stops.size(); ++i)
            QCOMPARE(ringed.at(i), stops.at(i) == QLatin1String("TXTextControl1"));
        // And back, the same way.
        for (int i = 0; i + 1 < stops.size(); ++i)
            press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), stops.first());
        if (position == Cloze)
            QCOMPARE(test->window->TXTextControl1->KeyboardField(), 1);
    }

    // The keyboard alone gives each type the answer that the mouse gives it.
    void keyboardOnlyAnswers_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("answer");
        QTest::newRow("multiple choice with other text") << int(Choice) << QStringLiteral("101");
        QTest::newRow("open answer") << int(Open) << QStringLiteral("Roma\r\nEUR");
        QTest::newRow("true/false") << int(TrueFalse) << QStringLiteral("12");
        QTest::newRow("matching") << int(Matching) << QStringLiteral("0403");
        QTest::newRow("cloze, a list gap and a typed one")
            << int(Cloze) << QStringLiteral("Roma\tDante");
        QTest::newRow("picture, two markers") << int(Image) << QStringLiteral("11");
    }
    void keyboardOnlyAnswers()
    {
        QFETCH(int, position);
        QFETCH(QString, answer);
        (*messages)->inputs << std::optional<QString>(QStringLiteral("Un gatto"));
        test->show(position);
        QuestionFrm *w = test->window;
        switch (Position(position)) {
        case Choice:
            QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
            press(Qt::Key_Tab, {}, 2);
            press(Qt::Key_Space);
            press(Qt::Key_Tab, {}, 2);
            press(Qt::Key_Space); // "Altro" asks for its text
            QCOMPARE(test->state(position).OtherText, QStringLiteral("Un gatto"));
            break;
        case Open:
            QTRY_COMPARE(focusName(), QStringLiteral("TXTextControl3"));
            QTest::keyClicks(keyboardTarget(), QStringLiteral("Roma"));
            press(Qt::Key_Return);
            QTest::keyClicks(keyboardTarget(), QStringLiteral("EUR"));
            break;
        case TrueFalse:
            QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
            press(Qt::Key_Tab, {}, 2);
            press(Qt::Key_Space); // the first statement is true
            press(Qt::Key_Tab, {}, 3);
            press(Qt::Key_Space); // the second is false
            break;
        case Matching:
            QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
            press(Qt::Key_Tab, {}, 2);
            press(Qt::Key_Down, {}, 3);
            press(Qt::Key_Tab);
            press(Qt::Key_Down, {}, 2);
            break;
        case Cloze:
            QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
            press(Qt::Key_Tab);
            // The list gap: the dialog opens on its alternatives, the second row is ticked with
            // Down and Space and the dialog closed with Enter.
            QVERIFY(inDialog([] { press(Qt::Key_Space); },
                             [](QDialog &) {
                                 // The dialog gives the focus once it is shown.
                                 QTRY_COMPARE(focusName(), QStringLiteral("fpSpread1"));
                                 press(Qt::Key_Down);
                                 press(Qt::Key_Space);
                                 press(Qt::Key_Return);
                             }));
            // Back in the question window, the keyboard is on the gap it left (offscreen, no
            // window manager gives the window back its activation).
            QApplication::setActiveWindow(&test->main);
            QTRY_COMPARE(focusName(), QStringLiteral("TXTextControl1"));
            QCOMPARE(w->TXTextControl1->KeyboardField(), 1);
            press(Qt::Key_Tab);
            QVERIFY(inDialog([] { press(Qt::Key_Return); },
                             [](QDialog &) {
                                 QTRY_COMPARE(focusName(), QStringLiteral("Text1"));
                                 QTest::keyClicks(keyboardTarget(), QStringLiteral("Dante"));
                                 press(Qt::Key_Return);
                             }));
            break;
        case Image:
            QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
            press(Qt::Key_Tab, {}, 2);
            QCOMPARE(focusName(), QStringLiteral("Picture5"));
            // The pointer starts in the middle (100, 50): to the wood, then to the lake.
            press(Qt::Key_Left, {}, 5);
            press(Qt::Key_Space);
            press(Qt::Key_Right, {}, 10);
            press(Qt::Key_Return);
            QCOMPARE(w->markerPositions().at(1).Visible, true);
            break;
        }
        QVERIFY2((*messages)->beeps == 0, "a key was refused");
        test->collect(position);
        QCOMPARE(test->state(position).Answer, answer);
    }

    // Past the last answer Tab goes on to the main window's tools (the workspace would keep it
    // inside the question window), and through them back to the question text; Shift+Tab the
    // other way.
    void tabLeavesForTheToolsAndComesBack()
    {
        test->show(Choice);
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        press(Qt::Key_Tab, {}, 4);
        QCOMPARE(focusName(), QStringLiteral("Picture3(2)"));
        press(Qt::Key_Tab);
        auto *tool = qobject_cast<QToolButton *>(QApplication::focusWidget());
        QVERIFY(tool);
        QVERIFY(!test->window->isAncestorOf(tool));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("Picture3(2)"));
        press(Qt::Key_Tab);
        QStringList tools;
        while (qobject_cast<QToolButton *>(QApplication::focusWidget()) && tools.size() < 30) {
            tools << static_cast<QToolButton *>(QApplication::focusWidget())->text();
            press(Qt::Key_Tab);
        }
        QCOMPARE(focusName(), QStringLiteral("TXTextControl1"));
        QVERIFY2(tools.contains(QStringLiteral("Termina")), qPrintable(tools.join(u'|')));
    }

    // A mark with the focus is ringed; Space held down gives one click, Space with Ctrl none.
    void focusedMarkShownAndSpaceIsOneClick()
    {
        test->show(Choice);
        QuestionFrm *w = test->window;
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        press(Qt::Key_Tab, {}, 2);
        QLabel *box = w->Picture3.at(0);
        QVERIFY(box->hasFocus());
        auto *ring = w->Picture1[1]->findChild<QWidget *>(QStringLiteral("FocusRing"));
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        QVERIFY(ring->geometry().contains(box->geometry()));
        QVERIFY(ring->geometry() != box->geometry());
        QTest::keyPress(box, Qt::Key_Space);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
        QApplication::sendEvent(box, &repeat);
        QTest::keyRelease(box, Qt::Key_Space);
        QCOMPARE(box->property("Tag").toString(), QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(box->property("Tag").toString(), QStringLiteral("1"));
        press(Qt::Key_Tab);
        QVERIFY(ring->geometry().contains(w->Picture3.at(1)->geometry()));
        press(Qt::Key_Tab, Qt::ShiftModifier, 2);
        QCOMPARE(focusName(), QStringLiteral("TXTextControl1"));
        QVERIFY(!ring->isVisible());
    }

    // The picture's keyboard pointer keeps to the picture; Delete removes the marker under it,
    // and with every marker placed the last one moves, as clicks do.
    void pictureMarkersFromTheKeyboard()
    {
        test->show(Image);
        QuestionFrm *w = test->window;
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        press(Qt::Key_Tab, {}, 2);
        auto *pointer = w->Picture5->findChild<QWidget *>(QStringLiteral("KeyboardPointer"));
        QVERIFY(pointer && pointer->isVisible());
        QCOMPARE(pointer->geometry().center(), QPoint(100, 50));
        press(Qt::Key_Left, {}, 30); // stops on the left edge
        QCOMPARE(pointer->geometry().center(), QPoint(0, 50));
        press(Qt::Key_Right, Qt::ShiftModifier, 3);
        QCOMPARE(pointer->geometry().center(), QPoint(3, 50));
        // A marker's centre, in pixels of the picture.
        const auto centre = [w](int marker) {
            const MarkerPosition at = w->markerPositions().at(marker);
            return QPoint((at.Left + at.Width / 2) / 15, (at.Top + at.Height / 2) / 15);
        };
        press(Qt::Key_Space);
        QCOMPARE(centre(0), QPoint(3, 50));
        for (int x : {50, 150})
            press(Qt::Key_Right, Qt::ShiftModifier, x - pointer->geometry().center().x()),
                press(Qt::Key_Space);
        QList<MarkerPosition> markers = w->markerPositions();
        QCOMPARE(markers.size(), 3);
        press(Qt::Key_Down, {}, 3);
        press(Qt::Key_Space); // all three are placed: the third moves
        QCOMPARE(centre(2), QPoint(150, 80));
        press(Qt::Key_Up, {}, 3);
        press(Qt::Key_Delete); // nothing under the pointer any more
        QVERIFY(w->Image3.at(2)->isVisible());
        press(Qt::Key_Down, {}, 3);
        press(Qt::Key_Delete);
        QVERIFY(!w->Image3.at(2)->isVisible());
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(!pointer->isVisible());
        QCOMPARE(w->markerPositions().at(1).Visible, true);
    }

    // Answers below the visible part of a short answer area scroll into view as the keyboard
    // reaches them.
    void focusScrollsTheAnswerIntoView()
    {
        test->question(Choice).RowHeight = 3000;
        test->show(Choice);
        QuestionFrm *w = test->window;
        const auto areaRect = [w] {
            return twipsGeometry(w->Picture1[0]);
        };
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Picture3(2)"));
        QVERIFY(w->VScroll1->isVisible());
        const QRect shown = w->Picture3.at(2)->geometry().translated(w->Picture1[1]->pos());
        QVERIFY2(w->Picture1[0]->rect().contains(shown),
                 qPrintable(QStringLiteral("%1 %2").arg(shown.bottom()).arg(areaRect().height())));
        QVERIFY(w->VScroll1->value() > 0);
    }

    // The shortcuts the question window's menus give work while a test runs: "&Termina" with
    // Shift+F5, and the menu opened with its letter reaches the navigation items.
    // While the cover stands (a pause), no answer control takes input: the keys a respondent
    // answers with, sent straight to each control as if it still had the keyboard, and clicks
    // where each one stands, leave every answer as it was. The keyboard is on the cover, then
    // back on the control that had it.
    void nothingUnderTheCoverTakesInput_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("multiple choice") << int(Choice);
        QTest::newRow("open answer") << int(Open);
        QTest::newRow("true/false") << int(TrueFalse);
        QTest::newRow("matching") << int(Matching);
        QTest::newRow("cloze") << int(Cloze);
        QTest::newRow("picture") << int(Image);
    }
    void nothingUnderTheCoverTakesInput()
    {
        QFETCH(int, position);
        test->show(position);
        QuestionFrm *w = test->window;
        QTRY_VERIFY(QApplication::focusWidget());
        QList<QWidget *> controls {w->TXTextControl1, w->TXTextControl3, w->Picture5};
        for (QWidget *mark : w->Picture3)
            controls << mark;
        for (QWidget *mark : w->Picture4a)
            controls << mark;
        for (QWidget *mark : w->Picture4b)
            controls << mark;
        for (QWidget *list : w->Combo1)
            controls << list;
        controls.removeIf([](const QWidget *c) { return !c->isVisible(); });
        QVERIFY(!controls.isEmpty());
        QWidget *had = controls.last();
        had->setFocus(Qt::TabFocusReason);
        test->collect(position);
        const QString before = test->state(position).Answer;

        w->setCoverVisible(true);
        w->focusAfterPause();
        QCOMPARE(focusName(), QStringLiteral("Picture4"));
        int opened = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++opened;
                modal->close();
            }
        });
        watch.start(10);
        for (QWidget *control : std::as_const(controls)) {
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down, Qt::Key_X,
                                      Qt::Key_Delete, Qt::Key_Backspace})
                QTest::keyClick(control, key);
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
            QTest::mouseDClick(control, Qt::LeftButton, {}, control->rect().center());
            QTest::mouseClick(control, Qt::RightButton, {}, control->rect().center());
        }
        QTest::qWait(50);
        QCOMPARE(opened, 0);
        QCOMPARE(focusName(), QStringLiteral("Picture4"));

        w->setCoverVisible(false);
        w->focusAfterPause();
        QCOMPARE(QApplication::focusWidget(), had);
        test->collect(position);
        QCOMPARE(test->state(position).Answer, before);
        QVERIFY((*messages)->shown.isEmpty());
    }

    void menuShortcutsDuringATest()
    {
        recordedCommands.clear();
        QuestionFrm::setCommandHandler(
            [](int id, const QString &, bool) { recordedCommands << id; });
        test->show(Choice);
        QTRY_COMPARE(focusName(), QStringLiteral("QuestionFrm"));
        press(Qt::Key_Tab, {}, 2); // on a mark, which takes no such key itself
        press(Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(recordedCommands, QList<int> {FinishTestCommand});
        press(Qt::Key_Q, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QCOMPARE(QApplication::activePopupWidget()->objectName(),
                 QStringLiteral("mnuQuestionnaire"));
        press(Qt::Key_A); // "&Avanti"
        QTRY_COMPARE(recordedCommands, (QList<int> {FinishTestCommand, FirstQuestionCommand + 2}));
        QuestionFrm::setCommandHandler(nullptr);
    }

private:
    QTemporaryDir folder;
    Questionnaire loaded;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<AnswerTestRun> test;
};

QTEST_MAIN(TestAnswerKeyboard)
#include "tst_answerkeyboard.moc"
