/*
 * Works out the place, size limit and page titles of the information window from its arguments
 * alone, so the caller has to pass in the remembered position.
 */
#include "InformationWindowPlacement.h"

#include "Platform/Units.h"

QPoint InformationWindowLoadPosition(qint32 savedLeft, qint32 savedTop,
                                     std::optional<double> animationToolLeft, int windowWidth)
{
    if (savedLeft != 0 || savedTop != 0)
        return QPoint(savedLeft, savedTop);
    constexpr int Margin = 120;
    constexpr int UnreadableLeft = 4875;
    // With the tool at 9000 and a window 3360 wide, left becomes 9000 - 3360 - 120 = 5520.
    const int left = animationToolLeft
        ? int(roundHalfEven(*animationToolLeft - windowWidth - Margin))
        : UnreadableLeft;
    return QPoint(left, Margin);
}

QSize CapInformationWindowSize(QSize twips)
{
    constexpr int MaxWidth = 3360;
    constexpr int MaxHeight = 2340;
    if (twips.height() > MaxHeight)
        twips.setHeight(MaxHeight);
    if (twips.width() > MaxWidth)
        twips.setWidth(MaxWidth);
    return twips;
}

QString InformationPageTitle(int page)
{
    return page == 1 ? QStringLiteral("Punteggio domanda") : QStringLiteral("Informazioni");
}
