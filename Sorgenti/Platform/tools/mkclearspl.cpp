// Writes the empty document the player loads to empty a rich-text control (format 3).
#include "Platform/RichTextDocument.h"

#include <QGuiApplication>

#include <cstdio>

// Exits with 2 for a wrong argument count, 1 when saving fails and 0 on success, so a calling
// script can tell them apart.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkclearspl <output file>\n");
        return 2;
    }
    // Must come before QGuiApplication, which picks its platform when constructed; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RichTextDocument document;
    document.SetFontName(QStringLiteral("Verdana"));
    document.SetDocumentValue(RichTextDocument::BackColorValue, -1);
    if (!document.Save(QString::fromLocal8Bit(argv[1]), 0, RichTextDocument::FormatStored)) {
        std::fprintf(stderr, "mkclearspl: %s\n", qPrintable(document.LastErrorDescription()));
        return 1;
    }
    return 0;
}
