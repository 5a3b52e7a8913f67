// Each of the six question types shown in the question window, from a questionnaire written in
// the stored format and read back by the program's own reader.

#include "question/forms/QuestionFrm.h"
#include "question/forms/TwipsGeometry.h"

#include "Platform/MessageService.h"
#include "Platform/SoundPlayer.h"
#include "Platform/forms/QtSoundPlayer.h"
#include "Platform/forms/RichTextControl.h"
#include "core/AppFolders.h"
#include "core/DrawingHelpers.h"
#include "core/Environment.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "engine/HotspotAreas.h"
#include "engine/Navigation.h"
#include "engine/RunState.h"

#include "QuestionTestRun.h"
#include "engine/EngineFakes.h"
#include "support/DisplaySample.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString answerText(int question, int answer)
{
    return QStringLiteral("Risposta %1 della domanda %2").arg(answer).arg(question);
}

bool libraryLoaded(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

} // namespace

class TestQuestionTypes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    // Loads the written questionnaire afresh, as an open does, with the answers shuffled by a
    // fixed draw: the choice answers come as 4, 3, 2, 1 and the statements as 3, 2, 1.
    void load()
    {
        ScriptedMessages messages;
        QVERIFY(LoadQuestionnaireData(m_file));
        QVERIFY(messages->shown.isEmpty());
    }

    void show(RunningTest &test, int position)
    {
        test.window->setTimerEnabled(1, false);
        AppRunState().CurrentPosition = position;
        test.window->ShowQuestion(position);
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        const QString picture = QDir(m_dir.path()).filePath(QStringLiteral("mappa.png"));
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture, "PNG"));
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("tipi.qop"));
        QVERIFY(displaySample(picture).writeTo(m_file));
    }

    void cleanup() { HotspotRegions().clear(); }

    // The list types build one mark part and one answer text per answer; the texts of the
    // choice and true/false questions stand at their shuffled places, a matching question's
    // never move.
    void listTypes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("shown"); // author's answer at each display place
        QTest::addColumn<int>("marksPerAnswer");
        QTest::newRow("multiple choice") << 1 << QList<int> {4, 3, 2, 1} << 1;
        QTest::newRow("true/false") << 3 << QList<int> {3, 2, 1} << 2;
        QTest::newRow("matching") << 4 << QList<int> {1, 2, 3} << 1;
    }
    void listTypes()
    {
        QFETCH(int, position);
        QFETCH(QList<int>, shown);
        QFETCH(int, marksPerAnswer);
        load();
        RandomScope draw(std::make_unique<ScriptedRandom>(QList<double>(7, 0.99)));
        RunningTest test(RunningTest::Loaded {});
        QuestionFrm &w = *test.window;
        show(test, position);
        QCOMPARE(w.TXTextControl2.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(w.TXTextControl2.at(i)->document()->Text(), answerText(position, shown[i]));
            QVERIFY(w.TXTextControl2.at(i)->isVisible());
        }
        const int marks
            = int(w.Picture3.size() + w.Picture4a.size() + w.Picture4b.size() + w.Combo1.size());
        QCOMPARE(marks, marksPerAnswer * int(shown.size()));
        for (QComboBox *list : std::as_const(w.Combo1)) {
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->itemText(2), QStringLiteral("Parigi"));
        }
        QVERIFY(!w.TXTextControl3->isVisible());
        QVERIFY(!w.VSViewPort1->isVisible());
        QCOMPARE(w.TXTextControl1->document()->Text(),
                 QStringLiteral("Testo della domanda %1: perché?").arg(position));
    }

    // An open question: the typed box, and the accepted answers read from its own text.
    void openAnswer()
    {
        load();
        RunningTest test(RunningTest::Loaded {});
        QuestionFrm &w = *test.window;
        show(test, 2);
        QVERIFY(w.TXTextControl3->isVisible());
        QVERIFY(w.TXTextControl2.isEmpty());
        QCOMPARE(AppRunState().stateAt(2)->AcceptedTexts, QStringList {answerText(2, 1)});
    }

    // The open answer typed into the box is judged, on leaving the question with each answer
    // checked, by the engine against the accepted answers the display read.
    void typedOpenAnswerJudgedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ResultClass>("judged");
        QTest::newRow("accepted") << answerText(2, 1) << ResultClass::Correct;
        QTest::newRow("another") << QStringLiteral("Milano") << ResultClass::Wrong;
    }
    void typedOpenAnswerJudgedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(ResultClass, judged);
        load();
        Questionnaire &qn = AppQuestionnaire().data();
        qn.QuestionnaireOptions.CheckingMode = CheckEachAnswer;
        qn.QuestionnaireOptions.ShowNavigationButtons = -1;
        QuestionRecord &open = qn.Questions[2];
        open.CheckMode = AutomaticCheck;
        RunningTest test(RunningTest::Loaded {});
        QuestionFrm &w = *test.window;
        FrameWindow engineView(w);
        AppEngineServices().window = &engineView;
        show(test, 2);
        QTRY_VERIFY(w.TXTextControl3->hasFocus());
        QTest::keyClicks(w.TXTextControl3, typed);
        NavigateToQuestion(qn, AppRunState(), AppEngineServices(), 3, 0, false);
        AppEngineServices().window = nullptr;
        QCOMPARE(AppRunState().CurrentPosition, 3);
        QCOMPARE(AppRunState().stateAt(2)->Answer, typed);
        QVERIFY(AppRunState().Judgements.at(2).Judged);
        QCOMPARE(AppRunState().Judgements.at(2).ResultClass, judged);
    }

    // A cloze question has its gaps in the text: a text box 2500 high and no answer controls.
    void cloze()
    {
        load();
        RunningTest test(RunningTest::Loaded {});
        QuestionFrm &w = *test.window;
        show(test, 5);
        QCOMPARE(twipsGeometry(w.TXTextControl1).height(), 2500);
        QVERIFY(w.TXTextControl2.isEmpty());
        QVERIFY(!w.TXTextControl3->isVisible());
        QVERIFY(!w.VSViewPort1->isVisible());
    }

    // An image question: its picture in the viewport, its areas and its hidden markers.
    void imageAreas()
    {
        load();
        RunningTest test(RunningTest::Loaded {});
        QuestionFrm &w = *test.window;
        show(test, 6);
        QVERIFY(w.VSViewPort1->isVisible());
        QCOMPARE(w.Picture5->pixmap().size(), QSize(320, 200));
        QCOMPARE(w.Image3.size(), 2);
        QCOMPARE(HotspotRegions().size(), 1);
        QCOMPARE(HotspotRegions().at(0).AreaName, QStringLiteral("Mare"));
        QVERIFY(w.TXTextControl2.isEmpty());
    }

    // A question whose time ran out keeps the cover with its caption and builds nothing.
    void timeOutCover()
    {
        load();
        QuestionRecord &timed = AppQuestionnaire().data().Questions[4];
        timed.Timer.Limit = 30;
        timed.Timer.CountDown = 0;
        timed.Timer.UnitIsSeconds = -1;
        RunningTest test(RunningTest::Loaded {});
        AppRunState().stateAt(4)->TimeCount = 30;
        show(test, 4);
        QVERIFY(test.window->coverVisible());
        QCOMPARE(test.window->Label1->text(),
                 QStringLiteral("Il tempo a disposizione per questa domanda è scaduto"));
        QVERIFY(test.window->Combo1.isEmpty());
    }

    // A question whose text file is gone: one critical box, and the question stands.
    void missingTextFile()
    {
        load();
        ScriptedMessages messages;
        RunningTest test(RunningTest::Loaded {});
        messages->clear();
        QVERIFY(QFile::remove(AppQuestionnaire().data().Questions[3].TextFile));
        show(test, 3);
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Critical);
        QVERIFY(!test.window->coverVisible());
        QCOMPARE(test.window->Picture4a.size(), 3);
    }

    // Showing every type of a questionnaire without sounds, with the program's own sound
    // player, leaves the media libraries unloaded; the first sound would load them.
    void noMediaLibrary()
    {
        auto owned = std::make_unique<QtSoundPlayer>();
        QtSoundPlayer *player = owned.get();
        auto previous = setSoundPlayer(std::move(owned));
        load();
        {
            RunningTest test(RunningTest::Loaded {});
            for (int position = 1; position <= 6; ++position)
                show(test, position);
            QVERIFY(!test.window->coverVisible());
        }
        QVERIFY(!libraryLoaded("libQt6Multimedia"));
        QVERIFY(!libraryLoaded("libqomedia"));
        QVERIFY(player->loadModule());
        QVERIFY(libraryLoaded("libQt6Multimedia"));
        setSoundPlayer(std::move(previous));
    }
};

QTEST_MAIN(TestQuestionTypes)
#include "tst_questiontypes.moc"
