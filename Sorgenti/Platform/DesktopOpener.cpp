#include "DesktopOpener.h"

#include <QProcess>
#include <QStandardPaths>

DesktopOpener::~DesktopOpener() = default;

namespace {

// The desktop's opener answers once it has handed the address to a program. Where it runs that
// program in the foreground (xdg-open without a known desktop), it is still running after this
// long: the program started, and the opener is left to run on.
constexpr int OpenerAnswerMs = 5000;

class SystemDesktopOpener final : public DesktopOpener
{
public:
    // Runs xdg-open (or else gio open) with the address as one argument, never through a shell,
    // and takes its exit status: QDesktopServices answers true as soon as the opener was
    // started, so a missing or failing browser would pass unseen.
    bool openUrl(const QUrl &url) override
    {
        // A document goes as its absolute path, which never starts like an option.
        const QString address
            = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
        QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        QStringList arguments {address};
        if (program.isEmpty()) {
            program = QStandardPaths::findExecutable(QStringLiteral("gio"));
            arguments.prepend(QStringLiteral("open"));
        }
        if (program.isEmpty())
            return false;

        auto *opener = new QProcess;
        opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardInputFile(QProcess::nullDevice());
        opener->start(program, arguments);
        if (!opener->waitForStarted() || !opener->waitForFinished(OpenerAnswerMs)) {
            if (opener->state() == QProcess::NotRunning) {
                delete opener;
                return false;
            }
            // Still running: it is the opened program's own process now. The object is never
            // destroyed while it runs, since destroying it would kill the program.
            QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
            return true;
        }
        const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return opened;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

std::unique_ptr<DesktopOpener> &installed()
{
    static std::unique_ptr<DesktopOpener> opener = std::make_unique<SystemDesktopOpener>();
    return opener;
}

} // namespace

DesktopOpener &desktopOpener()
{
    return *installed();
}

std::unique_ptr<DesktopOpener> setDesktopOpener(std::unique_ptr<DesktopOpener> opener)
{
    if (!opener)
        opener = std::make_unique<SystemDesktopOpener>();
    installed().swap(opener);
    return opener;
}
