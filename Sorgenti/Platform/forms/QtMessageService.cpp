#include "QtMessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace {

struct ButtonSpec
{
    MessageAnswer answer;
    QString caption;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> buttonsFor(MessageButtons buttons)
{
    const ButtonSpec ok {MessageAnswer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole};
    const ButtonSpec cancel {MessageAnswer::Cancel, QStringLiteral("Annulla"),
                             QMessageBox::RejectRole};
    const ButtonSpec yes {MessageAnswer::Yes, QStringLiteral("&Sì"), QMessageBox::YesRole};
    const ButtonSpec no {MessageAnswer::No, QStringLiteral("&No"), QMessageBox::NoRole};
    const ButtonSpec retry {MessageAnswer::Retry, QStringLiteral("&Riprova"),
                            QMessageBox::AcceptRole};
    const ButtonSpec abort {MessageAnswer::Abort, QStringLiteral("&Interrompi"),
                            QMessageBox::RejectRole};
    const ButtonSpec ignore {MessageAnswer::Ignore, QStringLiteral("&Ignora"),
                             QMessageBox::AcceptRole};
    switch (buttons) {
    case MessageButtons::Ok:
        return {ok};
    case MessageButtons::OkCancel:
        return {ok, cancel};
    case MessageButtons::YesNo:
        return {yes, no};
    case MessageButtons::YesNoCancel:
        return {yes, no, cancel};
    case MessageButtons::RetryCancel:
        return {retry, cancel};
    case MessageButtons::AbortRetryIgnore:
        return {abort, retry, ignore};
    }
    return {ok};
}

QMessageBox::Icon iconFor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to: the active one; while none is (the window manager has not yet
// given the keyboard back after a window closed), the program's main window, so that the box
// still stands over it and goes with it.
QWidget *boxOwner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits("QMainWindow"))
            return window;
    }
    return nullptr;
}

} // namespace

MessageAnswer QtMessageService::ask(const MessageRequest &request)
{
    // On the heap: the window the box belongs to may go while it is open, taking the box with
    // it, and the answer is then the one Esc gives.
    QPointer<QMessageBox> box = new QMessageBox(boxOwner());
    box->setWindowTitle(request.title.isEmpty() ? ApplicationTitle() : request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    box->setIcon(iconFor(request.icon));

    const std::vector<ButtonSpec> specs = buttonsFor(request.buttons);
    std::vector<QPushButton *> pushButtons;
    for (const ButtonSpec &spec : specs)
        pushButtons.push_back(box->addButton(spec.caption, spec.role));
    const int defaultIndex = std::clamp(request.defaultButton, 0, int(specs.size()) - 1);
    box->setDefaultButton(pushButtons[defaultIndex]);
    // Esc answers Cancel where there is one, otherwise the only button.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (specs[i].answer == MessageAnswer::Cancel || specs.size() == 1)
            box->setEscapeButton(pushButtons[i]);
    }
    box->exec();
    MessageAnswer answer = specs.size() == 1 ? specs.front().answer : MessageAnswer::Cancel;
    if (box) {
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (box->clickedButton() == pushButtons[i])
                answer = specs[i].answer;
        }
        delete box.data();
    }
    return answer;
}

std::optional<QString> QtMessageService::input(const InputRequest &request)
{
    // A box like the message boxes: a caption and a close box, no minimise or maximise button.
    // On the heap, as they are: its owner going cancels it.
    QPointer<QInputDialog> dialog = new QInputDialog(
        boxOwner(),
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(request.title.isEmpty() ? ApplicationTitle() : request.title);
    dialog->setLabelText(request.prompt);
    dialog->setTextValue(request.defaultText);
    dialog->setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setOkButtonText(QStringLiteral("OK"));
    dialog->setCancelButtonText(QStringLiteral("Annulla"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;
    const QString text = dialog->textValue();
    delete dialog.data();
    if (!accepted)
        return std::nullopt;
    return text;
}

void QtMessageService::beep()
{
    QApplication::beep();
}
