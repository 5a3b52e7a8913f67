// Writes data files made by the questionnaire builder into the folder given, as seeds for the
// data-file fuzz target.

#include "support/QuestionnaireBuilder.h"

#include <QDir>

#include <cstdio>

// Prepares all four builders in memory before writing any of them: three start from the same
// sample, the fourth from a default-constructed builder. The files are then written in order, and
// the first failure ends the program with 1, leaving those already written in the folder.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    QuestionnaireBuilder sample;
    sample.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
    sample.textBlocks = QuestionnaireBuilder::sampleTextBlocks(sample.questionnaire);

    QuestionnaireBuilder empty = sample;
    empty.questionnaire.QuestionCount = 0;
    empty.questionnaire.Questions.reset(0, 0);
    empty.textBlocks.clear();

    QuestionnaireBuilder one = sample;
    one.questionnaire.QuestionCount = 1;
    // Questions are numbered from 1 while text blocks count from 0, so bounds 0 to 1 with
    // Questions[1] go with mid(0, 1): one question, one block.
    one.questionnaire.Questions.reset(0, 1);
    one.questionnaire.Questions[1] = sample.questionnaire.Questions[1];
    one.textBlocks = sample.textBlocks.mid(0, 1);

    QuestionnaireBuilder bare;
    bare.questionnaire.FunctionProtection.reset(-4, -1);
    bare.questionnaire.QuestionCount = 1;
    bare.questionnaire.Questions.reset(0, 1);
    bare.textBlocks = {QByteArray()};

    const struct
    {
        const char *name;
        // Held by reference, so the four builders must outlive this array.
        const QuestionnaireBuilder &builder;
    } seeds[] = {{"sample.qop", sample},
                 {"no-questions.qop", empty},
                 {"one-question.qop", one},
                 {"bare.qop", bare}};
    for (const auto &seed : seeds) {
        if (!seed.builder.writeTo(QDir(folder).filePath(QString::fromLatin1(seed.name))))
            return 1;
    }
    return 0;
}
