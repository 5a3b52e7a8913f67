/*
 * Opens documents, programs and links through the desktop, plays sounds, and reads the user and
 * machine names. ShellOpenDocument first tries a file with parameters as a program, which needs
 * the user's consent, and otherwise treats it as a document, which must exist and must not be
 * something that runs. OpenLink lets through only web and mail addresses that name a destination.
 * Both report a failure in a message box that carries a ShellResult number, and return nothing to
 * the caller.
 */
#include "ShellHelpers.h"

#include "Platform/DesktopOpener.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/SoundPlayer.h"
#include "core/NumericValue.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {

void showOpenFailure(const QString &file, int result)
{
    // The normal pointer is set before the box opens, so a busy pointer does not stay over it.
    setPointer(PointerShape::Normal);
    // Both values go into a single arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    MsgBox(QStringLiteral("Si è verificato un errore durante il caricamento del file %1 (%2).")
               .arg(file, QString::number(result)),
           MessageButtons::Ok, MessageIcon::Warning);
}

void showLinkFailure(int result)
{
    setPointer(PointerShape::Normal);
    MsgBox(QStringLiteral("Si è verificato un errore (%1) durante il caricamento del browser: "
                          "potrebbe non essere disponibile.")
               .arg(QString::number(result)));
}

// Files that run something when "opened": never handed to the desktop as documents.
bool runsSomething(const QFileInfo &info)
{
    static const QStringList suffixes {
        QStringLiteral("desktop"),  QStringLiteral("sh"),  QStringLiteral("bash"),
        QStringLiteral("csh"),      QStringLiteral("zsh"), QStringLiteral("py"),
        QStringLiteral("pl"),       QStringLiteral("rb"),  QStringLiteral("php"),
        QStringLiteral("js"),       QStringLiteral("jar"), QStringLiteral("exe"),
        QStringLiteral("com"),      QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("msi"),      QStringLiteral("vbs"), QStringLiteral("ps1"),
        QStringLiteral("lnk"),      QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("deb"), QStringLiteral("rpm"),
    };
    // Only the part after the last dot counts, in any letter case: "setup.tar.SH" gives "sh".
    if (suffixes.contains(info.suffix().toLower()))
        return true;
    // Limited to regular files, because folders normally carry the execute bit too.
    if (info.isFile() && info.isExecutable())
        return true;
    static const QStringList kinds {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-executable-script"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-perl"),
        QStringLiteral("application/x-perl"),
    };
    // Catches what the two tests above miss, such as a script without suffix or execute bit, whose
    // type is found from its content. inherits also accepts types derived from those listed.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &kind : kinds) {
        if (type.inherits(kind))
            return true;
    }
    return false;
}

// The program a launch object names: an executable file, or a bare name found on the PATH.
QString programPath(const QString &file)
{
    const QFileInfo info(file);
    // An existing file is tried before the PATH. If it exists without the execute bit, the result
    // is empty and the PATH is not searched for its name.
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    if (!info.exists() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')))
        return QStandardPaths::findExecutable(file);
    return {};
}

QString quotedForDisplay(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' '))
        && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = argument;
    // Inside quotes, three double quotes stand for one, the same form that QProcess::splitCommand
    // reads: a"b is shown as "a"""b". An empty argument is shown as "" so that it stays visible.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool confirmProgram(const QString &program, const QStringList &arguments)
{
    QString text;
    if (arguments.isEmpty()) {
        text = QStringLiteral("Il questionario chiede di avviare il programma:\r\n\r\n%1\r\n\r\n"
                              "senza argomenti.\r\n\r\nAvvia il programma solo se ti fidi "
                              "dell'autore del questionario. Vuoi avviarlo?")
                   .arg(program);
    } else {
        QStringList shown;
        for (const QString &argument : arguments)
            shown << quotedForDisplay(argument);
        text = QStringLiteral("Il questionario chiede di avviare il programma:\r\n\r\n%1\r\n\r\n"
                              "con gli argomenti: %2\r\n\r\nAvvia il programma solo se ti "
                              "fidi dell'autore del questionario. Vuoi avviarlo?")
                   .arg(program, shown.join(QLatin1Char(' ')));
    }
    // Anything other than Yes counts as a refusal.
    return MsgBox(text, MessageButtons::YesNo, MessageIcon::Question, {}, 1) == MessageAnswer::Yes;
}

} // namespace

QString GetLogonUserName()
{
    // The account database is asked first, by effective user id, and the USER variable only when
    // it has no entry. getpwuid returns storage that a later call may overwrite, so the name is
    // copied at once.
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetMachineName()
{
    return QSysInfo::machineHostName();
}

QStringList SplitLaunchArguments(const QString &arguments)
{
    // For example, -a "two words" b gives three arguments: -a, two words and b.
    return QProcess::splitCommand(arguments);
}

void ShellOpenDocument(bool withParameters, const QString &file, const QString &parameters)
{
    QString arguments;
    if (withParameters) {
        const QStringList fields = parameters.split(QLatin1Char('\t'));
        // value(0) gives the text before the first Tab, or all of it when there is no Tab.
        arguments = fields.value(0);
        // fields 1 (the show state) and 2 are read and not used: the desktop places the window.
    }

    // Only launches with parameters may start a program. Without them an executable goes on to the
    // document checks below and is refused there.
    if (withParameters) {
        const QString program = programPath(file);
        // A desktop entry is not started even when it has the execute bit; it falls through and
        // runsSomething refuses it by its suffix.
        if (!program.isEmpty()
            && QFileInfo(program).suffix().toLower() != QLatin1String("desktop")) {
            const QStringList list = SplitLaunchArguments(arguments);
            // Declining is the user's own choice, so no failure message follows.
            if (!confirmProgram(program, list))
                return;
            if (!desktopOpener().startProgram(program, list))
                showOpenFailure(file, ShellResult::NoAssociation);
            // Returns even when the start failed, so the program is not tried again as a document.
            return;
        }
    }

    const QFileInfo info(file);
    // Tested before the kind of file, so that a missing script reports 2 (not found) and not 5
    // (refused).
    if (file.isEmpty() || !info.exists()) {
        showOpenFailure(file, ShellResult::FileNotFound);
        return;
    }
    if (info.isDir() || runsSomething(info)) {
        showOpenFailure(file, ShellResult::AccessDenied);
        return;
    }
    // The path is made absolute because a relative one would give an address that has lost the
    // working folder.
    if (!desktopOpener().openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        showOpenFailure(file, ShellResult::NoAssociation);
}

void OpenLink(QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (target.contains(QLatin1Char('@')) && !scheme.match(target.trimmed()).hasMatch())
        target.prepend(QStringLiteral("mailto:"));

    const QUrl url(target.trimmed(), QUrl::TolerantMode);
    const QString kind = url.scheme().toLower();
    bool allowed = false;
    if (url.isValid() && (kind == QLatin1String("http") || kind == QLatin1String("https")))
        allowed = !url.host().isEmpty();
    else if (url.isValid() && kind == QLatin1String("mailto"))
        allowed = !url.path().isEmpty();
    if (!allowed) {
        showLinkFailure(ShellResult::AccessDenied);
        return;
    }
    if (!desktopOpener().openUrl(url))
        showLinkFailure(ShellResult::NoAssociation);
}

void PlayWaveSound(const QString &file, bool interrupt)
{
    SoundPlayer &player = soundPlayer();
    // Tested before interrupt, so an empty name stops the sound whatever that flag says.
    if (file.isEmpty()) {
        player.stop();
        return;
    }
    if (!interrupt && player.isPlaying())
        return;
    player.play(file);
}
