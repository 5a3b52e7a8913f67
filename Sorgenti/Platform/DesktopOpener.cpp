#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>

DesktopOpener::~DesktopOpener() = default;

namespace {

class SystemDesktopOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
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
