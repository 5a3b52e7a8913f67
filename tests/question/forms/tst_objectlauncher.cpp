// The launcher with the program's real windows, and the hint chooser.

#include "question/ObjectLaunching.h"
#include "question/forms/HintFrm.h"
#include "question/forms/ObjectWindow1Frm.h"
#include "question/forms/ObjectWindowLauncher.h"

#include "core/CommandIds.h"
#include "core/Environment.h"
#include "shell/ExecuteCommand.h"

#include "QuestionTestRun.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The first loaded window of that name.
QWidget *loaded(const QString &name)
{
    // Matches by object name in registry order. Null means that no such window is loaded, which
    // the tests also use to prove that a window has gone.
    for (QWidget *w : AppWindows().windows()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// Puts title i in Hints[i + 1], so slot 0 exists but keeps its default content. An empty list
// leaves slot 0 alone.
QuestionRecord withHints(const QStringList &titles)
{
    QuestionRecord q;
    // Both bounds are inclusive: three titles give the indexes 0 to 3.
    q.Hints.reset(0, int(titles.size()));
    for (int i = 0; i < titles.size(); ++i)
        q.Hints[i + 1].Title = titles.at(i);
    return q;
}

} // namespace

// Modal windows block their caller, so these tests queue a zero timer before the blocking call.
// Its lambda runs inside the window's own event loop, notes what it sees and closes the window.
// The locals it captures by reference stay alive because the call has not yet returned.
class TestObjectLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the one picture that initTestCase writes and several tests open; the file lasts as
    // long as m_dir.
    QString m_picture;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        m_picture = m_dir.filePath(QStringLiteral("mappa.png"));
        QVERIFY(image.save(m_picture));
    }
    void cleanup() { flushDeletions(); }

    void modalWindowHoldsItsCallerUntilClosed()
    {
        MediaObject picture = headerObject(0, QStringLiteral("Mappa"));
        picture.FileName = m_picture;
        RunningTest test({}, {picture});
        QString seen;
        bool owned = false;
        // Must be queued before ShowObjectWindow, which returns only once the window has closed. A
        // failing QVERIFY in here leaves the lambda only, not the test.
        QTimer::singleShot(0, [&] {
            auto *window
                = qobject_cast<ObjectWindow1Frm *>(loaded(QStringLiteral("ObjectWindow1Frm")));
            QVERIFY(window && window->isVisible());
            seen = window->windowTitle();
            owned = window->parentWidget() == &test.main;
            QCOMPARE(window->ButtonIndex(), -1);
            QCOMPARE(window->windowModality(), Qt::ApplicationModal);
            // Esc ends the modal wait and lets the call below return.
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // The -1 is the button index that the lambda reads back: no button opened this window.
        AppObjectWindowLauncher().ShowObjectWindow(picture, 1, 0, -1, true, false);
        QCOMPARE(seen, QStringLiteral("Mappa"));
        QVERIFY(owned);
        QVERIFY(!loaded(QStringLiteral("ObjectWindow1Frm")));
    }

    void modelessWindowFromAButton()
    {
        MediaObject picture = headerObject(0, QStringLiteral("Mappa"));
        picture.FileName = m_picture;
        RunningTest test({}, {picture});
        // Button clicks reach the launcher through this pointer, so it is set before the first
        // click.
        AppEngineServices().objects = &AppObjectWindowLauncher();
        // The window is modeless, so click() returns with it still open and the checks can follow
        // in line, without a timer.
        test.button(0)->click();
        auto *window = qobject_cast<ObjectWindow1Frm *>(loaded(QStringLiteral("ObjectWindow1Frm")));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->ButtonIndex(), 0);
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QStringLiteral("Mappa"));
        // A second click on the same button closes its window and puts the button in state 1.
        test.button(0)->click();
        QVERIFY(!loaded(QStringLiteral("ObjectWindow1Frm")));
        QCOMPARE(test.button(0)->state(), 1);
    }

    void hintWindowHasTheTitleAndNoOwner()
    {
        RunningTest test;
        Questionnaire qn = test.qn();
        HintRecord hint;
        hint.Title = QStringLiteral("Guarda la mappa");
        hint.Object.ObjectKind = 0;
        hint.Object.Caption = QStringLiteral("Didascalia");
        hint.Object.FileName = m_picture;
        // The hint has to go into the record that questionAt(1) names, since that number is an
        // index into Questions and not a position in the run.
        const int q = AppRunState().questionAt(1);
        qn.Questions[q].Hints.reset(0, 1);
        qn.Questions[q].Hints[1] = hint;
        QString seen;
        // Starts as a real widget, so the later comparison with nullptr can pass only if the
        // lambda ran and found no parent.
        QWidget *owner = &test.main;
        QTimer::singleShot(0, [&] {
            QWidget *window = loaded(QStringLiteral("ObjectWindow1Frm"));
            QVERIFY(window);
            seen = window->windowTitle();
            owner = window->parentWidget();
            window->close();
        });
        ShowHint(qn, AppRunState(), AppEngineServices(), 1, 1, AppObjectWindowLauncher());
        // The hint's own title wins over the caption of its object, "Didascalia".
        QCOMPARE(seen, QStringLiteral("Guarda la mappa"));
        QCOMPARE(owner, nullptr);
        // The single hint switched the command off in both places.
        QVERIFY(!test.main.ActiveBar21()
                     .band(QStringLiteral("barTest"))
                     ->tool(QStringLiteral("mnuHints"))
                     ->isEnabled());
        QVERIFY(!test.window->menuItem(QStringLiteral("mnuQ_Hint"))->isEnabled());
    }

    void chooserListsTheTitlesInOrder()
    {
        ScriptedMessages messages;
        HintFrm chooser(withHints(
            {QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Terzo")}));
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Suggerimenti..."));
        QCOMPARE(chooser.List1->count(), 3);
        QCOMPARE(chooser.List1->item(1)->text(), QStringLiteral("Secondo"));
        QVERIFY(chooser.Command1->isDefault());
        // -1 stands for no line. Otherwise the answer is the zero-based row, not the hint number:
        // row 1 here is "Secondo", stored in Hints[2].
        QCOMPARE(chooser.SelectedHint(), -1);
        chooser.show();
        // OK with no line: the message, and the chooser stays.
        chooser.Command1->click();
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Non è stato selezionato alcun suggerimento.")});
        QVERIFY(chooser.isVisible());
        chooser.List1->setCurrentRow(1);
        chooser.Command1->click();
        QVERIFY(!chooser.isVisible());
        QVERIFY(!chooser.CancelPressed());
        QCOMPARE(chooser.SelectedHint(), 1);
    }

    // Hints numbered 2 to 4 (the array starts above 1): the chooser's second line is hint 3,
    // and the hint shown and the cost charged are hint 3's, whatever the line's index.
    void chosenLineIsTheHintShownAndCharged()
    {
        RunningTest test;
        ScriptedMessages messages;
        const int q = AppRunState().questionAt(1);
        BoundedArray<HintRecord> &hints = AppQuestionnaire().data().Questions[q].Hints;
        hints.reset(2, 4);
        for (int h = 2; h <= 4; ++h) {
            hints[h].Title = QStringLiteral("Aiuto %1").arg(h);
            hints[h].Object.ObjectKind = 9; // a message
            // For this kind the field holds the message text itself, not a path: "Testo 3" comes
            // out as the message.
            hints[h].Object.FileName = QStringLiteral("Testo %1").arg(h);
            hints[h].Cost.reset(0, 0);
            // The cost is added with its sign, so hint 3 takes scale 0 from before to before - 3.
            hints[h].Cost[0] = -float(h);
        }
        AppRunState().RemainingHints = -1;
        const float before = AppRunState().ScaleScores.value(0);
        QStringList lines;
        QTimer::singleShot(0, [&] {
            auto *chooser = qobject_cast<HintFrm *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            for (int row = 0; row < chooser->List1->count(); ++row)
                lines << chooser->List1->item(row)->text();
            // Row 1 counts from the lower bound 2, giving hint 3. Taking row + 1 as the hint
            // number would show and charge hint 2.
            chooser->List1->setCurrentRow(1);
            chooser->Command1->click();
        });
        ExecuteCommand(HintCommand);
        QCOMPARE(lines,
                 (QStringList {QStringLiteral("Aiuto 2"), QStringLiteral("Aiuto 3"),
                               QStringLiteral("Aiuto 4")}));
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("Testo 3")});
        QCOMPARE(AppRunState().ScaleScores.value(0), before - 3);
    }

    void chooserCancelled_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Annulla") << false;
        QTest::newRow("close box") << true;
    }
    void chooserCancelled()
    {
        QFETCH(bool, closeBox);
        HintFrm chooser(withHints({QStringLiteral("Primo"), QStringLiteral("Secondo")}));
        chooser.show();
        // With a line selected, CancelPressed has to come from the way of closing and not from an
        // empty choice.
        chooser.List1->setCurrentRow(0);
        if (closeBox)
            chooser.close();
        else
            chooser.Command2->click();
        QVERIFY(!chooser.isVisible());
        QVERIFY(chooser.CancelPressed());
    }
};

QTEST_MAIN(TestObjectLauncher)
#include "tst_objectlauncher.moc"
