// Writes the sample questionnaire esempio.qrl.

#include "SampleContent.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The application object must exist before sampleQuestionnaire() and the writing, because the
    // map picture draws its labels with fonts. Exit code 2 means no path given.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sample <esempio.qrl>\n");
        return 2;
    }
    if (!writeSampleQuestionnaire(QString::fromLocal8Bit(argv[1]), sampleQuestionnaire())) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
