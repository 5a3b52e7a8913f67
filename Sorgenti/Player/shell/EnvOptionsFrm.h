#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Opzioni...": the environment settings: the toolbar's background and logo, the welcome window,
// quick printing and the archive folder. OK applies and stores them; Cancel and the close box
// change nothing.
class EnvOptionsFrm : public QDialog
{
    Q_OBJECT

public:
    explicit EnvOptionsFrm(QWidget *parent = nullptr);

    QTabWidget *fpTabPro1 = nullptr;
    // "Nascondi sfondo", "Nascondi logo", "Visualizza finestra di benvenuto", "Stampa rapida"
    QCheckBox *Check1[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit *Text1 = nullptr; // the archive folder
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"
    QPushButton *Command4 = nullptr; // "...": the folder picker

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();
    void Command4_Click();
};
