#pragma once

#include "Platform/MessageService.h"

#include <QList>
#include <QQueue>

#include <functional>

// The message service of the tests: it records every box and answers from a script. A box with no
// scripted answer left gets its default button, and an input box is cancelled.
class ScriptedMessageService final : public MessageService
{
public:
    struct Shown
    {
        MessageRequest request;
        MessageAnswer answer;
    };

    MessageAnswer ask(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    void beep() override { ++beeps; }

    QQueue<MessageAnswer> answers;
    // Called as each box is shown, before it is answered: what a test looks at while a box is
    // open.
    std::function<void(const MessageRequest &)> whenAsked;
    QQueue<std::optional<QString>> inputs;
    QList<Shown> shown;
    QList<InputRequest> inputsShown;
    int beeps = 0;

    QStringList texts() const;
    void clear();
};

// Installs a scripted service for the lifetime of the object and puts the previous one back.
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    ScriptedMessageService *operator->() { return m_service; }
    ScriptedMessageService &operator*() { return *m_service; }

private:
    ScriptedMessageService *m_service;
    std::unique_ptr<MessageService> m_previous;
};
