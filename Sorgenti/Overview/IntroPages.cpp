/*
 * Builds the introduction's texts from fixed Italian paragraphs, and finds the page that a link
 * key stands for. One private function per page joins its paragraphs, and IntroPageMarkup picks
 * the function by index. The keys written into the first two pages come back through
 * IntroPageForKey, so the digits in the texts, the range tested there and the case numbers of the
 * switch must change together. Nothing is cached; a page is assembled anew on each call.
 */
#include "IntroPages.h"

#include <QStringList>

namespace {

// Joined between paragraphs only, so a page neither starts nor ends with a break.
const QString paragraphBreak = QStringLiteral("\r\n\r\n");
const QString lineBreak = QStringLiteral("\r\n");

QString suitePage()
{
    // The inner list is joined first and becomes a single paragraph of the outer one, so its three
    // links sit on adjacent lines. The text between \K and \k is the key of a link.
    return QStringList {
        QStringLiteral("\\BQuorilo 2000\\b è un software per la creazione, la gestione, "
                       "l'analisi di questionari e sondaggi multimediali."),
        QStringLiteral("Lo svolgimento dei questionari può essere effettuato a "
                       "\\Bvideo\\b, su \\Bcarta\\b oppure tramite \\BInternet\\b."),
        QStringLiteral("Quorilo 2000 è composto da \\Btre\\b moduli principali:"),
        QStringList {QStringLiteral("• \\J\\K01\\kQuorilo Editor\\j"),
                     QStringLiteral("• \\J\\K02\\kQuorilo Player\\j"),
                     QStringLiteral("• \\J\\K03\\kQuorilo Analysis\\j")}
            .join(lineBreak)}
        .join(paragraphBreak);
}

QString workPhasesPage()
{
    // Here the bullets are elements of the outer list itself, so an empty line separates them,
    // unlike the links of the first page.
    return QStringList {
        QStringLiteral("L'utilizzo di un questionario implica la gestione di tre distinte fasi "
                       "lavoro:"),
        QStringLiteral("• La \\Bcreazione del questionario\\b viene svolta con semplicità dal "
                       "programma \\J\\K01\\kQuorilo Editor\\j."),
        QStringLiteral("• La \\Bdistribuzione del questionario\\b può essere effettuata in modi "
                       "differenti: a video, su carta oppure tramite Internet. A video il "
                       "questionario viene svolto con il programma \\J\\K02\\kQuorilo Player\\j."),
        QStringLiteral("• La \\Braccolta delle risposte\\b avviene in modo automatico con il "
                       "programma \\J\\K03\\kQuorilo Analysis\\j, che permette anche di "
                       "analizzare immediatamente i dati raccolti.")}
        .join(paragraphBreak);
}

QString editorPage()
{
    // The last element is itself a joined list, so the four bullets form one block under the
    // sentence that introduces them.
    return QStringList {
        QStringLiteral("\\BQuorilo Editor\\b è il programma principale che permette la "
                       "creazione, la gestione e la stampa dei questionari."),
        QStringLiteral("E' utilizzato dall'\\Bautore del questionario\\b (ad esempio, il "
                       "docente) per definire le domande e impostare le opzioni di "
                       "svolgimento."),
        QStringLiteral("Con Quorilo Editor è possibile:"),
        QStringList {QStringLiteral("• \\BCompilare\\b il questionario per svolgerlo a video"),
                     QStringLiteral("• \\BStampare\\b il questionario per svolgerlo su carta"),
                     QStringLiteral("• \\BSalvare in HTML\\b il questionario per svolgerlo in "
                                    "Internet"),
                     QStringLiteral("• \\BEsportare\\b il questionario in altre applicazioni")}
            .join(lineBreak)}
        .join(paragraphBreak);
}

QString playerPage()
{
    return QStringList {
        QStringLiteral("\\BQuorilo Player\\b è il programma che permette lo svolgimento "
                       "direttamente a video dei questionari."),
        QStringLiteral("E' utilizzato da \\Bchi deve completare i questionari\\b (ad esempio, lo "
                       "studente): le risposte possono essere valutate subito e salvate per "
                       "essere analizzate in seguito."),
        QStringLiteral("Quorilo Player può essere distribuito \\Bgratuitamente\\b insieme ai "
                       "questionari realizzati.")}
        .join(paragraphBreak);
}

QString analysisPage()
{
    return QStringList {
        QStringLiteral("\\BQuorilo Analysis\\b è il programma che permette di raccogliere le "
                       "risposte e visualizzare i risultati."),
        QStringLiteral("E' utilizzato dall'\\Bautore del questionario\\b per analizzare e "
                       "consolidare i dati raccolti con tabelle riepilogative, statistiche e "
                       "grafici."),
        QStringLiteral("Quorilo Analysis è in grado di creare automaticamente dei rapporti "
                       "finali, che possono essere personalizzati, \\Bstampati\\b, "
                       "\\Besportati\\b in altre applicazioni oppure \\Bcondivisi tramite "
                       "Internet\\b.")}
        .join(paragraphBreak);
}

} // namespace

QString IntroPageMarkup(int index)
{
    // The menu's last entry, index 5, has no page and falls to the default, as do negative and
    // larger values.
    switch (index) {
    case 0:
        return suitePage();
    case 1:
        return workPhasesPage();
    case 2:
        return editorPage();
    case 3:
        return playerPage();
    case 4:
        return analysisPage();
    default:
        return {};
    }
}

int IntroPageForKey(const QString &key)
{
    bool ok = false;
    // Base 10 is fixed so that a leading zero carries no meaning: "02" reads as 2. Text that is
    // not a number, or is too large for an int, leaves ok false.
    const int value = key.trimmed().toInt(&ok, 10);
    if (!ok || value < 1 || value > 3)
        return -1;
    // Pages 0 and 1 are not link targets, hence the shift by one: " 03 " is trimmed, read as 3 and
    // answers page 4, while "04" is refused above.
    return value + 1;
}
