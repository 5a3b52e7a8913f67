/*
 * Turns a result code into an Italian message, with its own wording for four codes and a general
 * one for the rest, and shows it in a box.
 */
#include "ShowZipError.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"

QString ZipErrorText(int code)
{
    switch (code) {
    case 105:
        return QStringLiteral("Impossibile continuare: il disco è protetto dalla scrittura.");
    case 108:
        return QStringLiteral("Memoria insufficiente per eseguire l'operazione. Chiudere tutte le "
                              "altre applicazioni e riprovare.");
    case -28:
        return QStringLiteral("Impossibile utilizzare la compilazione su più dischi per i dischi "
                              "fissi.");
    case -10:
        return QStringLiteral("Impossibile continuare: il disco specificato è pieno e/o protetto "
                              "dalla scrittura.");
    // The number is kept in the text: 7 ends in "errore: 7.". Code 0 would also land here, so call
    // this only after a failure.
    default:
        return QStringLiteral("Si è verificato un errore durante la compressione. Codice di "
                              "errore: ")
            + QString::number(code) + QLatin1Char('.');
    }
}

void ShowZipError(int code)
{
    setPointer(PointerShape::Normal);
    MsgBox(ZipErrorText(code));
}
