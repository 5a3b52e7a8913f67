#pragma once

#include "core/TextBlockFiles.h"

#include <QList>
#include <QString>

class PageDocument;
struct Questionnaire;
struct QuestionRecord;

// A block of a question's text file as LoadQuestionTextBlock answers it from the file's start
// (maxLength -1, no selection), the rich text when `returnRtf`, else the plain text. While a
// KeptQuestionBlocks lives, the blocks of the last file asked for are kept: a question's wording,
// answers and further blocks are each read from the file once, where every LoadQuestionTextBlock
// reads again from the first block up to the one wanted. A block that cannot be read is not
// kept: it is read again, and reported again, at every request. `plainText`, when given, receives
// the block's plain text as well (read with the block, at no further cost).
QString PrintedQuestionBlock(const QuestionRecord &question, QuestionTextMode mode, int blockNumber,
                             bool returnRtf, QString *plainText = nullptr);

// Whether a rich block read by PrintedQuestionBlock shows any text: the answer of
// `!rtf.isEmpty() && !RtfToPlainText(rtf).isEmpty()`, where `plain` is the same block's plain
// text. A block whose plain text is empty (nothing, pictures, empty fields) shows none, and a
// letter, digit, punctuation mark or symbol comes through the RTF unchanged, so those are answered
// without reading the RTF again; a block of blanks and paragraph ends alone is read again as that
// expression does.
bool RichBlockHasText(const QString &plain, const QString &rtf);

// Keeps the blocks read for the time of one document's layout, during which the files do not
// change; outside it every request reads the file.
class KeptQuestionBlocks
{
public:
    KeptQuestionBlocks();
    ~KeptQuestionBlocks();
    KeptQuestionBlocks(const KeptQuestionBlocks &) = delete;
    KeptQuestionBlocks &operator=(const KeptQuestionBlocks &) = delete;
};

// Sources of PrintTextBlock besides a question's index (above 0).
enum TextBlockSource : int { SectionIntroduction = -1, QuestionnaireMessageText = 0 };

// Prints one author text as a styled block, then 283 twips of space; nothing (and no space) for
// an empty text:
// - source -1: the introduction of section blockIndex, once per document: sectionIntroShown (one
//   flag per section) is set when it prints and keeps it from printing again;
// - source 0: the questionnaire message blockIndex (3, 4 or 5), in style 2 with its caption;
// - source > 0: further block blockIndex of question `source`, in style 7.
void PrintTextBlock(PageDocument &printer, const Questionnaire &questionnaire,
                    QList<bool> &sectionIntroShown, int source, int blockIndex);

// The respondent data table: a label per field in the left third of the page and, beside it,
// character cells or a writing line to fill in by hand; decorated in style 3 with caption 2.
// Leaves y 567 twips below the table; margins, indents, line and fill colours as they were.
void PrintRespondentDataTable(PageDocument &printer, const Questionnaire &questionnaire);

// The cells of a respondent data field: -1 for a writing line.
int RespondentFieldCells(qint16 fieldType, qint16 maxLength, bool cellsForFreeFields);
