/*
 * Checks the command bar at three levels: bands are found by name in the bar, tools by name or id
 * in a band, and a tool's state is read back from its action. Each test builds its own bar, so no
 * tool or signal count carries over. Clicks and band visibility changes are observed as signals of
 * the bar itself, and geometry passes through a provider callback installed on the bar.
 */
#include "Platform/CommandBar.h"
#include "Platform/Units.h"

#include <QSignalSpy>
#include <QTest>

class TestCommandBar : public QObject
{
    Q_OBJECT

private slots:
    // Both bands hold a tool named "start", with ids 4 and 9, so a lookup that ignored the band
    // would return the wrong id for one of them.
    void toolsAreFoundByNameWithinTheirBand()
    {
        CommandBar bar;
        CommandBand &a = bar.addBand(QStringLiteral("a"));
        CommandBand &b = bar.addBand(QStringLiteral("b"));
        a.addTool(ToolKind::Button, QStringLiteral("start"), 4);
        b.addTool(ToolKind::Button, QStringLiteral("first"), 8);
        b.addTool(ToolKind::Button, QStringLiteral("start"), 9);
        QCOMPARE(bar.band(QStringLiteral("a"))->tool(QStringLiteral("start"))->id(), 4);
        QCOMPARE(bar.band(QStringLiteral("b"))->tool(QStringLiteral("start"))->id(), 9);
        QCOMPARE(b.toolById(9)->name(), QStringLiteral("start"));
        QCOMPARE(b.tools().front()->name(), QStringLiteral("first"));
        // A name that exists only in the other band, like an unknown band name, gives a null
        // result, so callers must check before dereferencing.
        QVERIFY(!a.tool(QStringLiteral("first")));
        QVERIFY(!bar.band(QStringLiteral("c")));
    }

    void onlyButtonsRaiseTheClick()
    {
        CommandBar bar;
        CommandBand &band = bar.addBand(QStringLiteral("a"));
        CommandTool &button = band.addTool(ToolKind::Button, QStringLiteral("open"), 1);
        CommandTool &label = band.addTool(ToolKind::Label, QStringLiteral("label"), 131);
        CommandTool &hosted = band.addTool(ToolKind::Hosted, QStringLiteral("anim"), 132);
        QSignalSpy clicks(&bar, &CommandBar::toolClicked);
        // The two silent kinds are triggered first, so a count of 0 here and 1 later pins the
        // single click on the button.
        label.action()->trigger();
        hosted.action()->trigger();
        QCOMPARE(clicks.size(), 0);
        button.action()->trigger();
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.at(0).at(0).value<CommandTool *>(), &button);
    }

    void stateLivesInTheAction()
    {
        CommandBar bar;
        CommandTool &tool
            = bar.addBand(QStringLiteral("a")).addTool(ToolKind::Button, QStringLiteral("open"), 1);
        tool.setVisible(false);
        tool.setEnabled(false);
        tool.setCaption(QStringLiteral("Apri"));
        tool.setToolTip(QStringLiteral("Apre un questionario"));
        QVERIFY(!tool.action()->isVisible());
        QVERIFY(!tool.action()->isEnabled());
        QCOMPARE(tool.action()->text(), QStringLiteral("Apri"));
        QCOMPARE(tool.action()->toolTip(), QStringLiteral("Apre un questionario"));
        // The tool id travels in the action's data, so it can be recovered from the action alone.
        QCOMPARE(tool.action()->data().toInt(), 1);
    }

    void displayKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0 caption") << 0 << QStringLiteral("Pronto");
        QTest::newRow("5 date") << 5 << QStringLiteral("07/03/2025");
        QTest::newRow("6 time") << 6 << QStringLiteral("09:05");
    }
    void displayKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        CommandBar bar;
        CommandTool &tool
            = bar.addBand(QStringLiteral("s")).addTool(ToolKind::Label, QStringLiteral("t"), 1);
        tool.setCaption(QStringLiteral("Pronto"));
        tool.setDisplayKind(DisplayKind(kind));
        // One fixed moment serves every row: 7 March 2025 at 09:05:42 shows day before month as
        // 07/03/2025, and as 09:05 with the seconds dropped.
        const QDateTime now(QDate(2025, 3, 7), QTime(9, 5, 42));
        QCOMPARE(tool.displayText(now), shown);
    }

    void geometryComesFromTheDrawingWidgetInTwips()
    {
        CommandBar bar;
        CommandTool &tool
            = bar.addBand(QStringLiteral("s")).addTool(ToolKind::Button, QStringLiteral("t"), 1);
        // Until a provider is installed the geometry is a null rectangle.
        QCOMPARE(tool.geometryTwips(), QRect());
        setTwipsPerPixel(15.0);
        bar.setGeometryProvider([](const CommandTool &) { return QRect(10, 20, 30, 40); });
        // The provider answers in pixels and each of the four numbers is scaled by 15: 10 becomes
        // 150, 40 becomes 600.
        QCOMPARE(tool.geometryTwips(), QRect(150, 300, 450, 600));
    }

    void bandVisibilityIsAnnouncedOnChangeOnly()
    {
        CommandBar bar;
        CommandBand &band = bar.addBand(QStringLiteral("a"));
        QSignalSpy spy(&bar, &CommandBar::bandVisibilityChanged);
        // A new band is already visible, so setting true changes nothing and stays silent.
        band.setVisible(true);
        QCOMPARE(spy.size(), 0);
        band.setVisible(false);
        QCOMPARE(spy.size(), 1);
        QVERIFY(!band.isVisible());
    }
};

QTEST_MAIN(TestCommandBar)
#include "tst_commandbar.moc"
