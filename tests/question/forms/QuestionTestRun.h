#pragma once

// A test begun in a loaded main window as the begin command starts one, with the real engine;
// only the object windows, the report writers and the result windows are stand-ins.

#include "question/forms/InformationWindowFrm.h"
#include "question/forms/QuestionFrm.h"
#include "shell/QuoriloFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/MessageService.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "core/Questionnaire.h"
#include "core/forms/WindowRegistry.h"
#include "engine/Navigation.h"
#include "engine/ReportOutputs.h"
#include "engine/RunSetup.h"
#include "engine/TestClocks.h"
#include "engine/services/ObjectWindows.h"
#include "engine/services/QuestionWindow.h"
#include "question/InformationWindowPlacement.h"

#include "engine/EngineFakes.h"
#include "engine/RunFakes.h"
#include "support/QuestionnaireBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QQueue>
#include <QTemporaryDir>

#include <functional>

// Object windows as the launcher opens them: a loaded window of the kind's name that carries
// its button's index.
class WindowObjects final : public ObjectWindows
{
public:
    QStringList shown; // "kind:question:item:button"

    void ShowObjectWindow(const MediaObject &object, int questionIndex, int item, int buttonIndex,
                          bool, bool) override
    {
        shown << QStringLiteral("%1:%2:%3:%4")
                     .arg(object.ObjectKind)
                     .arg(questionIndex)
                     .arg(item)
                     .arg(buttonIndex);
        static const QStringList names {
            QStringLiteral("ObjectWindow1Frm"), QStringLiteral("ObjectWindow2Frm"),
            QStringLiteral("ObjectWindow2Frm"), QStringLiteral("ObjectWindow4Frm"),
            QStringLiteral("ObjectWindow5Frm"), QStringLiteral("ObjectWindow6Frm")};
        if (object.ObjectKind > 5)
            return;
        auto *window = new QWidget;
        window->setObjectName(names.at(object.ObjectKind));
        window->setProperty("ButtonIndex", buttonIndex);
        AppWindows().add(window);
        window->show();
    }
};

// The engine's view of the question window: its typed answer, its markers and the captions of
// its true/false boxes; the other answers are not read here.
class FrameWindow final : public QuestionWindow
{
public:
    explicit FrameWindow(QuestionFrm &frame)
        : m_frame(frame)
    { }
    AnswerSnapshot answerSnapshot() const override
    {
        AnswerSnapshot snapshot;
        snapshot.OpenText = m_frame.TXTextControl3->document()->Text();
        snapshot.Markers = m_frame.markerPositions();
        return snapshot;
    }
    void ToggleChoiceBox(int) override { }
    void ToggleTrueMark(int) override { }
    void ToggleFalseMark(int) override { }
    void setOpenAnswerText(const QString &) override { }
    void setListChoice(int, int) override { }
    void setClozeFieldText(int, const QString &) override { }
    void placeMarker(int marker, double left, double top, bool visible) override
    {
        m_frame.placeMarker(marker, left, top, visible);
    }
    void drawTrueFalseCaption(int item, int box, const QString &caption,
                              const QString &toolTip) override
    {
        m_frame.drawTrueFalseCaption(item, box, caption, toolTip);
    }
    void focusAnswerBox() override { }

private:
    QuestionFrm &m_frame;
};

// Answers every box with its script and runs a hook inside the first one, as a modal box lets
// the clocks tick.
class HookedMessages final : public MessageService
{
public:
    QList<MessageRequest> shown;
    QQueue<MessageAnswer> answers;
    std::function<void()> inside;

    MessageAnswer ask(const MessageRequest &request) override
    {
        shown << request;
        if (inside)
            std::exchange(inside, nullptr)();
        return answers.isEmpty() ? defaultAnswer(request.buttons, request.defaultButton)
                                 : answers.dequeue();
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

struct Options
{
    bool interrupt = true;
    bool navigation = false;
    QString reports = QStringLiteral("----"); // per kind: '-' off, 'K' kept, 'L' lost
    bool informationWindow = false; // progress in the window rather than the status band
    int questionLimit = 0; // seconds, counted up
    QString section = QString(); // the first question's section title; empty: no section
};

inline MediaObject headerObject(int kind, const QString &caption)
{
    MediaObject object;
    object.ObjectKind = qint16(kind);
    object.Caption = caption;
    object.FileName = QStringLiteral("object%1.dat").arg(kind);
    object.Placement = 5;
    return object;
}

inline void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A test begun in a loaded main window, as the begin command starts one.
class RunningTest
{
public:
    explicit RunningTest(const Options &options = {}, const QList<MediaObject> &objects = {})
    {
        main.Load(QString());
        QList<QuestionRecord> questions;
        for (int i = 0; i < 3; ++i) {
            QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2);
            // Every question has its text file, as an opened questionnaire has.
            q.TextFile = textFolder.filePath(QStringLiteral("%1.qst").arg(i + 1));
            QFile text(q.TextFile);
            if (!text.open(QIODevice::WriteOnly))
                qFatal("cannot write a question text file");
            text.write(QuestionnaireBuilder::questionBlock(
                QStringLiteral("Domanda %1").arg(i + 1),
                {QStringLiteral("Prima risposta"), QStringLiteral("Seconda risposta")}));
            q.RowHeight = 600;
            q.AnswerBorders = true;
            q.Timer.Limit = qint16(options.questionLimit);
            q.Timer.Visible = -1;
            questions << q;
        }
        questions[0].Objects.reset(0, -1);
        for (const MediaObject &object : objects)
            questions[0].Objects.append(object);
        if (!options.section.isEmpty())
            questions[0].SectionIndex = 1;
        Questionnaire qn = makeQuestionnaire(questions);
        qn.Sections.reset(0, 1);
        qn.Sections[1].Title = options.section;
        qn.QuestionnairePath = QStringLiteral("/test/storia.qrl");
        qn.QuestionnaireTimer.Limit = 10; // minutes, counted up
        qn.QuestionnaireTimer.Visible = -1;
        qn.QuestionnaireOptions.InterruptAllowed = options.interrupt ? -1 : 0;
        qn.QuestionnaireOptions.ShowNavigationButtons = options.navigation ? -1 : 0;
        qn.QuestionnaireOptions.ProgressInStatusBar = options.informationWindow ? 0 : -1;
        if (options.informationWindow)
            qn.QuestionnaireOptions.ProgressItems[0] = -1;
        for (int kind = 0; kind < 4; ++kind) {
            const QChar c = options.reports.at(kind);
            qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = c == u'-' ? 0 : -1;
            qn.InterruptKeepsReport[std::size_t(kind)] = c == u'K' ? -1 : 0;
        }
        AppQuestionnaire().data() = qn;
        begin();
    }
    // A test of the questionnaire that AppQuestionnaire() holds, as the reader loaded it.
    struct Loaded
    { };
    explicit RunningTest(Loaded)
    {
        main.Load(QString());
        begin();
    }
    ~RunningTest()
    {
        if (QuestionFrm *open = QuestionFrm::instance())
            open->unloadQuestionWindow();
        flushDeletions();
        AppEngineServices() = EngineServices();
        Quitting = false;
    }

    void begin()
    {
        const Questionnaire &qn = AppQuestionnaire().data();
        EngineServices &services = AppEngineServices();
        services = EngineServices();
        services.writers = &writers;
        services.results = &results;
        services.objects = &windows;
        BuildReportOutputList(qn, AppReportOutputs());
        AppRunState() = RunState();
        InitTestSession(qn, AppRunState(), 0, 0);

        CommandBar &bar = main.ActiveBar21();
        bar.band(QStringLiteral("barMain"))->setVisible(false);
        bar.band(QStringLiteral("barTest"))->setVisible(true);
        bar.RecalcLayout();
        window = QuestionFrm::Load();
        StartTestTimer(qn, AppRunState(), services, -1);
        ShowQuestionAt(qn, AppRunState(), services, 1);
    }

    QTemporaryDir textFolder;
    const Questionnaire &qn() const { return AppQuestionnaire().data(); }
    PictureButton *button(int index) const { return window->CSCmdBtn1.value(index); }
    QStringList loadedNames() const
    {
        QStringList names;
        for (QWidget *w : AppWindows().windows())
            names << w->objectName();
        return names;
    }
    InformationWindowFrm *information() const
    {
        return main.findChild<InformationWindowFrm *>(QStringLiteral("InformationWindowFrm"));
    }
    CommandTool *statusTool(const QString &name)
    {
        return main.ActiveBar22().band(QStringLiteral("barStatus"))->tool(name);
    }

    QStringList log;
    FakeReportWriters writers {log};
    FakeResultWindows results {log};
    WindowObjects windows;
    QuoriloFrm main;
    QPointer<QuestionFrm> window;
};
