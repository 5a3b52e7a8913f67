/*
 * Puts a questionnaire into the application-wide state, opens its first question and lets a test
 * move, click and collect answers by position. Both constructors load the main window and hand
 * over to start(), which fills the shared questionnaire, services, report outputs and run state
 * before it loads the question window. Since that state is global, the destructor unloads the
 * window and clears the services. Unlike RunningTest, nothing here calls StartTestTimer.
 */
#pragma once

// A test of given questions begun in a loaded main window with the real engine, its question
// text files written from stored blocks; the object windows, report writers and result windows
// are stand-ins.

#include "QuestionTestRun.h"

#include "Platform/forms/RichTextControl.h"
#include "engine/AnswerStrings.h"
#include "engine/QuestionTextBlocks.h"
#include "question/forms/TwipsGeometry.h"

#include <QLabel>
#include <QTest>

class AnswerTestRun
{
public:
    // blocks[i] is the text block of questions[i].
    AnswerTestRun(QList<QuestionRecord> questions, const QList<QByteArray> &blocks)
    {
        main.Load(QString());
        // The list is taken by value, so the caller's records stay unchanged. Question 0 gets
        // 1.qst, question 1 gets 2.qst; a question without a block gets an empty file.
        for (int i = 0; i < questions.size(); ++i) {
            questions[i].TextFile = folder.filePath(QStringLiteral("%1.qst").arg(i + 1));
            QFile text(questions[i].TextFile);
            if (!text.open(QIODevice::WriteOnly))
                qFatal("cannot write a question text file");
            text.write(blocks.value(i));
            questions[i].Timer.Visible = -1;
        }
        start(makeQuestionnaire(questions));
    }
    // A questionnaire loaded by the program's reader.
    explicit AnswerTestRun(const Questionnaire &loaded)
    {
        main.Load(QString());
        start(loaded);
    }
    ~AnswerTestRun()
    {
        // The window goes first, while the services it may use are still set; the services are
        // reset last because they point to members about to be destroyed.
        if (QuestionFrm *open = QuestionFrm::instance())
            open->unloadQuestionWindow();
        flushDeletions();
        AppEngineServices() = EngineServices();
    }

    void show(int position)
    {
        ShowQuestionAt(AppQuestionnaire().data(), AppRunState(), AppEngineServices(), position);
        QCoreApplication::processEvents();
    }
    void collect(int position)
    {
        CollectAnswer(AppQuestionnaire().data(), AppRunState(), *window, position,
                      TimeoutStatus::None);
    }
    QuestionState &state(int position) { return *AppRunState().stateAt(position); }
    QuestionRecord &question(int position)
    {
        // Positions follow the run's order, so questionAt() translates one into an index of
        // Questions.
        return AppQuestionnaire().data().Questions[AppRunState().questionAt(position)];
    }

    // A left click in the middle of a control, as the respondent gives it.
    static void click(QWidget *control)
    {
        QWidget *target = control;
        // A rich text control takes mouse events on its viewport, not on its outer widget.
        if (auto *text = qobject_cast<RichTextControl *>(control))
            target = text->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    QTemporaryDir folder;
    // Must stay declared before writers and results, which are built with it.
    QStringList log;
    FakeReportWriters writers {log};
    FakeResultWindows results {log};
    WindowObjects windows;
    QuestionTextBlocks texts {AppQuestionnaire().data()};
    QuoriloFrm main;
    QPointer<QuestionFrm> window;

private:
    void start(Questionnaire qn)
    {
        qn.QuestionnairePath = QStringLiteral("/test/prova.qrl");
        qn.QuestionnaireOptions.InterruptAllowed = -1;
        qn.QuestionnaireOptions.ProgressInStatusBar = -1;
        // Assigned in place, so the reference texts was built with stays valid.
        AppQuestionnaire().data() = qn;
        EngineServices &services = AppEngineServices();
        services = EngineServices();
        services.writers = &writers;
        services.results = &results;
        services.objects = &windows;
        services.texts = &texts;
        BuildReportOutputList(AppQuestionnaire().data(), AppReportOutputs());
        AppRunState() = RunState();
        InitTestSession(AppQuestionnaire().data(), AppRunState(), 0, 0);
        CommandBar &bar = main.ActiveBar21();
        bar.band(QStringLiteral("barMain"))->setVisible(false);
        bar.band(QStringLiteral("barTest"))->setVisible(true);
        bar.RecalcLayout();
        window = QuestionFrm::Load();
        main.show();
        show(1);
    }
};
