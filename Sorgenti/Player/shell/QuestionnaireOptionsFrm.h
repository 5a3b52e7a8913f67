#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QuestionnaireDocument;

// "Opzioni...": the run options of the open questionnaire, in memory only (the file keeps its
// own; the next test applies them). OK writes them into the questionnaire and announces the
// change; "&Annulla" and the close box write nothing.
class QuestionnaireOptionsFrm final : public QDialog
{
    Q_OBJECT

public:
    explicit QuestionnaireOptionsFrm(QuestionnaireDocument &document, QWidget *parent = nullptr);

    // The help topic of the page in view (what F1 and "&?" open).
    int helpTopic() const { return m_helpTopic; }

    QTabWidget *fpTabPro1 = nullptr;
    std::array<QRadioButton *, 2> Option2 {}; // sequential, random
    std::array<QRadioButton *, 3> Option1 {}; // checking mode 0, 1, 2
    QCheckBox *Check1 = nullptr; // the navigation buttons
    QListWidget *List1 = nullptr; // the eight progress items
    QComboBox *Combo2 = nullptr; // 0 the information window, 1 the status band
    std::array<QComboBox *, 3> Combo1 {}; // questions, errors, hints
    // The count of each restriction, field and arrows in one control.
    std::array<QSpinBox *, 3> silgEdit1 {};
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Annulla"
    QPushButton *Command3 = nullptr; // "&?"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildGeneralPage();
    void buildAdvancedPage();
    void Load();
    void Option1_Click(int mode);
    void Combo1_Click(int k);
    void Command1_Click();

    QuestionnaireDocument &m_document;
    int m_helpTopic = 1084;
};
