#include "shell/Main.h"
#include "shell/QuoriloFrm.h"

#include "core/AppFolders.h"
#include "core/StartUp.h"

#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QFile>
#include <QTest>

// A second copy of the player refuses to start and touches nothing of the first.
class TestMain : public QObject
{
    Q_OBJECT

private slots:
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
                 QStringList{QStringLiteral("Impossibile avviare un'ulteriore istanza di Quorilo "
                                            "Player.")});
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        QCOMPARE(boxes->shown.at(0).request.title, QStringLiteral("Quorilo Player"));
        QVERIFY(!QuoriloFrm::instance());
        QVERIFY(QFile::exists(kept)); // the first copy's working files stay
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
