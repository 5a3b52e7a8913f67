#include "PageFonts.h"

#include <QHash>

#include <algorithm>

#include "Units.h"

namespace {

// The codes of the symbol faces that printed documents use, and a few neighbours, with the
// Unicode sign that looks like each. Codes without an entry print as they are.
const QHash<char16_t, char16_t> &symbolSigns()
{
    static const QHash<char16_t, char16_t> signs = {
        {108, 0x25CF}, // black circle
        {109, 0x274D}, // hollow circle
        {110, 0x25A0}, // black square
        {111, 0x25A1}, // white square
        {113, 0x2751}, // hollow square
        {114, 0x2752}, {117, 0x25C6}, {118, 0x2756}, {159, 0x2022},
        {164, 0x25C9}, // circle with a dot
        {168, 0x25FB}, {171, 0x2605}, {180, 0x2605}, // the mark of a solutions copy
        {251, 0x2717}, {252, 0x2713}, {253, 0x2612}, {254, 0x2611}, // ticked square
    };
    return signs;
}

} // namespace

bool isSymbolFace(const QString &name)
{
    return name.compare(u"Wingdings", Qt::CaseInsensitive) == 0
        || name.compare(u"Webdings", Qt::CaseInsensitive) == 0;
}

QString pageFontFace(const QString &name)
{
    if (name.compare(u"Times New Roman", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(u"Arial", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(u"Courier New", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (name.isEmpty() || name.compare(u"Verdana", Qt::CaseInsensitive) == 0 || isSymbolFace(name))
        return QStringLiteral("DejaVu Sans");
    return name;
}

QString pageFontText(const QString &name, const QString &text)
{
    if (!isSymbolFace(name))
        return text;
    QString signs;
    signs.reserve(text.size());
    const QHash<char16_t, char16_t> &table = symbolSigns();
    for (const QChar c : text)
        signs.append(QChar(table.value(c.unicode(), c.unicode())));
    return signs;
}

QFont pageFont(const PageFontSpec &spec)
{
    QFont font(pageFontFace(spec.name));
    // One pixel is one twip: 20 per point. Sizes come in steps of a twentieth of a point, up to
    // 800 points, beyond which the font engine's metrics overflow.
    const double points = std::clamp(spec.size, 0.05, 800.0);
    font.setPixelSize(int(roundHalfEven(points * 20.0)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikethrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setKerning(false);
    return font;
}
