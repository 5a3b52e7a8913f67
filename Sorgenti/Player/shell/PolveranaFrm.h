#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Polverana On-Line...": invites the user to visit the free on-line archive of questionnaires
// and opens it in the browser on request. Modal; it closes on "&Collega", "&Chiudi", Esc and its
// close box.
class PolveranaFrm : public QDialog
{
    Q_OBJECT

public:
    // The help topic of this window.
    static constexpr int HelpContextId = 20000;

    explicit PolveranaFrm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Collega"
    QPushButton *Command2 = nullptr; // "&Informazioni"
    QPushButton *Command3 = nullptr; // "&Chiudi"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();
};
