#include "QuestionnaireArchive.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SupportedVersion = 350;

QString iniName()
{
    return QStringLiteral("qofile.ini");
}

void refuse(const QString &text, bool beep)
{
    setPointer(PointerShape::Normal);
    if (beep)
        messageService().beep();
    MsgBox(text);
}

QString olderVersionText(const QString &path)
{
    return QStringLiteral("Impossibile continuare: il file ") + path
        + QStringLiteral(" è stato creato con una versione precedente di Quorilo Editor. "
                         "Convertirlo nel nuovo formato e riprovare.");
}

} // namespace

QString ArchivePassword()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("ArchivePassword"),
                              QStringLiteral("PurpleOtterJam"));
}

ZipArchive &AppZip()
{
    static ZipArchive zip;
    return zip;
}

QString PublisherWebAddress()
{
    return QStringLiteral("https://www.quorilo.example/");
}

bool ValidateQuestionnaireArchive(ZipArchive &zipControl, const QString &path, bool showMessages)
{
    zipControl.setPassword(ArchivePassword());
    zipControl.open(path);
    const bool valid = zipControl.test();
    const int entries = zipControl.count();
    zipControl.idle();

    if (!valid) {
        if (!showMessages)
            return false;
        if (path.right(3).toUpper() == QStringLiteral("QOP"))
            refuse(QStringLiteral("Impossibile continuare: il file ") + path
                       + QStringLiteral(" non è stato precedentemente compilato. Per svolgere a "
                                        "video un questionario, è necessario compilarlo "
                                        "selezionando in Quorilo Editor il comando File | "
                                        "Compila."),
                   true);
        else
            refuse(QStringLiteral("Impossibile continuare: il file ") + path
                       + QStringLiteral(" non è un questionario valido di Quorilo."),
                   true);
        setPointer(PointerShape::Busy);
        return false;
    }
    if (entries < 2) {
        if (!showMessages)
            return false;
        refuse(QStringLiteral("Impossibile continuare: il file ") + path
                   + QStringLiteral(" non è un questionario valido di Quorilo oppure il percorso "
                                    "specificato è a sola lettura."),
               true);
        setPointer(PointerShape::Busy);
        return false;
    }

    const QString folder = TempFolder();
    const QString ini = JoinPath(folder, iniName());
    if (FileExists(ini) && !DeleteFiles(ini, true))
        return false;
    const int code = zipControl.extract(folder, iniName());

    bool outcome = false;
    if (code != ZipResult::Ok) {
        if (code == ZipResult::OldFormat)
            refuse(olderVersionText(path), false);
        else
            refuse(QStringLiteral("Si è verificato un errore durante l'estrazione del file ") + path
                       + QStringLiteral(". Il disco di destinazione potrebbe essere pieno oppure "
                                        "di sola lettura. Codice di errore: ")
                       + QString::number(code) + QLatin1Char('.'),
                   false);
    } else {
        const double v = LeadingNumericValue(
            ReadIniString(ini, QStringLiteral("Questionnaire"), QStringLiteral("FileVersion"),
                          QStringLiteral("0")));
        if (v == 0)
            refuse(QStringLiteral("Impossibile continuare: il file ") + path
                       + QStringLiteral(" non contiene nessun numero di versione."),
                   false);
        else if (v < SupportedVersion)
            refuse(olderVersionText(path), false);
        else if (v > SupportedVersion)
            refuse(QStringLiteral("Impossibile continuare: il file ") + path
                       + QStringLiteral(" è stato creato con una versione successiva di Quorilo "
                                        "Editor. Consultare il sito ")
                       + PublisherWebAddress()
                       + QStringLiteral(" per verificare la disponibilità di un aggiornamento."),
                   false);
        else
            outcome = true;
    }

    // The ini holds the author's passwords in the clear: it never stays behind.
    if (FileExists(ini))
        DeleteFiles(ini, true);
    return outcome;
}
