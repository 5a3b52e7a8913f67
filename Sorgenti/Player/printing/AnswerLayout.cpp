/*
 * Prints the answers of one question in rows and columns and remembers shuffled orders across the
 * copies of a print run. PrintQuestionAnswers builds the items, settles their display order, finds
 * a column count and prints each cell as mark, letter box, label and text. For a matching question
 * it fills targetOrder first and then calls itself in list mode to print the targets in that
 * order. The remembered orders live in one static list, so StartRememberingAnswerOrder has to run
 * before the first copy and StopRememberingAnswerOrder after the last.
 */
#include "AnswerLayout.h"

#include "AnswerMarks.h"
#include "NumberLabels.h"
#include "PageSetup.h"
#include "Platform/PageDocument.h"
#include "PrintStyles.h"
#include "QuestionSelection.h"
#include "TextBlocks.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"
#include "engine/RandomSource.h"

#include <algorithm>

QStringList &RememberedAnswerOrder()
{
    static QStringList orders {QString()};
    return orders;
}

// The list gets one entry more than there are questions, because question numbers index it
// directly: 3 questions give 4 empty entries. A count of 0 or less leaves a single entry, which
// keeps remembering off. Starting again drops the orders kept so far.
void StartRememberingAnswerOrder(int questionCount)
{
    RememberedAnswerOrder() = QStringList(std::max(0, questionCount) + 1);
}

void StopRememberingAnswerOrder()
{
    RememberedAnswerOrder() = QStringList {QString()};
}

namespace {

bool remembering()
{
    return RememberedAnswerOrder().size() > 1;
}

// An empty result means that no order is kept, or that the question number lies outside the list.
QString rememberedOf(int question)
{
    const QStringList &orders = RememberedAnswerOrder();
    return question >= 1 && question < orders.size() ? orders[question] : QString();
}

// Stores the order 3, 1, 2 as "3 1 2", the form recall reads back. A question number outside the
// list is dropped silently.
void remember(int question, const QList<int> &order)
{
    QStringList &orders = RememberedAnswerOrder();
    if (question < 1 || question >= orders.size())
        return;
    QStringList parts;
    for (int n : order)
        parts << QString::number(n);
    orders[question] = parts.join(u' ');
}

// A remembered order, when it is one of the same numbers as `order`: a stale or foreign entry is
// not taken.
bool recall(int question, QList<int> &order)
{
    const QString text = rememberedOf(question);
    if (text.isEmpty())
        return false;
    QList<int> read;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts))
        read << int(LeadingNumericValue(part));
    // Sorted copies are compared, so order changes only on a full match: a kept "3 1 2" fits the
    // numbers 1 to 3 but not 1 to 4.
    QList<int> a = read;
    QList<int> b = order;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b)
        return false;
    order = read;
    return true;
}

// The order for a question: remembered when the run remembers and the question has one,
// otherwise drawn and, when the run remembers, kept.
void shuffledOrder(int question, QList<int> &order, RandomSource &random)
{
    if (remembering() && recall(question, order))
        return;
    // Also reached when a kept entry did not match; the new draw then replaces it.
    ShuffleIndexArray(order, random);
    if (remembering())
        remember(question, order);
}

// List mode prints one point smaller, but not below 1. The reduction starts from the size in force
// after ApplyTextStyle, so that call has to come first.
void applyAnswerStyle(PageDocument &printer, const PrintSettings &settings, bool listMode)
{
    ApplyTextStyle(printer, settings, 6);
    if (listMode)
        printer.setFontSize(std::max(1.0, printer.font().size - 1));
}

} // namespace

void RemoveArrayItem(int position, QStringList &items)
{
    if (items.size() <= 1 || position < 1 || position > items.size())
        return;
    items.removeAt(position - 1);
}

// The row of o letters reserves room for the mark and is measured together with the text. List
// mode is tested first, so the target list of a matching question gets four letters, not seven.
int MeasureAnswerWidth(PageDocument &printer, const QString &text, const QuestionRecord &question,
                       bool listMode, bool rtfMode)
{
    if (text.isEmpty())
        return 0;
    QString placeholder = QStringLiteral("ooooo");
    if (listMode)
        placeholder = QStringLiteral("oooo");
    else if (question.QuestionType == QuestionType::TrueFalse
             || question.QuestionType == QuestionType::Matching)
        placeholder = QStringLiteral("ooooooo");
    // The placeholder has to stand inside the RTF document to be measured with it, so it goes in
    // before the end instead of being appended.
    if (rtfMode)
        return int(MeasureRtfWidth(printer, InsertBeforeRtfEnd(text, placeholder)));
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, printer.textWidth(QString(line).remove(u'\r') + placeholder));
    return widest;
}

// With a room of 9000 and a widest item of 2000, five columns give 1800 and fail, while four give
// 2250 and are taken.
int AutomaticColumnCount(int widest, int room)
{
    for (int c = 10; c >= 1; --c) {
        if (widest < room / c)
            return c;
    }
    return 1;
}

// An unknown question number returns before anything is printed or an indent is changed.
void PrintQuestionAnswers(PageDocument &printer, const Questionnaire &questionnaire, int question,
                          bool listMode, bool solutions, QList<int> &targetOrder,
                          RandomSource &random)
{
    if (!questionnaire.Questions.contains(question))
        return;
    const QuestionRecord &q = questionnaire.Questions[question];
    const PrintSettings &settings = questionnaire.PrintSettings;
    const bool plainStyle = StyleIsPlain(settings, 6);
    // List mode works with plain text even when style 6 is not plain. This flag decides how the
    // items are read, extended, measured and printed below, so those steps have to agree on it.
    const bool rtfMode = !(plainStyle || listMode);
    const bool matching = q.QuestionType == QuestionType::Matching;
    const bool cloze = q.QuestionType == QuestionType::Cloze;
    const bool shuffling = settings.ShuffleAllAnswers != 0 || q.ShuffleAnswers != 0;

    printer.setTextAlign(listMode ? PageDocument::AlignLeft : PageDocument::AlignJustify);
    if (listMode || plainStyle)
        applyAnswerStyle(printer, settings, listMode);
    constexpr int indent = 189;
    printer.setIndentLeft(indent);
    printer.setIndentRight(indent);
    printer.setCurrentX(printer.marginLeft() + indent);

    // Each exit from here on goes through finish, so the caller finds the indents at 0 and the gap
    // added even when nothing was printed.
    const auto finish = [&] {
        printer.setIndentLeft(0);
        printer.setIndentRight(0);
        printer.setCurrentY(printer.currentY() + 283);
    };

    // Items (item k is items[k - 1]) and the order they are shown in.
    QStringList items;
    QStringList gapNumbers;
    QList<int> display;
    if (listMode && matching) {
        items = q.TypeData.split(u'\t');
        const int skipped = q.FirstTargetIsNone != 0 ? 1 : 0;
        if (skipped)
            items.removeFirst();
        // Target number t of the data is item t - 1 when the first target stands for none.
        for (int t : targetOrder) {
            // When the first target stands for none, target 2 is item 2 - 1 = 1. Numbers that
            // point outside the items are left out.
            const int item = t - skipped;
            if (item >= 1 && item <= items.size())
                display << item;
        }
    } else {
        for (int i = 1; i <= q.AnswerCount; ++i) {
            QString text = PrintedQuestionBlock(q, QuestionTextMode::Answer, i, rtfMode);
            if (!rtfMode)
                text.remove(QChar(1));
            items << text;
            // Runs parallel to items, so that a cloze item still knows its gap number after other
            // gaps were removed.
            gapNumbers << u' ' + QString::number(i);
        }
        if (q.QuestionType == QuestionType::MultipleChoice && q.OtherAnswerIndex > 0
            && q.OtherAnswerIndex <= items.size()) {
            const QString line = QStringLiteral(" ") + QString(15, u'_');
            QString &other = items[q.OtherAnswerIndex - 1];
            // In RTF the line has to go in before the document's end; appended text would lie
            // outside it.
            other = rtfMode ? InsertBeforeRtfEnd(other, line) : other + line;
        }
        if (cloze) {
            // Runs from the last gap down, so that a removal does not shift the entries still to
            // be visited. A gap stays only where its mask character is 1, and one beyond the
            // mask's end is dropped: mask "101" keeps gaps 1 and 3 as items 1 and 2.
            for (int n = int(items.size()); n >= 1; --n) {
                if (n - 1 >= q.ClozeChoiceMask.size() || q.ClozeChoiceMask[n - 1] != u'1') {
                    items.removeAt(n - 1);
                    gapNumbers.removeAt(n - 1);
                    continue;
                }
                QStringList lines = QString(items[n - 1]).remove(u'\r').split(u'\n');
                if (shuffling) {
                    QList<int> order;
                    for (int k = 0; k < lines.size(); ++k)
                        order << k;
                    ShuffleIndexArray(order, random);
                    QStringList shuffled;
                    for (int k : order)
                        shuffled << lines[k];
                    lines = shuffled;
                }
                // The alternatives of a gap, one per line until now, become a single line parted
                // by commas.
                items[n - 1] = lines.join(QStringLiteral(", "));
            }
            if (items.isEmpty()) {
                finish();
                return;
            }
        }
        if (matching) {
            const int targets = int(q.TypeData.split(u'\t').size());
            targetOrder.clear();
            // Starts at 2 when the first target stands for none, so that target gets no printed
            // number. Whatever the caller passed in targetOrder has been cleared.
            for (int t = q.FirstTargetIsNone != 0 ? 2 : 1; t <= targets; ++t)
                targetOrder << t;
            if (shuffling)
                shuffledOrder(question, targetOrder, random);
        }
        for (int k = 1; k <= items.size(); ++k)
            display << k;
        // The items of a matching question stay in their own order: its targets were shuffled
        // above, and the question has only one remembered entry.
        if (shuffling
            && (q.QuestionType == QuestionType::MultipleChoice
                || q.QuestionType == QuestionType::TrueFalse))
            shuffledOrder(question, display, random);
    }
    const int n = int(display.size());
    if (n == 0) {
        finish();
        return;
    }

    // Columns.
    const int room
        = printer.pageWidth() - printer.marginLeft() - printer.marginRight() - 2 * indent;
    // A count of 0 or less asks for the automatic one. List mode does so every time; otherwise
    // quick print forces a single column.
    int columns = 0;
    if (!listMode)
        columns = questionnaire.QuickPrint != 0 ? 1 : PrintColumns(q);
    if (columns <= 0) {
        int widest = 0;
        for (int item : display)
            widest = std::max(widest,
                              MeasureAnswerWidth(printer, items[item - 1], q, listMode, rtfMode));
        columns = AutomaticColumnCount(widest, room);
        // Two short answers thus share the full room instead of two narrow columns of ten. The
        // list has no such limit.
        if (!listMode)
            columns = std::min(columns, n);
    }
    const int columnWidth = room / columns;

    int tallest = 0;
    for (int d = 1; d <= n; ++d) {
        const int item = display[d - 1];
        QString text = items[item - 1];
        // Cells fill row by row: with 3 columns, d = 5 gives (5 - 1) % 3 = 1, the second column.
        const int cellStart = printer.marginLeft() + indent + columnWidth * ((d - 1) % columns);
        const int x0 = cellStart - indent;
        printer.setCurrentX(cellStart);
        PrintAnswerMark(printer, questionnaire, question, item, listMode, solutions);
        bool wide = false;
        int boxRight = 0;
        // Targets are numbered by their printed position d, the number a solution box refers to;
        // items keep the letter of their own number.
        if (matching)
            wide = PrintItemLetterBox(printer, questionnaire, question, listMode ? d : item,
                                      cellStart, listMode, solutions, targetOrder, &boxRight);
        else if (cloze)
            wide = PrintItemLetterBox(printer, questionnaire, question,
                                      int(LeadingNumericValue(gapNumbers[item - 1])), cellStart,
                                      listMode, solutions, targetOrder, &boxRight);
        // The blank mark keeps the boxes' room; in our faces a blank is narrower than the boxes,
        // so the text goes on after them.
        if (boxRight > printer.currentX())
            printer.setCurrentX(boxRight);
        if (!listMode && settings.AnswerLabelOption > 0)
            PrintNumberLabel(printer, settings, AnswerLabel,
                             qint16(settings.AnswerLabelOption == 1 ? d : item), x0);
        // A label of more than one character gets the larger gap before the text.
        printer.setCurrentX(printer.currentX() + (wide ? 200 : 76));
        const int savedIndent = printer.indentLeft();
        // Moves the left indent to where the text starts, so that wrapped lines align under the
        // first one and not under the mark.
        printer.setIndentLeft(printer.currentX() - printer.marginLeft());
        // The answer wraps within its own column, so a long one never runs over its neighbour.
        const int columnRight = x0 + indent + columnWidth;
        printer.setIndentRight(
            std::max(indent, printer.pageWidth() - printer.marginRight() - columnRight));
        // The mark leaves its own font face set, so plain text needs its style applied again in
        // each cell.
        if (listMode || plainStyle)
            applyAnswerStyle(printer, settings, listMode);
        else
            ConvertRtfWithStyle(text, settings, 6);
        printer.setTextRtf(rtfMode);
        printer.measureBlock(text);
        const int h = printer.textBox().height();
        printer.printBlock(text);
        printer.setTextRtf(false);
        tallest = std::max(tallest, h);
        if (d != n && d % columns != 0) {
            // The next column of the row starts at the same top.
            const int up = h == 0 && !rtfMode ? printer.textHeight(QStringLiteral("\r\n")) : h;
            printer.setCurrentY(printer.currentY() - up);
        } else {
            // The row ends below its tallest cell: heights 300, 600 and 400 leave y 400 below the
            // row's top, so 600 - 400 = 200 is added.
            int last = h;
            // A row of RTF texts without height still takes one line, or the next row would print
            // over its marks.
            if (tallest == 0 && h == 0 && rtfMode) {
                tallest = printer.textHeight(QStringLiteral("\r\n"));
                last = 0;
            }
            if (tallest > last)
                printer.setCurrentY(printer.currentY() + tallest - last);
            tallest = 0;
        }
        printer.setIndentLeft(savedIndent);
        printer.setIndentRight(indent);
    }

    // The list call leaves through finish and so has added 283 already; that is taken off again
    // because this call's own finish adds it too. The recursion stops there, since list mode does
    // not enter this branch.
    if (matching && !listMode) {
        printer.setCurrentY(printer.currentY() + 180);
        PrintQuestionAnswers(printer, questionnaire, question, true, solutions, targetOrder,
                             random);
        printer.setCurrentY(printer.currentY() - 283);
    }
    finish();
}
