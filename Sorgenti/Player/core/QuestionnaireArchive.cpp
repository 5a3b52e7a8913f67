/*
 * Takes a compiled questionnaire archive from a path to a data file ready for loading.
 * ValidateQuestionnaireArchive checks the archive's structure and extracts only the ini to read
 * the version; ExtractQuestionnaire then unpacks everything, runs the access check and renames the
 * data file from .qoe to .qop. Both work in the temporary folder, and each sets the password and
 * the size ceiling before it opens the archive, because the archive object is shared. Refusals are
 * told to the user here, or by the access check, so callers need only the result.
 */
#include "QuestionnaireArchive.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/NumericValue.h"
#include "core/PlayerSettings.h"
#include "core/QuestionnaireAccess.h"
#include "core/StatusBar.h"
#include "core/WebAddresses.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Must agree with the constant of the same name in the access check, which tests the version again
// after the full extraction.
constexpr int SupportedVersion = 350;

// The ini has this name both inside the archive and in the temporary folder.
QString iniName()
{
    return QStringLiteral("qofile.ini");
}

// Leaves the normal pointer behind; a caller whose command goes on must set the busy one again, as
// refuseInvalid does.
void refuse(const QString &text, bool beep)
{
    setPointer(PointerShape::Normal);
    if (beep)
        messageService().beep();
    MsgBox(text);
}

QString olderVersionText(const QString &path)
{
    return QStringLiteral("Impossibile continuare: il file %1 è stato creato con una versione "
                          "precedente di Quorilo Editor. Convertirlo nel nuovo formato e "
                          "riprovare.")
        .arg(path);
}

// The refusal of an archive that is not a questionnaire, or a damaged one; the busy pointer is
// set again afterwards.
void refuseInvalid(const QString &path)
{
    // A .qop file is a project that has not been compiled, so its message tells the user how to
    // compile it. The comparison ignores case.
    if (path.right(3).toUpper() == QStringLiteral("QOP"))
        refuse(QStringLiteral("Impossibile continuare: il file %1 non è stato "
                              "precedentemente compilato. Per svolgere a video un "
                              "questionario, è necessario compilarlo selezionando in Quorilo "
                              "Editor il comando File | Compila.")
                   .arg(path),
               true);
    else
        refuse(QStringLiteral("Impossibile continuare: il file %1 non è un questionario "
                              "valido di Quorilo.")
                   .arg(path),
               true);
    setPointer(PointerShape::Busy);
}

// Results of an extraction that mean the archive's contents are damaged.
bool isDamage(int code)
{
    // A password that does not fit counts as damage, so the user gets the "not a valid
    // questionnaire" message instead of an error code.
    return code == ZipResult::Damaged || code == ZipResult::WrongPassword;
}

// The most a questionnaire's entries may declare together: the setting MaxArchiveContentMB, in
// MiB (default 4096, 4 GiB). A 1 MB archive can declare gigabytes of zeros.
qint64 archiveCeiling()
{
    const double megabytes = LeadingNumericValue(GetRegistrySetting(
        EnvironmentSection(), QStringLiteral("MaxArchiveContentMB"), QStringLiteral("4096")));
    // Zero and negative settings fall back to the default ceiling; they do not lift the limit.
    if (megabytes <= 0)
        return ZipArchive::DefaultCeiling;
    // The cap of 2^30 MiB is 2^50 bytes, which keeps the conversion to qint64 in range however
    // large the setting is. The default 4096 gives 4,294,967,296 bytes.
    return qint64(std::min(megabytes, 1024.0 * 1024 * 1024) * 1024 * 1024);
}

// Extractions that write at least this much show their progress on the status band.
constexpr qint64 ProgressFrom = qint64(8) * 1024 * 1024;

} // namespace

QString ArchivePassword()
{
    return GetRegistrySetting(EnvironmentSection(), QStringLiteral("ArchivePassword"),
                              QStringLiteral("PurpleOtterJam"));
}

// One object lives as long as the program, so its password, ceiling and progress callback outlast
// a single use. Each user sets what it needs and removes any callback that refers to its own
// locals.
ZipArchive &AppZip()
{
    static ZipArchive zip;
    return zip;
}

bool ValidateQuestionnaireArchive(ZipArchive &zipControl, const QString &path, bool showMessages)
{
    zipControl.setPassword(ArchivePassword());
    zipControl.setCeiling(archiveCeiling());
    zipControl.open(path);
    // Names, sizes, methods and the password; the entries' contents are checked once, by the
    // extraction that follows in the open command.
    const bool valid = zipControl.check();
    // The count is taken while the archive is still in use, before idle().
    const int entries = zipControl.count();
    zipControl.idle();

    if (!valid) {
        if (showMessages)
            refuseInvalid(path);
        return false;
    }
    // A questionnaire needs at least two entries, the ini and the data file, so an archive with
    // fewer cannot be opened later.
    if (entries < 2) {
        if (!showMessages)
            return false;
        refuse(QStringLiteral("Impossibile continuare: il file %1 non è un questionario valido di "
                              "Quorilo oppure il percorso specificato è a sola lettura.")
                   .arg(path),
               true);
        setPointer(PointerShape::Busy);
        return false;
    }

    const QString folder = TempFolder();
    const QString ini = JoinPath(folder, iniName());
    // An ini left by another archive would give the wrong version below, so it must go first; if
    // it cannot be deleted, validation fails.
    if (FileExists(ini) && !DeleteFiles(ini, true))
        return false;
    // Only the ini is unpacked here, which keeps this step short even for an archive full of
    // media.
    const int code = zipControl.extract(folder, iniName());

    bool outcome = false;
    if (isDamage(code)) {
        refuseInvalid(path);
    } else if (code != ZipResult::Ok) {
        if (code == ZipResult::OldFormat)
            refuse(olderVersionText(path), false);
        else
            refuse(QStringLiteral("Si è verificato un errore durante l'estrazione del file %1. Il "
                                  "disco di destinazione potrebbe essere pieno oppure di sola "
                                  "lettura. Codice di errore: %2.")
                       .arg(path, QString::number(code)),
                   false);
    } else {
        // A missing key reads as 0 and gets its own message below; without the separate test for 0
        // it would be reported as an older version.
        const double v = LeadingNumericValue(ReadIniString(ini, QStringLiteral("Questionnaire"),
                                                           QStringLiteral("FileVersion"),
                                                           QStringLiteral("0")));
        if (v == 0)
            refuse(QStringLiteral("Impossibile continuare: il file %1 non contiene nessun numero "
                                  "di versione.")
                       .arg(path),
                   false);
        else if (v < SupportedVersion)
            refuse(olderVersionText(path), false);
        else if (v > SupportedVersion)
            refuse(QStringLiteral("Impossibile continuare: il file %1 è stato creato con una "
                                  "versione successiva di Quorilo Editor. Consultare il sito %2 "
                                  "per verificare la disponibilità di un aggiornamento.")
                       .arg(path, ProductSiteAddress()),
                   false);
        else
            outcome = true;
    }

    // The ini holds the author's passwords in the clear: it never stays behind.
    if (FileExists(ini))
        DeleteFiles(ini, true);
    return outcome;
}
// Returns the path of the renamed .qop file, or an empty string when the user cancels, the access
// check refuses or a step fails.
QString ExtractQuestionnaire(const QString &archiveFile)
{
    const QString folder = TempFolder();
    ZipArchive &zip = AppZip();
    zip.setPassword(ArchivePassword());
    zip.setCeiling(archiveCeiling());
    zip.open(archiveFile);
    // A large archive shows how far the extraction has come, in whole percents.
    int shown = -1;
    zip.setProgress([&shown](qint64 done, qint64 total) {
        // Small archives never touch the band, and this test also keeps a total of 0 away from the
        // division below.
        if (total < ProgressFrom)
            return;
        const int percent = int(done * 100 / total);
        // Progress can arrive far more often than the whole percentage changes, so the band is
        // redrawn only on a new value. With 5 of 10 MiB done it shows 50.
        if (percent != shown) {
            shown = percent;
            AppStatusBar().FillPercent(percent);
        }
    });
    const int code = zip.extract(folder, QStringLiteral("*.*"));
    // The callback holds a reference to the local variable shown, while the archive object
    // outlives this function, so it must be removed before returning.
    zip.setProgress({});
    if (shown >= 0)
        AppStatusBar().FillPercent(0);
    // Cancelling is the user's own choice, so no message follows, only the normal pointer.
    if (code == ZipResult::Cancelled) {
        setPointer(PointerShape::Normal);
        zip.idle();
        return {};
    }
    if (isDamage(code)) {
        // What a full test of the archive would have refused before: the same message.
        refuseInvalid(archiveFile);
        zip.idle();
        return {};
    }
    // What remains are failures such as a full or read-only disk; damage was handled above, so
    // here the code itself is shown.
    if (code != ZipResult::Ok) {
        refuse(QStringLiteral("Si è verificato un errore durante la creazione del file %1. Il "
                              "disco potrebbe essere pieno oppure di sola lettura. Codice di "
                              "errore: %2.")
                   .arg(zip.archivePath(), QString::number(code)),
               false);
        zip.idle();
        return {};
    }

    // This must follow the extraction, which puts the ini in the folder. The check deletes the ini
    // whatever the outcome and tells the user about a refusal itself.
    if (!CheckQuestionnaireAccess(JoinPath(folder, iniName()), archiveFile)) {
        zip.idle();
        return {};
    }

    // Entries are extracted under their lower-case titles.
    QString stem = JoinPath(folder, QStringLiteral("qofile."));
    // The data file is either qofile.qoe or named after the archive. For Esame.QRL the last three
    // characters are cut and the rest is lowered, giving "esame." and so esame.qoe; qMax covers
    // titles shorter than three characters.
    if (!FileExists(stem + QStringLiteral("qoe"))) {
        const QString title = GetFileTitle(archiveFile, true);
        stem = JoinPath(folder, title.left(qMax<qsizetype>(0, title.size() - 3)).toLower());
    }
    // This tests whichever stem was chosen last. A renamed archive no longer matches the title of
    // its data file, hence the advice to restore the original name.
    if (!FileExists(stem + QStringLiteral("qoe"))) {
        refuse(QStringLiteral("Impossibile trovare il file del questionario. Probabilmente il file "
                              ".QRL è stato rinominato. Assegnare al file il nome originale e "
                              "riprovare."),
               false);
        zip.idle();
        return {};
    }
    // std::rename takes byte strings, so both paths are first converted to the encoding the system
    // uses for file names.
    const QByteArray from = QFile::encodeName(stem + QStringLiteral("qoe"));
    const QByteArray to = QFile::encodeName(stem + QStringLiteral("qop"));
    if (std::rename(from.constData(), to.constData()) != 0) {
        // The error text is fetched at once, because the pointer and message calls in refuse()
        // could change errno.
        const QString description = QString::fromLocal8Bit(std::strerror(errno));
        refuse(QStringLiteral("Si è verificato il seguente errore durante la funziona di rinomina "
                              "del file %1: %2.")
                   .arg(stem, description),
               false);
        zip.idle();
        return {};
    }
    return stem + QStringLiteral("qop");
}
