#pragma once

#include <QString>

#include <functional>
#include <memory>

// The access windows as the access rules see them: the login window of a questionnaire
// (ProtectionFrm) and the window of a protected command (Protection2Frm), each shown modally with
// exactly one of its pages. The rules decide what "&Ok" does; the windows only show the page and
// hand over what was typed. The program installs the real windows; tests script them.

enum class ProtectionWindow { Questionnaire, Command };

enum class ProtectionPage {
    Password = 0, // user name and password
    Accesses = 1, // the remaining openings or uses, in count
    DateTime = 2, // the validity period is over or has not begun: "&Ok" is disabled
};

struct ProtectionPageRequest
{
    ProtectionWindow window = ProtectionWindow::Questionnaire;
    ProtectionPage page = ProtectionPage::Password;
    QString count; // the caption of Label2 on the accesses page
};

// Called for every press of "&Ok" with the texts of the user and password boxes (empty on the
// other pages). True: the window closes and Continue reads true; false: it stays open (the
// handler has told the user why).
using ProtectionOkHandler = std::function<bool(const QString &user, const QString &password)>;

class ProtectionPages
{
public:
    virtual ~ProtectionPages();
    // Shows the window with the page; answers Continue (false after "&Annulla" or the close box).
    virtual bool show(const ProtectionPageRequest &request, const ProtectionOkHandler &onOk) = 0;
};

// The installed windows. Until some are installed, every window is cancelled at once.
ProtectionPages &protectionPages();
std::unique_ptr<ProtectionPages> setProtectionPages(std::unique_ptr<ProtectionPages> pages);
