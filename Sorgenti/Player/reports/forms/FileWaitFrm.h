#pragma once

#include "reports/ReportFileWait.h"

#include <QDialog>

#include <memory>

class QLabel;

// The small window "Attendere" that counts the failed tries while a shared report file is held
// by another player. The wait runs no event loop of its own, so the window repaints itself when
// it is shown and when the count changes.
class FileWaitFrm : public QDialog
{
    Q_OBJECT

public:
    explicit FileWaitFrm(QWidget *parent = nullptr);
    ~FileWaitFrm() override;

    QLabel *Label1_0 = nullptr; // "In attesa di accedere al file (max N secondi)..."
    QLabel *Label1_1 = nullptr; // "Attendere"
    QLabel *Label1_2 = nullptr; // "Tentativi effettuati:"
    QLabel *Label2 = nullptr; // the count of failed tries
    QLabel *Image1 = nullptr;

    void setFailedTries(const QString &count);

protected:
    void showEvent(QShowEvent *event) override;
};

// The wait window as the headless wait reaches it: loaded by its first show, unloaded at the
// end of each wait. Installed once at start.
class FileWaitForms final : public FileWaitWindow
{
public:
    FileWaitForms();
    ~FileWaitForms() override;
    void showFailedTries(const QString &count) override;
    void unload() override;

    FileWaitFrm *window() const { return m_window.get(); }

private:
    std::unique_ptr<FileWaitFrm> m_window;
};
