/*
 * Shows the message window and the feedback box modally over the active window, and passes manual
 * checks to an installed callback. Both windows are held through a QPointer, so one that deletes
 * itself while it runs leaves null and the closing delete does nothing.
 */
#include "ShellDialogs.h"

#include "CustomMsgBoxFrm.h"
#include "MessageFrm.h"

#include <QApplication>
#include <QPointer>

namespace {

QWidget *dialogOwner()
{
    return QApplication::activeWindow();
}

} // namespace

void ShellDialogs::showMessageWindow(const QString &text)
{
    QPointer<MessageFrm> window = new MessageFrm(dialogOwner());
    window->setShowCloseButton(true);
    window->setMessage(text);
    window->exec();
    // OK only hid it; "&Annulla" and the close box have unloaded it already.
    delete window.data();
}

int ShellDialogs::manualCheck(int position)
{
    // With no dialog installed the answer is 2, the result that counts as null.
    return m_manualCheck ? m_manualCheck(position) : 2;
}

void FillFeedbackBox(CustomMsgBoxFrm &box, const QString &before, const QString &richSentence,
                     const QString &after)
{
    box.setMessage(richSentence);
    box.setcSelStart(0);
    box.setMessage(before);
    box.setcSelStart(-1);
    box.setMessage(after);
}

void ShellDialogs::showFeedbackBox(const QString &before, const QString &richSentence,
                                   const QString &after)
{
    QPointer<CustomMsgBoxFrm> box = new CustomMsgBoxFrm(dialogOwner());
    FillFeedbackBox(*box, before, richSentence, after);
    if (m_boxShow)
        m_boxShow(*box);
    else
        box->exec();
    delete box.data();
}
