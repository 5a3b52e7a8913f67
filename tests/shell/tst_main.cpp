#include "shell/Main.h"
#include "shell/QuoriloFrm.h"

#include "core/AppFolders.h"
#include "core/StartUp.h"

#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    // A second copy of the player refuses to start and touches nothing of the first.
    void aSecondCopyEndsAtOnce()
    {
        SingleInstanceLock first;
        QVERIFY(first.acquire());
        QVERIFY(EnsureTempFolder());
        const QString kept = JoinPath(TempFolder(), QStringLiteral("test0001.qst"));
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        ScriptedMessages boxes;
        QCOMPARE(Main(*qApp), 0);
        QCOMPARE(boxes->texts(),
                 QStringList {QStringLiteral("Impossibile avviare un'ulteriore istanza di Quorilo "
                                             "Player.")});
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        QCOMPARE(boxes->shown.at(0).request.title, QStringLiteral("Quorilo Player"));
        QVERIFY(!QuoriloFrm::instance());
        QVERIFY(QFile::exists(kept)); // the first copy's working files stay
    }

    // The desktop appends an application display name to every window title ("Informazioni
    // su... - Quorilo Player"): the player sets none, so its captions read as they are written.
    void captionsGetNoSuffix()
    {
        ScriptedMessages boxes;
        QString displayName;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QuoriloFrm *window = QuoriloFrm::instance();
            if (!window || !window->isVisible())
                return;
            poll.stop();
            displayName = QGuiApplication::applicationDisplayName();
            window->close();
        });
        poll.start(10);
        QCOMPARE(Main(*qApp), 0);
        QVERIFY(!poll.isActive());
        QCOMPARE(displayName, QCoreApplication::applicationName());
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
