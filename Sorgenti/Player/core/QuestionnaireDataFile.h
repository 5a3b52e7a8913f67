#pragma once

#include <QString>

class DataFileReader;
struct Questionnaire;

// The questionnaire data file ("qofile.qop" once extracted): magic text, version 350, question
// count, the header section, the question records, one text block per question, the trailer.

// Reads the data file at path into the program's open questionnaire (AppQuestionnaire()).
bool LoadQuestionnaireData(const QString &path);

// Reads the data file at path into fresh records and, only when the whole file was read, puts
// them in place of questionnaire's data-file part (QuestionnairePath, FunctionUseCounts and
// CompilationCode are kept; the remaining uses of the protected commands are taken from
// FunctionUseCounts). Writes one question text file per question into the working folder and
// drives the status band from 0 to 100. A failure has shown its message and leaves questionnaire
// as it was.
bool LoadQuestionnaireData(const QString &path, Questionnaire &questionnaire);

// The pieces of the load, on the file it opened; a failure sticks to the reader.
QString ReadCountedString(DataFileReader &file);
// Items 5 to 29: everything between the questionnaire header and the first question.
void ReadQuestionnaireHeader(DataFileReader &file, Questionnaire &questionnaire);
void ReadQuestionRecord(DataFileReader &file, Questionnaire &questionnaire, int index);
// Copies question index's text block into a new question text file, whose path goes into the
// question's TextFile.
void ExtractQuestionBlock(DataFileReader &file, Questionnaire &questionnaire, int index);

// The question text file of number n in the working folder: "test", n with at least four digits,
// ".qst".
QString QuestionTextFileName(int number);
// The first question text file name from number upwards that does not exist, after deleting the
// one of number itself when deleteCurrent (a failed deletion is ignored). Empty when no free
// name is left.
QString GetTempQuestionFileName(int number, bool deleteCurrent);

// The least number of bytes a question record takes in the file (every text empty, every
// bounded array a single element, every dynamic array empty).
inline constexpr int MinQuestionRecordSize = 280;
