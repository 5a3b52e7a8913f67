/*
 * Computes the cover and label positions of the question window and builds its closing messages,
 * all from the arguments passed in.
 */
#include "QuestionFrameLayout.h"

#include "Platform/Units.h"

QRect QuestionCoverRect(int innerWidth, int innerHeight)
{
    constexpr int TopStrip = 30;
    return QRect(0, TopStrip, innerWidth, innerHeight - TopStrip);
}

QPoint CentredLabelOrigin(double coverInnerWidth, double coverInnerHeight, double labelWidth,
                          double labelHeight)
{
    const auto half = [](double extent) {
        // Rounding comes before halving: a free extent of 101.5 becomes 102 and then 51, while 2.5
        // becomes 2 and then 1. A label larger than the cover gets a negative origin.
        return int(roundHalfEven(extent) / 2);
    };
    return QPoint(half(coverInnerWidth - labelWidth), half(coverInnerHeight - labelHeight));
}

QString CloseRefusedText()
{
    return QStringLiteral("Impossibile terminare adesso l'applicazione: un questionario è "
                          "correntemente in fase di svolgimento.");
}

QString ReportLossSentence()
{
    return QStringLiteral(
        "Se scegli Sì, le risposte date non verranno salvate e il rapporto non sarà creato.");
}

QString CloseConfirmationText(const InterruptReportWalk &walk)
{
    QString text = QStringLiteral("Un questionario è correntemente in fase di svolgimento. Vuoi "
                                  "veramente uscire dal programma?");
    // The loss sentence is set off by a blank line and added only when the walk found a report
    // that would be lost.
    if (walk.reportLost)
        text += QStringLiteral("\r\n\r\n") + ReportLossSentence();
    return text;
}
