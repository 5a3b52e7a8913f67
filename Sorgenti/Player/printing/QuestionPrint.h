#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class PageDocument;
struct Questionnaire;
struct QuestionRecord;

// Question `question` text as a styled block in style 5, with its number badge (printedNumber
// is its place in the printed copy) and caption 4, cloze gaps filled; then 283 twips of space.
// A text without visible characters prints nothing.
void PrintQuestionText(PageDocument &printer, const Questionnaire &questionnaire, int question,
                       int printedNumber, bool solutions);

// The pictures (and embedded object files) opened with the question, side by side in rows from
// the current position. Results: where what follows goes on (nextLeft, nextTop: beside the
// pictures when at least PictureFirst twips stay free to the right margin, else below them) and
// the pictures' lower edge with 283 twips of spacing. The left margin is left as it was.
void PrintQuestionPicture(PageDocument &printer, const Questionnaire &questionnaire, int question,
                          int &nextLeft, int &nextTop, int &pictureBottom);

// Embedded object files are shown by the program that made them; the player starts no other
// program, so it tells the user the object cannot be converted and answers false.
bool ConvertOleFileToPicture(const QString &fileName, qint16 scalePercent);

// The picture printing keeps: one picture, by file name, so that a copy printed again does not
// read its file again. Released at the end of a print job.
struct HeldPicture
{
    QString fileName;
    QImage picture;
};
HeldPicture &PrintPictureHolder();
void ReleasePrintPicture();
// Loads the file into the holder unless it holds it already. False (with the error's number and
// description) when it cannot be read; the holder is then empty.
bool HoldPrintPicture(const QString &fileName, int *errorNumber = nullptr,
                      QString *errorDescription = nullptr);
// The number of reads from files since the program started (for tests of the holder).
int PrintPictureReads();

// An open question's answer grid (rows of character cells) or a picture question's picture,
// centred between the margins, with the correct areas on the solutions copy; then 283 twips.
void PrintCellOrPictureQuestion(PageDocument &printer, const Questionnaire &questionnaire,
                                int question, bool solutions);
void PrintAnswerCellGrid(PageDocument &printer, const Questionnaire &questionnaire, int question,
                         bool solutions);

// Cells of an open question's answer grid: 0 for one cell as wide as the room, otherwise at most
// the 283-twip cells that fit in `roomTwips`.
int AnswerCellCount(const QuestionRecord &question, int roomTwips);
// The characters of a limit written out in its shortest form (no 0 before the point).
int LimitTextLength(float value);

// The picture and areas of a picture question, read with every length and count checked
// against the text. The picture's path, width and height are read when the head is whole;
// `areas` is empty (and `areasValid` false) when any area field is malformed.
struct PrintAreaData
{
    QString path;
    int width = 0;
    int height = 0;
    bool headValid = false;
    bool areasValid = false;
    QList<QList<QPoint>> areas; // points in picture pixels, area 0 first
};
PrintAreaData ReadPrintAreas(const QString &typeData);
