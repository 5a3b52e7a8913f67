#pragma once

#include <QFont>
#include <QString>

// The font of a page document: the face as the questionnaire names it, the size in points and the
// four styles. Faces the system lacks print as their installed twins: "Times New Roman" and
// "Arial" as the Liberation faces, "Verdana" as DejaVu Sans. The symbol faces "Wingdings" and
// "Webdings" print their character codes as Unicode signs drawn in DejaVu Sans, so a mark stays
// text (a PDF's text layer holds the sign, not a picture).
struct PageFontSpec
{
    QString name = QStringLiteral("Verdana");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const PageFontSpec &) const = default;
};

// The Qt font that prints the spec, sized in pixels of one twip each: painters that draw a page
// work in twips, whatever their device.
QFont pageFont(const PageFontSpec &spec);

// The installed face that prints a named face.
QString pageFontFace(const QString &name);

bool isSymbolFace(const QString &name);

// The text as it prints in the face: symbol codes of a symbol face become their Unicode signs,
// other faces keep the text.
QString pageFontText(const QString &name, const QString &text);
