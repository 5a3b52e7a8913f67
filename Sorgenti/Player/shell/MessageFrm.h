#pragma once

#include <QDialog>

class PictureButton;
class QLabel;
class QPushButton;
class RichTextControl;

// "Messaggio...": a questionnaire's own rich text (the opening and closing messages, section
// introductions, type instructions) with a title band, a copy and print menu and link fields.
//
// Use: set ShowCloseButton and Message, show modally, read OkPressed. OK only hides the window
// (the caller deletes it); "&Annulla" and the close box unload it: it deletes itself and
// OkPressed stays false.
class MessageFrm : public QDialog
{
    Q_OBJECT

public:
    explicit MessageFrm(QWidget *parent = nullptr);
    ~MessageFrm() override;

    // The text as RTF; a text that is not RTF is shown as plain text.
    void setMessage(const QString &text);
    bool OkPressed() const { return m_okPressed; }
    // True: one button "&Chiudi" (also Esc); false: "Ok" and "&Annulla".
    void setShowCloseButton(bool on);
    bool ShowCloseButton() const { return m_closeButton; }
    // True once the window has unloaded itself ("&Annulla", Esc without the close button, the
    // close box).
    bool isUnloaded() const { return m_unloaded; }

    QLabel *Picture1 = nullptr; // the side picture
    QLabel *Picture2 = nullptr; // the title band
    RichTextControl *TXTextControl1 = nullptr;
    QPushButton *Command1 = nullptr; // "Ok" or "&Chiudi"
    QPushButton *Command2 = nullptr; // "&Annulla"
    PictureButton *CSCmdBtn1 = nullptr; // the copy and print menu

    // The place of the text control in the window, in twips.
    QRect textPlaceTwips() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    void Command1_Click();
    void unload();
    void CSCmdBtn1_Click();
    void TXTextControl1_FieldClicked(int field);
    void TXTextControl1_Error(int number, const QString &description, bool *suppress);

    bool m_okPressed = false;
    bool m_closeButton = false;
    bool m_unloaded = false;
    int m_widerTwips = 0; // what the window grew beyond its design width for its buttons
};
