#pragma once

#include "CustomMsgBoxLayout.h"

#include <QDialog>

class QLabel;
class QPushButton;
class RichTextControl;

// "Quorilo Player": the feedback box of an answer check. Its text is built from pieces: each
// Message inserts one at the caret that cSelStart placed (0 the start, -1 the end), and the box
// grows to its text. Shown modally; OK, Enter and Esc unload it (it deletes itself).
class CustomMsgBoxFrm : public QDialog
{
    Q_OBJECT

public:
    explicit CustomMsgBoxFrm(QWidget *parent = nullptr);

    // Inserts a piece of RTF (plain text when it is not RTF) at the caret and sizes the box.
    void setMessage(const QString &piece);
    void setcSelStart(int position);
    bool isUnloaded() const { return m_unloaded; }

    // The outer height the last sizing gave, in twips (frame included).
    int outerHeightTwips() const { return m_outerHeight; }

    QLabel *Image1 = nullptr;
    RichTextControl *TXTextControl1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyHeight();
    int frameTwips() const;
    void Command1_Click();
    void TXTextControl1_Error(int number, const QString &description, bool *suppress);

    int m_outerHeight = 0;
    int m_frameApplied = 0; // twips of frame the client height was sized for; 0 the stand-in
    bool m_unloaded = false;
};
