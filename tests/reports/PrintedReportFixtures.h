#pragma once

#include "reports/ReportModel.h"

#include "Platform/PageDocument.h"
#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "engine/EngineClock.h"

#include "support/QuestionnaireBuilder.h"

#include <QStringList>

// The printed report's fixture: the builder's six questions (1 choice, 2 open, 3 true/false not
// checked, 4 matching, 5 cloze, 6 image), their text files holding "Domanda q" and "q.a" for
// answer a; question 2's text may be long enough to cross a page.
inline bool buildPrintedReportQuestionnaire(const QString &path, Questionnaire &loaded,
                                            int question2Lines = 1)
{
    QuestionnaireBuilder builder;
    builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
    Questionnaire &q = builder.questionnaire;
    for (int i = 1; i <= q.QuestionCount; ++i) {
        QStringList answers;
        for (int a = 1; a <= q.Questions[i].AnswerCount; ++a)
            answers << QStringLiteral("%1.%2").arg(i).arg(a);
        QString text = QStringLiteral("Domanda %1").arg(i);
        for (int line = 2; i == 2 && line <= question2Lines; ++line)
            text += QStringLiteral("\nRiga %1 della domanda lunga").arg(line);
        builder.textBlocks << QuestionnaireBuilder::questionBlock(text, answers);
    }
    for (int i = 1; i <= q.QuestionCount; ++i)
        q.Questions[i].CheckMode = i == 3 ? 2 : 0;
    q.Questions[1].AnswerKey = QStringLiteral("1010");
    q.PrintSettings.QuestionNumberStyle = 0;
    return builder.writeTo(path) && LoadQuestionnaireData(path, loaded);
}

// Run positions 1..5: p1 question 2 right, p2 question 1 wrong, p3 question 5 never shown, p4
// question 4 null, p5 question 3 not checked (class wrong).
inline RunState mixedPrintedRun()
{
    RunState run;
    run.RunQuestionCount = 5;
    run.QuestionStates.resize(7);
    run.QuestionOrder = {0, 2, 1, 5, 4, 3, 0};
    for (int i = 1; i <= 6; ++i)
        run.QuestionStates[i].Shown = i != 5 && i != 6;
    run.QuestionStates[2].ResultClass = ResultClass::Correct;
    run.QuestionStates[2].Answer = QStringLiteral("Roma");
    run.QuestionStates[1].ResultClass = ResultClass::Wrong;
    run.QuestionStates[1].Answer = QStringLiteral("0100");
    run.QuestionStates[4].ResultClass = ResultClass::Null;
    run.QuestionStates[3].ResultClass = ResultClass::Wrong;
    run.Judgements.resize(6);
    for (int p : {1, 2, 4})
        run.Judgements[p].Judged = true;
    run.HasCheckedAnswers = true;
    run.ScaleScores = {7.5f, 3.0f, 0.0f};
    run.EvaluationTexts = {QStringLiteral("Ottimo lavoro"), QStringLiteral("Discreto"),
                           QStringLiteral("Da rivedere")};
    run.RunStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
    run.RunEnd = run.RunStart.addSecs(754);
    return run;
}

// Every text drawn on a page of the document, plain and rich, in drawing order; blanks between
// texts are left out.
inline QStringList drawnTexts(const PageDocument &document, int page)
{
    QStringList texts;
    for (const PageOp &op : document.pageOps(page)) {
        if (op.kind == PageOp::Kind::Text && !op.text.trimmed().isEmpty())
            texts << op.text;
        else if (op.kind == PageOp::Kind::RichText && op.rich)
            texts << op.rich->Text();
    }
    return texts;
}

inline QStringList drawnTexts(const PageDocument &document)
{
    QStringList texts;
    for (int page = 1; page <= document.pageCount(); ++page)
        texts << drawnTexts(document, page);
    return texts;
}

// The rules of the detail blocks: the vertical lines of the document, in order.
inline QList<const PageOp *> rulesOf(const PageDocument &document)
{
    QList<const PageOp *> rules;
    for (int page = 1; page <= document.pageCount(); ++page) {
        for (const PageOp &op : document.pageOps(page)) {
            if (op.kind == PageOp::Kind::Line && op.from.x() == op.to.x())
                rules << &op;
        }
    }
    return rules;
}

// A clock one second later at every reading, so documents made one after the other carry
// dates of their own.
class TickingClock final : public EngineClock
{
public:
    mutable QDateTime wallClock = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0));
    std::int64_t elapsedMilliseconds() const override { return 1000; }
    QDateTime now() const override
    {
        wallClock = wallClock.addSecs(1);
        return wallClock;
    }
};
