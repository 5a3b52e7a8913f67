#pragma once

// Fakes of the windows the engine talks to, and small questionnaire fixtures, for the engine's
// tests. Header-only: every test executable includes what it needs.

#include "core/Questionnaire.h"
#include "engine/RandomSource.h"
#include "engine/services/EngineDialogs.h"
#include "engine/services/ObjectWindows.h"
#include "engine/services/QuestionWindow.h"
#include "engine/services/TextBlocks.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QQueue>
#include <QStringList>

// A picture marker of the usual 240-twip size, its top left corner at (left, top) in twips.
inline MarkerPosition markerAt(bool visible, double left, double top)
{
    MarkerPosition m;
    m.Visible = visible;
    m.Left = left;
    m.Top = top;
    m.Width = 240;
    m.Height = 240;
    return m;
}

// The answer controls of one question, as a window would hold them; the toggles behave like the
// window's click handlers (a true mark clears the false mark of its row and back).
class FakeQuestionWindow final : public QuestionWindow
{
public:
    AnswerSnapshot state;
    QStringList calls;

    AnswerSnapshot answerSnapshot() const override { return state; }
    void ToggleChoiceBox(int index) override
    {
        calls << QStringLiteral("choice %1").arg(index);
        state.ChoiceMarks[index] = !state.ChoiceMarks[index];
    }
    void ToggleTrueMark(int index) override
    {
        calls << QStringLiteral("true %1").arg(index);
        state.TrueMarks[index] = !state.TrueMarks[index];
        if (state.TrueMarks[index])
            state.FalseMarks[index] = false;
    }
    void ToggleFalseMark(int index) override
    {
        calls << QStringLiteral("false %1").arg(index);
        state.FalseMarks[index] = !state.FalseMarks[index];
        if (state.FalseMarks[index])
            state.TrueMarks[index] = false;
    }
    void setOpenAnswerText(const QString &text) override { state.OpenText = text; }
    void setListChoice(int item, int entry) override { state.ListChoices[item] = entry; }
    void setClozeFieldText(int field, const QString &text) override
    {
        state.ClozeFields[field] = text;
    }
    void placeMarker(int marker, double left, double top, bool visible) override
    {
        MarkerPosition &m = state.Markers[marker];
        m.Left = left;
        m.Top = top;
        m.Visible = visible;
    }
    void drawTrueFalseCaption(int item, int box, const QString &caption,
                              const QString &toolTip) override
    {
        calls << QStringLiteral("caption %1 %2 %3 %4").arg(item).arg(box).arg(caption, toolTip);
    }
    void focusAnswerBox() override { calls << QStringLiteral("focus"); }
};

class FakeDialogs final : public EngineDialogs
{
public:
    QStringList messageWindows;
    QList<int> manualChecks; // positions asked
    QQueue<int> manualAnswers; // classes answered, 0 when the script ran out
    QStringList feedbackBoxes; // before|sentence|after

    void showMessageWindow(const QString &text) override { messageWindows << text; }
    int manualCheck(int position) override
    {
        manualChecks << position;
        return manualAnswers.isEmpty() ? 0 : manualAnswers.dequeue();
    }
    void showFeedbackBox(const QString &before, const QString &richSentence,
                         const QString &after) override
    {
        feedbackBoxes << before + u'|' + richSentence + u'|' + after;
    }
};

// Text blocks by question: answerBlocks[q][block - 1], messageBlocks[q][number]. A text counts
// as visible when it holds something other than blanks and the marker "{\rtf1}" of an empty
// rich text.
class FakeTextBlocks final : public TextBlocks
{
public:
    QHash<int, QStringList> answerBlocks;
    QHash<int, QHash<int, QString>> messageBlocks;

    QString answerBlockPlainText(int questionIndex, int block) override
    {
        return answerBlocks.value(questionIndex).value(block - 1);
    }
    QString messageBlock(int questionIndex, int number) override
    {
        return messageBlocks.value(questionIndex).value(number);
    }
    bool hasVisibleText(const QString &text) override
    {
        QString rest = text;
        rest.remove(QStringLiteral("{\\rtf1}"));
        return !rest.trimmed().isEmpty();
    }
};

class FakeObjectWindows final : public ObjectWindows
{
public:
    QStringList opened; // "q:item:file"

    void ShowObjectWindow(const MediaObject &object, int questionIndex, int item, int buttonIndex,
                          bool modal, bool unloadAtEnd) override
    {
        Q_UNUSED(buttonIndex);
        Q_UNUSED(modal);
        Q_UNUSED(unloadAtEnd);
        opened << QStringLiteral("%1:%2:%3").arg(questionIndex).arg(item).arg(object.FileName);
    }
};

// Answers its values in turn, then 0.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> values)
        : m_values(std::move(values))
    { }
    double next() override { return m_values.isEmpty() ? 0.0 : m_values.takeFirst(); }

private:
    QList<double> m_values;
};

// Installs a random source for a test's lifetime.
class RandomScope
{
public:
    explicit RandomScope(std::unique_ptr<RandomSource> source)
        : m_previous(setRandomSource(std::move(source)))
    { }
    ~RandomScope() { setRandomSource(std::move(m_previous)); }

private:
    std::unique_ptr<RandomSource> m_previous;
};

// A question of a type with n answers and every point table present for `scales` scales.
inline QuestionRecord makeQuestion(QuestionType type, int n, int scales = 1)
{
    QuestionRecord q;
    q.QuestionType = type;
    q.AnswerCount = qint16(n);
    q.MinAnswers = 0;
    q.MaxAnswers = qint16(n);
    q.ResultPoints.reset(0, 2, 0, scales - 1);
    q.AnswerPoints.reset(0, qMax(0, n - 1), 0, scales - 1);
    return q;
}

// A questionnaire holding the given questions as 1, 2, ...; scales 0 to scales - 1.
inline Questionnaire makeQuestionnaire(const QList<QuestionRecord> &questions, int scales = 1)
{
    Questionnaire qn;
    qn.QuestionCount = qint16(questions.size());
    qn.Questions.reset(0, int(questions.size()));
    for (int i = 0; i < questions.size(); ++i)
        qn.Questions[i + 1] = questions.at(i);
    qn.ScoreScales.reset(0, scales - 1);
    qn.QuestionnaireOptions.QuestionsToPresent = -1;
    return qn;
}

// TypeData of an image question with the given areas (polygons in pixels).
inline QString imageTypeData(const QList<QList<QPoint>> &areas)
{
    auto four = [](int v) {
        return QString::number(v).rightJustified(4, u'0');
    };
    const QString path = QStringLiteral("pic.png");
    QString data
        = four(int(path.size())) + path + four(320) + four(200) + four(int(areas.size()) - 1);
    for (int a = 0; a < areas.size(); ++a) {
        const QString name = QStringLiteral("Area%1").arg(a);
        data += four(int(name.size())) + name;
    }
    for (const QList<QPoint> &area : areas) {
        data += four(int(area.size()));
        for (const QPoint &p : area)
            data += four(p.x()) + four(p.y());
    }
    return data;
}

inline QList<QPoint> rect(int left, int top, int right, int bottom)
{
    return {QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)};
}
