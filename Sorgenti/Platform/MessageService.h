#pragma once

#include <QString>

#include <memory>
#include <optional>

// Every box that tells the user something or asks a question goes through one service, so that the
// real program shows Italian dialogs and tests answer from a script. Nothing else shows a box.

enum class MessageIcon { None, Information, Warning, Critical, Question };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest
{
    QString text;
    QString title; // empty: the application title
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0; // 0 the first button of the set, 1 the second, 2 the third
};

struct InputRequest
{
    QString prompt;
    QString title; // empty: the application title
    QString defaultText;
    bool password = false; // the typed text is hidden
};

class MessageService
{
public:
    virtual ~MessageService();

    virtual MessageAnswer ask(const MessageRequest &request) = 0;
    // No value when the user cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    virtual void beep() = 0;
};

// The application title every box carries unless it is given one.
QString ApplicationTitle();

// The installed service. Until one is installed, a headless service answers every box with its
// default button and writes the text to the debug log.
MessageService &messageService();
// Installs a service for the rest of the program (or test); answers the previous one.
std::unique_ptr<MessageService> setMessageService(std::unique_ptr<MessageService> service);

// The answer a box gives when the user just presses Enter.
MessageAnswer defaultAnswer(MessageButtons buttons, int defaultButton);

// Shorthand for the common box: text, buttons, icon and an optional title.
MessageAnswer MsgBox(const QString &text, MessageButtons buttons = MessageButtons::Ok,
                     MessageIcon icon = MessageIcon::Information, const QString &title = {},
                     int defaultButton = 0);
