#pragma once

#include "Platform/DesktopOpener.h"

#include <QList>

// The desktop opener of the tests: records what would have been opened or started and answers
// with succeed.
class RecordingDesktopOpener final : public DesktopOpener
{
public:
    struct Started
    {
        QString program;
        QStringList arguments;
    };

    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return succeed;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return succeed;
    }

    bool succeed = true;
    QList<QUrl> urls;
    QList<Started> started;
};

// Installs a recording opener for the lifetime of the object and puts the previous one back.
class RecordedDesktop
{
public:
    RecordedDesktop()
    {
        auto opener = std::make_unique<RecordingDesktopOpener>();
        m_opener = opener.get();
        m_previous = setDesktopOpener(std::move(opener));
    }
    ~RecordedDesktop() { setDesktopOpener(std::move(m_previous)); }
    RecordedDesktop(const RecordedDesktop &) = delete;
    RecordedDesktop &operator=(const RecordedDesktop &) = delete;

    RecordingDesktopOpener *operator->() { return m_opener; }

private:
    RecordingDesktopOpener *m_opener;
    std::unique_ptr<DesktopOpener> m_previous;
};
