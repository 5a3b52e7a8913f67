/*
 * Turns what the respondent did in the question window into an answer string, with one coding per
 * question type, and reads such strings back. CollectAnswer runs the chain: BuildAnswerString
 * codes the window's snapshot, ApplyTimeoutForm may replace the result when time has run out, and
 * GetAnswerString puts shuffled items back into the question's own order. DisplayAnswer keeps the
 * order on the screen, Answer the question's order. IsTimedOutAnswer recognises what
 * TimedOutAnswer writes, so the two must change together.
 */
#include "AnswerStrings.h"

#include "Platform/Units.h"
#include "engine/HotspotAreas.h"
#include "engine/TextNumber.h"

#include <algorithm>

namespace {

int itemCount(const QuestionRecord &question)
{
    return qMax(0, int(question.AnswerCount));
}

QString fourDigits(qint64 value)
{
    // The clamp keeps the field exactly four characters wide, on which the fixed offsets in
    // ParseMarkerData depend: 37 becomes 0037 and 12000 becomes 9999.
    return QString::number(std::clamp<qint64>(value, 0, 9999)).rightJustified(4, u'0');
}

// Empty and one-character strings count as repeated too, since the loop finds nothing that
// differs.
bool isOneRepeatedCharacter(const QString &text)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != text.at(0))
            return false;
    }
    return true;
}

} // namespace

QString TimedOutText()
{
    return QStringLiteral("## (Tempo scaduto) ##");
}

QString BlankAnswer(const QuestionRecord &question)
{
    const int n = itemCount(question);
    // With 3 items this gives 000, for matching 010101 because 01 stands for no choice, and for
    // cloze two tabs, which split into three empty gaps.
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
    case QuestionType::TrueFalse:
    case QuestionType::ImageAreas:
        return QString(n, u'0');
    case QuestionType::Matching:
        return QStringLiteral("01").repeated(n);
    case QuestionType::Cloze:
        return QString(qMax(0, n - 1), u'\t');
    case QuestionType::OpenAnswer:
    default:
        return {};
    }
}

QString TimedOutAnswer(const QuestionRecord &question)
{
    const int n = itemCount(question);
    // The digit 9 marks a run-out clock because BuildAnswerString writes only 0, 1 and 2 for these
    // types.
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
    case QuestionType::TrueFalse:
    case QuestionType::ImageAreas:
        return QString(n, u'9');
    case QuestionType::Matching:
        return QString(2 * n, u'9');
    case QuestionType::OpenAnswer:
        return TimedOutText();
    case QuestionType::Cloze:
        // With 3 gaps the marker carries one tab, while a collected answer of 3 fields carries
        // two, so the marker's text typed into a gap does not make the strings equal.
        return TimedOutText() + QString(qMax(0, n - 2), u'\t');
    default:
        return {};
    }
}

bool IsTimedOutAnswer(const QuestionRecord &question, const QString &answer)
{
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
    case QuestionType::TrueFalse:
    case QuestionType::ImageAreas:
    case QuestionType::Matching:
        // With no items the marker is itself an empty string, so an empty answer has to be ruled
        // out first.
        return !answer.isEmpty() && answer == TimedOutAnswer(question);
    case QuestionType::OpenAnswer:
    case QuestionType::Cloze:
        // The whole string: a respondent may type the marker's text into a gap.
        return answer == TimedOutAnswer(question);
    default:
        return false;
    }
}

QPoint MarkerCentre(const MarkerPosition &marker, double twipsPerPixelX, double twipsPerPixelY)
{
    // At least one twip per pixel is assumed, which keeps the divisions below from dividing by
    // zero.
    const qint64 tppX = qMax<qint64>(1, roundHalfEven(twipsPerPixelX));
    const qint64 tppY = qMax<qint64>(1, roundHalfEven(twipsPerPixelY));
    // The centre is found in twips and then divided down, dropping the fraction: Left 300 and
    // Width 240 at 15 twips per pixel give 420 / 15 = 28. The result is held to the 16-bit range.
    const qint64 x = roundHalfEven(marker.Left + double(roundHalfEven(marker.Width) / 2)) / tppX;
    const qint64 y = roundHalfEven(marker.Top + double(roundHalfEven(marker.Height) / 2)) / tppY;
    return QPoint(int(std::clamp<qint64>(x, -32768, 32767)),
                  int(std::clamp<qint64>(y, -32768, 32767)));
}

QString MarkerGroup(int number, bool visible, int areaNumber, double left, double top)
{
    // Negative positions are stored as 0, since the group has no room for a sign. Marker 0,
    // visible, in area 2 at 300, 450 becomes 00001000203000450.
    const qint64 l = left > 0 ? roundHalfEven(left) : 0;
    const qint64 t = top > 0 ? roundHalfEven(top) : 0;
    return fourDigits(number) + (visible ? u'1' : u'0') + fourDigits(areaNumber) + fourDigits(l)
        + fourDigits(t);
}

QList<MarkerPosition> ParseMarkerData(const QString &markerData)
{
    QList<MarkerPosition> markers;
    // Groups are 17 characters long: number 4, visible 1, area 4, left 4, top 4. An incomplete
    // group at the end is ignored, and number and area are not read back.
    for (qsizetype start = 0; start + 17 <= markerData.size(); start += 17) {
        MarkerPosition marker;
        marker.Visible = markerData.at(start + 4) == u'1';
        marker.Left = textNumber(markerData.mid(start + 9, 4));
        marker.Top = textNumber(markerData.mid(start + 13, 4));
        markers.append(marker);
    }
    return markers;
}

CollectedAnswer BuildAnswerString(const QuestionRecord &question, const AnswerSnapshot &snapshot)
{
    CollectedAnswer result;
    const int n = itemCount(question);
    QString &s = result.DisplayAnswer;
    switch (question.QuestionType) {
    case QuestionType::MultipleChoice:
        for (int i = 0; i < n; ++i)
            s += snapshot.ChoiceMarks.value(i) ? u'1' : u'0';
        result.NothingAnswered = !s.contains(u'1');
        break;
    case QuestionType::OpenAnswer:
        s = snapshot.OpenText;
        result.NothingAnswered = s.isEmpty();
        break;
    case QuestionType::TrueFalse:
        for (int i = 0; i < n; ++i) {
            // If both marks of a statement were set, true would win; a missing mark counts as not
            // set.
            if (snapshot.TrueMarks.value(i))
                s += u'1';
            else if (snapshot.FalseMarks.value(i))
                s += u'2';
            else
                s += u'0';
        }
        result.NothingAnswered = !s.contains(u'1') && !s.contains(u'2');
        break;
    case QuestionType::Matching: {
        bool anySet = false;
        for (int i = 0; i < n; ++i) {
            // Codes are two digits; 99 stays the timed-out marker's.
            const int entry = qBound(0, snapshot.ListChoices.value(i), 97);
            anySet = anySet || entry > 0;
            s += QString::number(entry + 1).rightJustified(2, u'0');
        }
        result.NothingAnswered = !anySet;
        break;
    }
    case QuestionType::Cloze:
        result.NothingAnswered = true;
        for (const QString &field : snapshot.ClozeFields) {
            // A field that begins and ends with two underscores counts as unfilled and leaves an
            // empty piece. The fields "__1__" and "sole" therefore give a tab followed by "sole".
            if (field.startsWith(QLatin1String("__")) && field.endsWith(QLatin1String("__"))) {
                s += u'\t';
            } else {
                s += field + u'\t';
                result.NothingAnswered = false;
            }
        }
        // Each field appended a tab, so the last one is surplus and would add a gap when the
        // answer is split.
        if (!s.isEmpty())
            s.chop(1);
        break;
    case QuestionType::ImageAreas: {
        const QList<HotspotRegion> regions = ParseHotspotRegions(question.TypeData);
        // Centres are worked out once and share their index with the snapshot's markers, for both
        // loops below.
        QList<QPoint> centres;
        for (const MarkerPosition &marker : snapshot.Markers)
            centres.append(MarkerCentre(marker, snapshot.TwipsPerPixelX, snapshot.TwipsPerPixelY));
        for (int a = 0; a < n; ++a) {
            bool hit = false;
            // The search stops at the first visible marker inside the area, so several markers in
            // one area still give a single 1.
            for (int t = 0; t < snapshot.Markers.size() && !hit; ++t) {
                hit = snapshot.Markers.at(t).Visible && a < regions.size()
                    && IsPointInRegion(regions.at(a), centres.at(t).x(), centres.at(t).y());
            }
            s += hit ? u'1' : u'0';
        }
        // A marker that hits no area counts as nothing answered here, although its group is still
        // stored below.
        result.NothingAnswered = !s.contains(u'1');
        // Regions beyond the question's item count are left out, so an area number stored in a
        // group refers to a flag in the answer.
        const QList<HotspotRegion> ownAreas = regions.mid(0, n);
        for (int t = 0; t < snapshot.Markers.size(); ++t) {
            const MarkerPosition &marker = snapshot.Markers.at(t);
            const int area = FirstRegionAt(ownAreas, centres.at(t).x(), centres.at(t).y()) + 1;
            result.MarkerData += MarkerGroup(t, marker.Visible, area, marker.Left, marker.Top);
        }
        result.Markers = snapshot.Markers;
        break;
    }
    default:
        break;
    }
    return result;
}

QString ApplyTimeoutForm(const QuestionRecord &question, const QString &answer,
                         bool nothingAnswered, TimeoutStatus status)
{
    const int type = int(question.QuestionType);
    if (type < 1 || type > 6)
        return answer;
    // Mode 2 keeps the collected answer when the question's time is up. Mode 1 blanks it unless an
    // answer is required; other cases get the timed-out marker.
    if (status == TimeoutStatus::QuestionTimeUp && question.Timer.TimeOutMode != 2) {
        if (question.Timer.TimeOutMode == 1 && !question.AnswerRequired())
            return BlankAnswer(question);
        return TimedOutAnswer(question);
    }
    // When the whole test runs out, only a required question left without an answer is marked.
    if (status == TimeoutStatus::TestTimeUp && question.AnswerRequired() && nothingAnswered)
        return TimedOutAnswer(question);
    return answer;
}

bool HasShuffledAnswers(const QuestionRecord &question)
{
    // Other question types ignore the ShuffleAnswers setting and keep one order throughout.
    return question.ShuffleAnswers != 0
        && (question.QuestionType == QuestionType::MultipleChoice
            || question.QuestionType == QuestionType::TrueFalse);
}

void CollectAnswer(const Questionnaire &questionnaire, RunState &run, const QuestionWindow &window,
                   int position, TimeoutStatus timeoutStatus)
{
    const int q = run.questionAt(position);
    QuestionState *state = run.questionState(q);
    if (!state || !questionnaire.Questions.contains(q))
        return;
    const QuestionRecord &question = questionnaire.Questions[q];
    const AnswerSnapshot snapshot = window.answerSnapshot();
    const CollectedAnswer collected = BuildAnswerString(question, snapshot);
    state->DisplayAnswer = ApplyTimeoutForm(question, collected.DisplayAnswer,
                                            collected.NothingAnswered, timeoutStatus);
    // Marker data is stored as collected even when the answer string was replaced on time-out.
    state->MarkerData = collected.MarkerData;
    state->Markers = collected.Markers;
    // The scale is kept beside the markers, so their centres can be computed later as they were at
    // this moment.
    state->TwipsPerPixelX = snapshot.TwipsPerPixelX;
    state->TwipsPerPixelY = snapshot.TwipsPerPixelY;
    // This has to come after DisplayAnswer is set, because GetAnswerString reads it from the
    // state.
    state->Answer = GetAnswerString(questionnaire, run, q);
}

QString GetAnswerString(const Questionnaire &questionnaire, const RunState &run, int questionIndex)
{
    const QuestionState *state = run.questionState(questionIndex);
    if (!state)
        return {};
    const QString &d = state->DisplayAnswer;
    const QuestionRecord &question = questionnaire.Questions[questionIndex];
    // A string of one repeated character reads the same in any order, so blank and timed-out
    // answers pass through unchanged.
    if (!HasShuffledAnswers(question) || isOneRepeatedCharacter(d))
        return d;
    QString result;
    const int n = itemCount(question);
    for (int j = 1; j <= n; ++j) {
        // answerOrder gives the place on the screen of item j. With places 2, 3, 1 and the display
        // answer 100, the items read 0, 0 and 1, so the result is 001.
        const int shown = run.answerOrder(questionIndex, j);
        // A place outside the display answer yields 0, which keeps the result at one character per
        // item.
        result += shown >= 1 && shown <= d.size() ? d.at(shown - 1) : QChar(u'0');
    }
    return result;
}
