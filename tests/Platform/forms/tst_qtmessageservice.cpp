// The real message boxes when the window they belong to goes while they are open (an object
// window unloaded under its own load error, say): the box goes with it and answers as Esc would.

#include "Platform/forms/QtMessageService.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

class TestQtMessageService : public QObject
{
    Q_OBJECT

    // A main window of its own, active, for the box to belong to; it is deleted once the box
    // named boxClass is open.
    static QPointer<QMainWindow> ownerGoingUnder(const char *boxClass)
    {
        QPointer<QMainWindow> owner = new QMainWindow;
        owner->resize(400, 300);
        owner->show();
        owner->activateWindow();
        if (!QTest::qWaitForWindowActive(owner))
            return nullptr;
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [owner, poll, boxClass] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->inherits(boxClass))
                return;
            poll->deleteLater();
            delete owner.data();
        });
        poll->start(20);
        return owner;
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void aBoxWhoseWindowGoesAnswersAsEsc_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("OK alone") << MessageButtons::Ok << MessageAnswer::Ok;
        QTest::newRow("OK and Cancel") << MessageButtons::OkCancel << MessageAnswer::Cancel;
    }

    void aBoxWhoseWindowGoesAnswersAsEsc()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageAnswer, answer);
        const QPointer<QMainWindow> owner = ownerGoingUnder("QMessageBox");
        QVERIFY(owner);
        QtMessageService service;
        MessageRequest request;
        request.text = QStringLiteral("Si è verificato un errore (31005) durante il caricamento "
                                      "del file.");
        request.buttons = buttons;
        QCOMPARE(service.ask(request), answer);
        QVERIFY(!owner);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void anInputWhoseWindowGoesIsCancelled()
    {
        const QPointer<QMainWindow> owner = ownerGoingUnder("QInputDialog");
        QVERIFY(owner);
        QtMessageService service;
        InputRequest request;
        request.prompt = QStringLiteral("Password:");
        request.defaultText = QStringLiteral("scritta");
        QCOMPARE(service.input(request), std::nullopt);
        QVERIFY(!owner);
    }
};

QTEST_MAIN(TestQtMessageService)
#include "tst_qtmessageservice.moc"
