/*
 * Fills the gaps of a cloze question's text for printing and prints the evaluation table of a
 * score scale. Both FillClozeBlanks overloads end in fillPlain or fillRich, which look up the
 * placeholder of each gap from 1 to AnswerCount and put the text of replacementOf in its place.
 * The overload without blocks first reads the solution texts, and does so for the solutions copy
 * alone. fillRich works in the shared scratch text control and clears it first, so nothing a
 * caller left there survives. PrintEvaluationTable stands apart: it builds a three-column table
 * from the ranges of one scale and hands it to PrintStyledBlock.
 */
#include "ClozeBlanks.h"

#include "Platform/PageDocument.h"
#include "Platform/ProgramLocale.h"
#include "Platform/RichTextDocument.h"
#include "Platform/RichTextFormat.h"
#include "PrintStyles.h"
#include "TextBlocks.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/TextBlockFiles.h"
#include "core/TextControlHelpers.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Gap 3 gives "__03__". fillPlain skips exactly six characters, which fits gap numbers of up to
// two digits.
QString placeholderOf(int gap)
{
    return QStringLiteral("__%1__").arg(gap, 2, 10, QLatin1Char('0'));
}

// The text that takes the place of one gap. Each result starts with a blank, which is why both
// callers also swallow a blank standing before the placeholder.
QString replacementOf(const QuestionRecord &q, int gap, bool solutions,
                      const QStringList &answerBlocks)
{
    static const QString line = QStringLiteral("__________");
    // The mask holds one character per gap, '1' for a choice gap. A gap beyond the end of the mask
    // counts as a typed one.
    const bool choice = gap - 1 < q.ClozeChoiceMask.size() && q.ClozeChoiceMask[gap - 1] == u'1';
    const QString solution = gap - 1 < answerBlocks.size() ? answerBlocks[gap - 1] : QString();
    if (!choice) {
        if (!solutions || solution.isEmpty())
            return u' ' + line;
        return u' ' + solution;
    }
    const QString number = QStringLiteral(" [%1]").arg(gap);
    if (!solutions)
        return number + line;
    // The key holds two digits per gap, counted from 1: for gap 3 they are at positions 4 and 5,
    // and "02" there gives j = 1, the second line of the block.
    const int j = int(LeadingNumericValue(q.AnswerKey.mid(2 * gap - 2, 2))) - 1;
    // Carriage returns go first, so that lines ended by CR LF do not keep a stray character at
    // their end. The removal works on a copy because solution is const.
    const QStringList lines = QString(solution).remove(u'\r').split(u'\n');
    // A key of 00, or one past the block's last line, has no correct choice to show.
    if (j < 0 || j >= lines.size())
        return number + line;
    return number + u' ' + lines[j];
}

QString fillPlain(QString text, const QuestionRecord &q, bool solutions,
                  const QStringList &answerBlocks)
{
    for (int gap = 1; gap <= q.AnswerCount; ++gap) {
        // The search starts at the beginning for each gap, so the placeholders may stand in any
        // order in the text. The first occurrence is filled; a gap without a placeholder is passed
        // over.
        const qsizetype p = text.indexOf(placeholderOf(gap));
        if (p < 0)
            continue;
        // In "ab __01__" the placeholder is at 3 and from becomes 2, so the blank of the
        // replacement is the only one left after "ab".
        qsizetype from = p;
        if (p > 0 && (text[p - 1] == u' ' || text[p - 1] == QChar(1)))
            from = p - 1;
        text = text.left(from) + replacementOf(q, gap, solutions, answerBlocks) + text.mid(p + 6);
    }
    return text;
}

QString fillRich(const QString &text, const QuestionRecord &q, bool solutions,
                 const QStringList &answerBlocks)
{
    RichTextDocument &control = MainScratchTextControl();
    ClearTextControl(control, false);
    // Text that does not load as RTF is filled as plain text instead.
    if (!control.SetRTFText(text))
        return fillPlain(text, q, solutions, answerBlocks);
    QTextDocument *doc = control.document();
    for (int gap = 1; gap <= q.AnswerCount; ++gap) {
        // Searched from position 0 again for each gap, since the insertions made for earlier gaps
        // shift what follows them.
        const QTextCursor found
            = doc->find(placeholderOf(gap), 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            continue;
        int start = found.selectionStart();
        int end = found.selectionEnd();
        // A placeholder inside a text field: the field goes as a whole.
        const int field = control.FieldAtPosition(start);
        if (field != 0) {
            // Widens the range in both directions while the neighbouring character belongs to the
            // same field. end is exclusive, so it tests the first character after the range; the
            // limit keeps it off the final paragraph separator, which characterCount() includes.
            while (start > 0 && control.FieldAtPosition(start - 1) == field)
                --start;
            while (end < doc->characterCount() - 1 && control.FieldAtPosition(end) == field)
                ++end;
        }
        QTextCursor cursor(doc);
        cursor.setPosition(start);
        // charFormat() describes the character before the cursor's position. Standing at start + 1
        // therefore yields the format of the gap's first character, not of the one before the gap.
        cursor.setPosition(start + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        // The new text keeps the look of the gap but must not count as part of the field it
        // replaces.
        format.clearProperty(RichTextFormat::FieldData);
        format.clearProperty(RichTextFormat::FieldKey);
        format.clearProperty(RichTextFormat::FieldMark);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        QString replacement = replacementOf(q, gap, solutions, answerBlocks);
        // The blank before the gap gives way to the one the replacement begins with.
        if (start > 0 && doc->characterAt(start - 1) == u' ') {
            cursor.setPosition(start - 1);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        cursor.insertText(replacement, format);
    }
    QString rtf = control.RTFText();
    return rtf.isEmpty() ? text : rtf;
}

} // namespace

QString FillClozeBlanks(const QString &text, const Questionnaire &questionnaire, int questionIndex,
                        bool solutions, bool rtfMode, const QStringList &answerBlocks)
{
    if (!questionnaire.Questions.contains(questionIndex))
        return text;
    const QuestionRecord &q = questionnaire.Questions[questionIndex];
    return rtfMode ? fillRich(text, q, solutions, answerBlocks)
                   : fillPlain(text, q, solutions, answerBlocks);
}

QString FillClozeBlanks(const QString &text, const Questionnaire &questionnaire, int questionIndex,
                        bool solutions, bool rtfMode)
{
    // Stays empty for the questionnaire copy, where no solution is shown. Otherwise entry gap - 1
    // belongs to gap, the indexing replacementOf relies on; field marks (character 1) are taken
    // out so that they are not printed.
    QStringList blocks;
    if (solutions && questionnaire.Questions.contains(questionIndex)) {
        const QuestionRecord &q = questionnaire.Questions[questionIndex];
        for (int gap = 1; gap <= q.AnswerCount; ++gap)
            blocks
                << PrintedQuestionBlock(q, QuestionTextMode::Answer, gap, false).remove(QChar(1));
    }
    return FillClozeBlanks(text, questionnaire, questionIndex, solutions, rtfMode, blocks);
}

QString ShortestScoreText(float value)
{
    QLocale locale = NumberLocale();
    // Without this a score in the thousands would be printed with the locale's group separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

void PrintEvaluationTable(PageDocument &printer, const Questionnaire &questionnaire, int scale)
{
    const auto &ranges = questionnaire.EvaluationRanges;
    if (scale < ranges.lower1() || scale > ranges.upper1() || !ranges.contains(scale, 0))
        return;
    const PrintSettings &settings = questionnaire.PrintSettings;
    // The first range of a scale carries the number of ranges for the whole scale.
    const int count = ranges(scale, 0).RangeCount;
    if (count <= 0)
        return;
    const int savedBorder = printer.tableBorder();
    printer.setTableBorder(7);

    CaptionEntry title = settings.BlockCaptions[7];
    // Works on a copy of the caption, so the scale name is not added to the settings. With an
    // empty caption the name is left out too.
    if (!title.Caption.isEmpty() && ranges.upper1() > 0) {
        const QString name = questionnaire.ScoreScales.contains(scale)
            ? questionnaire.ScoreScales[scale].Name
            : QString();
        title.Caption += QStringLiteral(" - ") + name;
    }
    ApplyTextStyle(printer, settings, 10);
    const bool plain = StyleIsPlain(settings, 10);

    // What remains beside the two score columns (2 x 1134 = 2268) and a further 378 twips. On a
    // page 11906 wide with margins of 1418 that is 6424.
    const int descriptionWidth
        = qint16(printer.pageWidth() - printer.marginLeft() - printer.marginRight() - 378 - 2268);
    PageTable table;
    table.columns = {{1134, PageDocument::AlignCenter},
                     {1134, PageDocument::AlignCenter},
                     {descriptionWidth, PageDocument::AlignJustify}};
    table.header.push_back(
        {QStringLiteral("Da"), QStringLiteral("A"), QStringLiteral("Descrizione")});
    // Stops at the first missing range even if the count promises more.
    for (int r = 0; r < count && ranges.contains(scale, r); ++r) {
        const EvaluationRange &range = ranges(scale, r);
        // The plain style joins the range's name and its text; the rich style prints the RTF text
        // alone, without the name.
        const QString description
            = plain ? range.Name + QStringLiteral(" - ") + RtfToPlainText(range.Text) : range.Text;
        table.body.push_back(
            {ShortestScoreText(range.MinScore), ShortestScoreText(range.MaxScore), description});
    }
    PrintStyledBlock(printer, settings, table, BlockDecorationOf(settings.TextStyles[10]), title,
                     !plain);
    printer.setTableBorder(savedBorder);
    printer.setCurrentY(printer.currentY() + 567);
}
