/*
 * Answers message and input boxes from queues, keeps what was shown for the test to read, and
 * swaps the service in and out with the lifetime of ScriptedMessages.
 */
#include "ScriptedMessageService.h"

MessageAnswer ScriptedMessageService::ask(const MessageRequest &request)
{
    // Runs before the queue is read, so the hook can still queue the answer to this very box,
    // which isn't in shown yet.
    if (whenAsked)
        whenAsked(request);
    const MessageAnswer answer = answers.isEmpty()
        ? defaultAnswer(request.buttons, request.defaultButton)
        : answers.dequeue();
    shown.append({request, answer});
    return answer;
}

std::optional<QString> ScriptedMessageService::input(const InputRequest &request)
{
    inputsShown.append(request);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QStringList ScriptedMessageService::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result.append(s.request.text);
    return result;
}

// Leaves whenAsked in place.
void ScriptedMessageService::clear()
{
    answers.clear();
    inputs.clear();
    shown.clear();
    inputsShown.clear();
    beeps = 0;
}

ScriptedMessages::ScriptedMessages()
{
    auto service = std::make_unique<ScriptedMessageService>();
    m_service = service.get();
    m_previous = setMessageService(std::move(service));
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageService(std::move(m_previous));
}
