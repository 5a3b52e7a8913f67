/*
 * Sends every message box and input prompt to one installed object, which can be exchanged while
 * the program runs. MsgBox builds the request and hands it to the current service. Until another
 * is installed, that service logs the text and answers at once with the default button, and input
 * prompts come back as cancelled. defaultAnswer turns a button set and an index into the answer.
 */
#include "MessageService.h"

#include "Pointer.h"

#include <QDebug>

MessageService::~MessageService() = default;

QString ApplicationTitle()
{
    return QStringLiteral("Quorilo Player");
}

namespace {

class LoggingMessageService final : public MessageService
{
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        qDebug().noquote() << "message:" << request.text;
        return defaultAnswer(request.buttons, request.defaultButton);
    }
    std::optional<QString> input(const InputRequest &request) override
    {
        qDebug().noquote() << "input:" << request.prompt;
        return std::nullopt;
    }
    void beep() override { }
};

// Built on the first call, so a box shown at any moment finds a service.
std::unique_ptr<MessageService> &installed()
{
    static std::unique_ptr<MessageService> service = std::make_unique<LoggingMessageService>();
    return service;
}

} // namespace

MessageService &messageService()
{
    return *installed();
}

std::unique_ptr<MessageService> setMessageService(std::unique_ptr<MessageService> service)
{
    // Null brings the logging service back, because messageService() dereferences the pointer
    // unchecked.
    if (!service)
        service = std::make_unique<LoggingMessageService>();
    // After the swap the parameter holds the previous service, and the caller becomes its owner.
    installed().swap(service);
    return service;
}

MessageAnswer defaultAnswer(MessageButtons buttons, int defaultButton)
{
    // An index outside the set goes to the nearest button: YesNo with 2 gives No.
    auto pick = [defaultButton](std::initializer_list<MessageAnswer> set) {
        const int index = std::clamp(defaultButton, 0, int(set.size()) - 1);
        return *(set.begin() + index);
    };
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return pick({MessageAnswer::Ok, MessageAnswer::Cancel});
    case MessageButtons::YesNo:
        return pick({MessageAnswer::Yes, MessageAnswer::No});
    case MessageButtons::YesNoCancel:
        return pick({MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel});
    case MessageButtons::RetryCancel:
        return pick({MessageAnswer::Retry, MessageAnswer::Cancel});
    case MessageButtons::AbortRetryIgnore:
        return pick({MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore});
    }
    return MessageAnswer::Ok;
}

MessageAnswer MsgBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                     const QString &title, int defaultButton)
{
    // A box always waits with the normal pointer; the caller's pointer comes back afterwards.
    const NormalPointerScope normal;
    return messageService().ask({text, title, icon, buttons, defaultButton});
}
