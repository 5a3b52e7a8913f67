/*
 * Checks the steps around showing a question: whether its time has run out, which attached objects
 * open and in what order, the instructions shown once per type, and the removal of scratch files.
 * The object tests pass hooks and a recording window service to ShowQuestionObjects, so that
 * prompts, windows, the header strip and sounds leave a trace that can be compared. Order is part
 * of what is tested there: prompt, objects, strip, sounds. The instruction test keeps one RunState
 * through several calls, as the flags in it decide what is still shown.
 */
#include "question/QuestionShowing.h"

#include "engine/EngineFakes.h"
#include "support/TestEnvironment.h"

#include "core/AppFolders.h"
#include "engine/services/ObjectWindows.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Records every opened object with its modality.
class RecordingObjectWindows final : public ObjectWindows
{
public:
    // The item is the object's index in the question's whole list, counting objects that are
    // skipped, so the two opened ones appear as 0 and 3.
    QStringList opened; // "q:item:file:modal"
    void ShowObjectWindow(const MediaObject &object, int questionIndex, int item, int buttonIndex,
                          bool modal, bool unloadAtEnd) override
    {
        // Objects that open with the question belong to no button and must stay loaded at the end.
        // A failed check returns from this method at once, so the object is then missing from the
        // list as well.
        QCOMPARE(buttonIndex, -1);
        QVERIFY(!unloadAtEnd);
        opened << QStringLiteral("%1:%2:%3:%4")
                      .arg(questionIndex)
                      .arg(item)
                      .arg(object.FileName)
                      .arg(modal ? 1 : 0);
    }
};

MediaObject object(qint16 kind, qint16 placement, const QString &file)
{
    MediaObject o;
    o.ObjectKind = kind;
    o.Placement = placement;
    o.FileName = file;
    return o;
}

// A question with two objects that open with it (a picture and a document), one without a file,
// a thumbnail, and two sounds of the question area.
QuestionRecord questionWithObjects()
{
    QuestionRecord question;
    question.QuestionType = QuestionType::MultipleChoice;
    // The order matters: the object without a file stands between the two that open, and the
    // sounds are mixed with other objects, so both the skipping and the kept order show in the
    // results.
    for (const MediaObject &o :
         {object(0, 5, QStringLiteral("a.png")), object(4, 5, QString()),
          object(1, 6, QStringLiteral("first.wav")), object(4, 5, QStringLiteral("b.rtf")),
          object(0, 7, QStringLiteral("t.png")), object(1, 6, QStringLiteral("second.wav"))})
        question.Objects.append(o);
    return question;
}

} // namespace

class TestQuestionShowing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void timeRunOut_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("timeCount");
        QTest::addColumn<bool>("runOut");
        // Counting up runs out when the count reaches the limit, 30 of 30, and not one tick later;
        // counting down runs out at 0.
        QTest::newRow("counting up, at the limit") << 30 << false << 30 << true;
        QTest::newRow("counting up, below") << 30 << false << 29 << false;
        QTest::newRow("counting down, at 0") << 30 << true << 0 << true;
        QTest::newRow("counting down, time left") << 30 << true << 1 << false;
        // A limit of 0 means no limit. It has to be tested before the count, because a countdown
        // at 0 would otherwise end the question at once.
        QTest::newRow("no limit never runs out") << 0 << true << 0 << false;
        QTest::newRow("no limit, counting up") << 0 << false << 100 << false;
    }
    void timeRunOut()
    {
        QFETCH(int, limit);
        QFETCH(bool, countDown);
        QFETCH(int, timeCount);
        QFETCH(bool, runOut);
        QuestionRecord question;
        question.Timer.Limit = qint16(limit);
        question.Timer.CountDown = countDown ? 1 : 0;
        QuestionState state;
        state.TimeCount = timeCount;
        QCOMPARE(QuestionTimeRunOut(question, state), runOut);
    }

    void missingTextFileMessage()
    {
        // The whole text is compared, path and line break included, so a change of wording has to
        // be made here too.
        QCOMPARE(MissingTextFileMessage(QStringLiteral("/t/q1.txt")),
                 QStringLiteral("Impossibile trovare il file di riferimento /t/q1.txt.\nIl "
                                "questionario potrebbe essere corrotto: impossibile caricare la "
                                "domanda specificata."));
    }

    // The prompt matrix: which objects open, what is asked, and whether the sounds follow.
    void objectPrompt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("promptText");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("suppress");
        QTest::addColumn<QString>("asked"); // "" none, else "ok:" or "yes:" + text
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("sounds");

        // Both objects are expected as modal, the 1 at the end, under the question index 4 that
        // the test passes.
        const QStringList both {QStringLiteral("4:0:a.png:1"), QStringLiteral("4:3:b.rtf:1")};
        const QStringList sounds {QStringLiteral("first.wav"), QStringLiteral("second.wav")};
        const QString builtIn
            = QStringLiteral("yes:Vuoi visualizzare l'oggetto associato a questa domanda?");
        // The answer is Yes here and No in the next row, the opposite of what each mode does. This
        // shows that modes 0 and 1 decide without it.
        QTest::newRow("mode 0 opens none")
            << 0 << QString() << true << 0 << QString() << QStringList() << sounds;
        QTest::newRow("mode 1 opens them")
            << 1 << QString() << false << 0 << QString() << both << sounds;
        QTest::newRow("mode 2, built-in question, Yes")
            << 2 << QString() << true << 0 << builtIn << both << sounds;
        QTest::newRow("mode 2, built-in question, No")
            << 2 << QString() << false << 0 << builtIn << QStringList() << sounds;
        // An own prompt text changes the kind of question as well: it is asked with OK and Cancel,
        // the built-in one with Yes and No.
        QTest::newRow("mode 2, own prompt, OK") << 2 << QStringLiteral("Apri?") << true << 0
                                                << QStringLiteral("ok:Apri?") << both << sounds;
        QTest::newRow("mode 2, own prompt, Cancel")
            << 2 << QStringLiteral("Apri?") << false << 0 << QStringLiteral("ok:Apri?")
            << QStringList() << sounds;
        // An unknown mode acts like 0: nothing is asked or opened, but the sounds still play.
        QTest::newRow("other mode opens none")
            << 7 << QString() << true << 0 << QString() << QStringList() << sounds;
        // Suppressing goes further than a No: the prompt is not asked and the sounds are dropped
        // too, though mode 2 is set.
        QTest::newRow("suppressed: nothing")
            << 2 << QString() << true << 1 << QString() << QStringList() << QStringList();
    }
    void objectPrompt()
    {
        QFETCH(int, mode);
        QFETCH(QString, promptText);
        QFETCH(bool, answer);
        QFETCH(int, suppress);
        QFETCH(QString, asked);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, sounds);

        QuestionRecord question = questionWithObjects();
        question.ObjectPrompt.PromptMode = qint16(mode);
        question.ObjectPrompt.PromptText = promptText;
        question.ObjectPrompt.SuppressObjects = qint16(suppress);

        RecordingObjectWindows windows;
        QString askedText;
        QStringList events;
        QuestionObjectHooks hooks;
        // The hook gives the row's answer at once and notes okCancel as a prefix, so one string
        // holds both the text and the kind of prompt.
        hooks.ask = [&](const QString &text, bool okCancel) {
            askedText = (okCancel ? QStringLiteral("ok:") : QStringLiteral("yes:")) + text;
            events << QStringLiteral("ask");
            return answer;
        };
        QStringList played;
        hooks.playSound = [&](const QString &file) {
            played << file;
            events << QStringLiteral("sound");
        };
        // The strip is laid out once the objects have opened, also when they are suppressed.
        hooks.layoutHeader = [&] {
            // The count is read when the hook runs. A strip laid out too early would give "after 0
            // objects" where 2 are expected.
            events << QStringLiteral("header after %1 objects").arg(windows.opened.size());
        };
        // The stillShown hook is left unset here, so the function has to treat a missing one as a
        // question that is still shown.
        QVERIFY(ShowQuestionObjects(question, 4, &windows, hooks));
        QCOMPARE(askedText, asked);
        QCOMPARE(windows.opened, opened);
        QCOMPARE(played, sounds);
        // The prompt, the objects, the strip, then the sounds.
        QStringList order;
        if (!asked.isEmpty())
            order << QStringLiteral("ask");
        order << QStringLiteral("header after %1 objects").arg(opened.size());
        for (int i = 0; i < sounds.size(); ++i)
            order << QStringLiteral("sound");
        QCOMPARE(events, order);
    }

    // An automatic object's window that ended the test or moved on: neither the strip nor the
    // sounds of a question no longer shown.
    void objectsThatMovedOnStopTheStep()
    {
        QuestionRecord question = questionWithObjects();
        question.ObjectPrompt.PromptMode = 1;
        RecordingObjectWindows windows;
        QStringList events;
        QuestionObjectHooks hooks;
        // The question counts as gone as soon as one window has opened, as if that window had
        // moved the run on.
        hooks.stillShown = [&] {
            return windows.opened.isEmpty();
        };
        hooks.layoutHeader = [&] {
            events << QStringLiteral("header");
        };
        hooks.playSound = [&](const QString &) {
            events << QStringLiteral("sound");
        };
        QVERIFY(!ShowQuestionObjects(question, 4, &windows, hooks));
        // Both objects are still opened: the first one does not end the loop. What the false
        // result stops is the strip and the sounds.
        QCOMPARE(windows.opened.size(), 2);
        QCOMPARE(events, QStringList());
    }

    // Once per run and type, whether or not the type has instructions; empty ones show nothing.
    void typeInstructionsOncePerType()
    {
        Questionnaire questionnaire;
        // Questions are used from 1 to 3. The order and the states carry an unused entry 0, hence
        // the four elements for three questions.
        questionnaire.Questions.reset(0, 3);
        questionnaire.Questions[1].QuestionType = QuestionType::MultipleChoice;
        questionnaire.Questions[2].QuestionType = QuestionType::OpenAnswer;
        questionnaire.Questions[3].QuestionType = QuestionType::MultipleChoice;
        questionnaire.QuestionnaireTexts.TypeInstructions[0]
            = QStringLiteral("Scegli una risposta");
        RunState run;
        run.RunQuestionCount = 3;
        run.QuestionOrder = {0, 1, 2, 3};
        run.QuestionStates.resize(4);
        FakeDialogs dialogs;
        FakeTextBlocks texts;
        EngineServices services;
        services.dialogs = &dialogs;
        services.texts = &texts;
        // Multiple choice comes up at positions 1, 3 and 1 again, the open answer at 2 twice. Only
        // the first visit of a type may show something, so one message is expected.
        for (int position : {1, 2, 3, 1, 2})
            ShowTypeInstructions(questionnaire, run, services, position);
        QCOMPARE(dialogs.messageWindows, QStringList {QStringLiteral("Scegli una risposta")});
        QVERIFY(run.TypeInstructionShown[0]);
        // The open answer has no instructions, yet it is marked as shown. The third flag stays
        // false because no question of that type was visited.
        QVERIFY(run.TypeInstructionShown[1]);
        QVERIFY(!run.TypeInstructionShown[2]);
    }

    void scratchFilesDeleted()
    {
        QVERIFY(EnsureTempFolder());
        const QDir temp(TempFolder());
        // The extension in capitals checks that the match ignores case, also on file systems that
        // tell the two apart; keep.txt checks that other files stay.
        for (const QString &name :
             {QStringLiteral("1.ans"), QStringLiteral("2.CMT"), QStringLiteral("keep.txt")}) {
            QFile file(temp.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DeleteAnswerScratchFiles();
        QVERIFY(!temp.exists(QStringLiteral("1.ans")));
        QVERIFY(!temp.exists(QStringLiteral("2.CMT")));
        QVERIFY(temp.exists(QStringLiteral("keep.txt")));
        DeleteAnswerScratchFiles(); // none left: silent
    }
};

QTEST_GUILESS_MAIN(TestQuestionShowing)
#include "tst_questionshowing.moc"
