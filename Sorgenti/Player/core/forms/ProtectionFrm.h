#pragma once

#include "core/ProtectionPages.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The access window: the login of a questionnaire (ProtectionFrm, pages "&Password", "A&ccessi"
// and "&Data / Ora") or the window of a protected command (Protection2Frm, its first two pages
// with the command's texts). The caller shows exactly one page; what "&Ok" means is decided by
// the access rules through the handler.
class ProtectionFrm : public QDialog
{
    Q_OBJECT

public:
    explicit ProtectionFrm(QWidget *parent = nullptr)
        : ProtectionFrm(ProtectionWindow::Questionnaire, parent)
    { }
    ~ProtectionFrm() override;

    // Makes page the only visible page and the active one; count is shown on the accesses page.
    void showPage(ProtectionPage page, const QString &count = {});
    void setOkHandler(ProtectionOkHandler handler) { m_onOk = std::move(handler); }
    // True when the page was passed with "&Ok".
    bool Continue() const { return m_continue; }

    // The window's controls, named as in the design.
    QTabWidget *fpTabPro1 = nullptr;
    std::array<QLabel *, 7> Label1 {};
    std::array<QLineEdit *, 2> Text1 {};
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    ProtectionFrm(ProtectionWindow kind, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();

    ProtectionWindow m_kind;
    ProtectionPage m_page = ProtectionPage::Password;
    ProtectionOkHandler m_onOk;
    bool m_continue = false;
};

class Protection2Frm : public ProtectionFrm
{
    Q_OBJECT

public:
    explicit Protection2Frm(QWidget *parent = nullptr)
        : ProtectionFrm(ProtectionWindow::Command, parent)
    { }
};

// Installs the real access windows for the rules of the core (the program does this at start).
void installProtectionWindows();
