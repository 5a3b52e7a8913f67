#pragma once

#include "Platform/MessageService.h"

// The real message service: Qt message and input dialogs with Italian buttons.
class QtMessageService final : public MessageService
{
public:
    MessageAnswer ask(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    void beep() override;
};
