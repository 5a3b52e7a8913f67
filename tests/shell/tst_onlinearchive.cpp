/*
 * Drives the PolveranaFrm window by keyboard and mouse and checks which addresses reach the
 * desktop, which messages appear and whether the window stays open. The desktop and message
 * recorders are created before the window, so that what the window does lands in them instead of
 * in a browser or a message box. The archive address comes from a settings file shared by the
 * tests, which is removed before each one.
 */
#include <QtTest>

#include "Platform/Registry.h"
#include "core/HelpContents.h"
#include "core/PlayerSettings.h"
#include "core/WebAddresses.h"
#include "shell/PolveranaFrm.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QPushButton>

class tst_OnlineArchive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }
    // Runs before each data row too, so an address saved by one row of onlyWebAddressesOpen is
    // gone when the next starts. With no file there, remove just returns false.
    void init() { QFile::remove(RegistryFilePath()); }

    void connectOpensTheArchiveAndCloses_data()
    {
        QTest::addColumn<bool>("browserStarts");
        QTest::addColumn<int>("messages");
        QTest::newRow("browser") << true << 0;
        QTest::newRow("no browser") << false << 1;
    }
    void connectOpensTheArchiveAndCloses()
    {
        QFETCH(bool, browserStarts);
        QFETCH(int, messages);
        RecordedDesktop desktop;
        desktop->succeed = browserStarts;
        ScriptedMessages boxes;
        PolveranaFrm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Return);
        // With no stored setting the default address is expected. The "no browser" row expects it
        // as well: the attempt is recorded even though it fails.
        QCOMPARE(desktop->urls, QList<QUrl> {QUrl(QStringLiteral("https://www.quorilo.example/"))});
        QCOMPARE(boxes->shown.size(), messages);
        QVERIFY(!window.isVisible());
    }

    void informationKeepsTheWindow()
    {
        RecordedDesktop desktop;
        ScriptedMessages boxes;
        // The build puts the help page into the Reserved folder.
        QVERIFY(QFileInfo::exists(HelpFilePath()));
        PolveranaFrm window;
        window.show();
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0), HelpTopicUrl(20000));
        QCOMPARE(desktop->urls.at(0).fragment(), QStringLiteral("topic-20000"));
        // toLocalFile leaves out the fragment, so the path matches although the address ends in
        // #topic-20000.
        QCOMPARE(desktop->urls.at(0).toLocalFile(), HelpFilePath());
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QCOMPARE(desktop->urls.size(), 2);
        QCOMPARE(desktop->urls.at(1).scheme(), QStringLiteral("https"));
        QVERIFY(!window.isVisible());
    }

    void closeAndEscapeOpenNothing()
    {
        RecordedDesktop desktop;
        // Three ways out, each on a fresh window. The recorder outlives the loop, so the one check
        // after it covers the three of them.
        for (int way = 0; way < 3; ++way) {
            PolveranaFrm window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (way == 0)
                QTest::keyClick(&window, Qt::Key_Escape);
            else if (way == 1)
                QTest::mouseClick(window.Command3, Qt::LeftButton);
            else
                window.close();
            QVERIFY(!window.isVisible());
        }
        QVERIFY(desktop->urls.isEmpty());
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("opened");
        QTest::newRow("other site") << "https://archive.example.org/q/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("program scheme") << "javascript:alert(1)" << false;
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QString, setting);
        QFETCH(bool, opened);
        SaveRegistrySetting(QStringLiteral("Environment"), QStringLiteral("OnlineArchive"),
                            setting);
        // The setting is handed back as stored, even for the two rows that must not open, so the
        // refusal has to come later, at the click.
        QCOMPARE(OnlineArchiveAddress(), setting);
        RecordedDesktop desktop;
        ScriptedMessages boxes;
        PolveranaFrm window;
        window.show();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QCOMPARE(desktop->urls.size(), opened ? 1 : 0);
        // A refused address costs one message in place of one opened address; the window closes
        // either way.
        QCOMPARE(boxes->shown.size(), opened ? 0 : 1);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(tst_OnlineArchive)
#include "tst_onlinearchive.moc"
