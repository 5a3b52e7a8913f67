#pragma once

#include "core/ProtectionPages.h"

#include <QList>

// The access windows of the tests: each shown page is recorded and answered from a script of
// presses. "&Ok" hands the typed texts to the rules; a page with no press left is cancelled, and
// so is the period page, whose "&Ok" is disabled.
struct ProtectionPress
{
    static ProtectionPress ok(const QString &user = {}, const QString &password = {})
    {
        return {true, user, password};
    }
    static ProtectionPress cancel() { return {false, {}, {}}; }

    bool isOk = true;
    QString user;
    QString password;
};

class ScriptedProtectionPages final : public ProtectionPages
{
public:
    bool show(const ProtectionPageRequest &request, const ProtectionOkHandler &onOk) override;

    QList<ProtectionPress> presses; // taken from the front
    QList<ProtectionPageRequest> shown;
};

// Installs scripted windows for the lifetime of the object.
class ScriptedProtection
{
public:
    ScriptedProtection();
    ~ScriptedProtection();
    ScriptedProtection(const ScriptedProtection &) = delete;
    ScriptedProtection &operator=(const ScriptedProtection &) = delete;

    ScriptedProtectionPages *operator->() { return m_pages; }

private:
    ScriptedProtectionPages *m_pages;
    std::unique_ptr<ProtectionPages> m_previous;
};
