/*
 * Checks which answer a default button index selects for each button set, and that message boxes
 * can be answered from a script. MsgBox takes its answers from the queue of the scripted service,
 * which also records every request shown.
 */
#include "Platform/MessageService.h"
#include "support/ScriptedMessageService.h"

#include <QTest>

class TestMessageService : public QObject
{
    Q_OBJECT

private slots:
    void defaultAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(MessageButtons::Ok) << 0 << int(MessageAnswer::Ok);
        // The index counts from 0, so 1 selects the second button, No.
        QTest::newRow("yes no, no default")
            << int(MessageButtons::YesNo) << 1 << int(MessageAnswer::No);
        QTest::newRow("yes no cancel third")
            << int(MessageButtons::YesNoCancel) << 2 << int(MessageAnswer::Cancel);
        QTest::newRow("retry cancel first")
            << int(MessageButtons::RetryCancel) << 0 << int(MessageAnswer::Retry);
        // Index 7 lies outside the two buttons and still gives a valid answer, Cancel.
        QTest::newRow("index past the set")
            << int(MessageButtons::OkCancel) << 7 << int(MessageAnswer::Cancel);
    }
    void defaultAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, answer);
        // The leading :: is needed because the slot of the same name hides the free function.
        QCOMPARE(int(::defaultAnswer(MessageButtons(buttons), defaultButton)), answer);
    }

    void scriptedServiceRecordsAndAnswers()
    {
        ScriptedMessages messages;
        messages->answers.enqueue(MessageAnswer::No);
        QCOMPARE(MsgBox(QStringLiteral("Uscire?"), MessageButtons::YesNo, MessageIcon::Question),
                 MessageAnswer::No);
        // The queue held one answer, already used, so this box falls back to Ok.
        QCOMPARE(MsgBox(QStringLiteral("Fatto.")), MessageAnswer::Ok);
        QCOMPARE(messages->texts(),
                 (QStringList {QStringLiteral("Uscire?"), QStringLiteral("Fatto.")}));
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Question);
    }
};

QTEST_APPLESS_MAIN(TestMessageService)
#include "tst_messageservice.moc"
