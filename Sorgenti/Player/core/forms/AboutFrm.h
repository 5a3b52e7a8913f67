#pragma once

#include <QDialog>

class AnimatedPicture;
class HyperTextView;
class QFrame;
class RichTextControl;
class QLabel;
class QPushButton;
class QTabWidget;

// The about box: the program's name, version and site as hypertext beside the animation, and,
// when the open questionnaire has an information text, a first page with its title and that text.
// Shown modally by ShowAbout; it changes nothing it reads.
class AboutFrm : public QDialog
{
    Q_OBJECT

public:
    explicit AboutFrm(QWidget *parent = nullptr);
    ~AboutFrm() override;

    // The hypertext of the program's page.
    static QString ProgramHyperText(const QString &siteAddress);

    // The window's controls, named as in the design.
    QTabWidget *fpTabPro1 = nullptr;
    QFrame *Picture1 = nullptr; // holds the animation
    AnimatedPicture *AniGIF1 = nullptr;
    QLabel *Label1 = nullptr;
    RichTextControl *TXTextControl1 = nullptr;
    QWidget *InfoPage = nullptr;
    QWidget *ProgramPage = nullptr;
    HyperTextView *csHyperText1 = nullptr;
    QPushButton *Command3 = nullptr; // "&Supporto..."
    QPushButton *Command2 = nullptr; // "System &info...": there is no such tool here
    QPushButton *Command1 = nullptr; // "&Ok"

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void csHyperText1_Jump(const QString &target);
    void Command3_Click();
    void loadInformationText();
    void TXTextControl1_FieldClicked(int field);
    void TXTextControl1_Error(int number, const QString &description, bool *suppress);
};

// The about command: shows AboutFrm modally over parent.
void ShowAbout(QWidget *parent = nullptr);
