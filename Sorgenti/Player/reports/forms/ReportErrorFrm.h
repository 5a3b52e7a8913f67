#pragma once

#include "engine/services/ReportErrorDialog.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// "Rapporto...": a report file name that cannot be written, with the offer to create its folder
// ("&Crea cartella...") or to give up ("&Annulla", Esc). Continue() is true only after the
// respondent confirmed; the caller creates the folder and checks the name again.
class ReportErrorFrm : public QDialog
{
    Q_OBJECT

public:
    explicit ReportErrorFrm(QWidget *parent = nullptr);
    ~ReportErrorFrm() override;

    bool Continue() const { return m_continue; }
    // The name that cannot be written: the label shows what fits, its tool tip the whole name.
    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }
    // 0: the name is not valid, its folder is missing or read-only.
    void setErrorType(int errorType);

    // The window's controls, named as in the design.
    std::array<QLabel *, 2> Label1 {};
    QLabel *Image1 = nullptr; // Image1(3)
    QPushButton *Command1 = nullptr; // the action
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Command1_Click();
    void showFileName();

    QString m_fileName;
    bool m_continue = false;
};

// The engine's report-file problems dialog on the real window.
class ReportErrorForms final : public ReportErrorDialog
{
public:
    bool askToContinue(int errorType, const QString &fileName) override;
};
