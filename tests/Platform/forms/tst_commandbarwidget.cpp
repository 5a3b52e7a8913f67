/*
 * Checks that a CommandBarWidget shows what its CommandBar model says, and keeps following it
 * after the widget is built. The tests build bands and tools first, put a widget on the bar, then
 * change the model or send mouse and key events and look at the resulting QToolBar rows and
 * QToolButtons. Rows are found by object name, which is the band's name, and buttons through the
 * tool's action. Clicks come back through the bar's toolClicked signal. CaptionProgressBar is
 * tested both as a hosted control and alone.
 */
#include "Platform/CommandBar.h"
#include "Platform/Units.h"
#include "Platform/forms/CaptionProgressBar.h"
#include "Platform/forms/CommandBarWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class TestCommandBarWidget : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the scale so that results in twips do not depend on the screen: at 15 twips to the
    // pixel, 3000 twips are 200 pixels.
    void initTestCase() { setTwipsPerPixel(15.0); }

    // One control hosted by a tool of each band sits in the band that is shown.
    void aHostedControlFollowsTheShownBand()
    {
        // The bar is declared before the widget that points to it, so it is destroyed after it.
        CommandBar bar;
        CommandBand &a = bar.addBand(QStringLiteral("a"));
        CommandBand &b = bar.addBand(QStringLiteral("b"));
        CommandTool &inA = a.addTool(ToolKind::Hosted, QStringLiteral("anim"), 1);
        CommandTool &inB = b.addTool(ToolKind::Hosted, QStringLiteral("anim"), 2);
        b.setVisible(false);
        CommandBarWidget widget(&bar);
        // Being declared after the widget, the label is destroyed first and detaches itself from
        // its row; otherwise the row would try to delete an object on the stack as its child.
        QLabel logo;
        // Both tools are given the same label, but a widget has only one parent, so it can sit in
        // one row at a time.
        inA.setHosted(&logo);
        inB.setHosted(&logo);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QToolBar *rowA = widget.findChild<QToolBar *>(QStringLiteral("a"));
        QVERIFY(rowA->isAncestorOf(&logo));

        a.setVisible(false);
        b.setVisible(true);
        // Looked up with no wait: the row for b, and the label's move into it, must be complete
        // when setVisible() returns. Only the label's visibility is allowed to come later.
        const QToolBar *rowB = widget.findChild<QToolBar *>(QStringLiteral("b"));
        QVERIFY(rowB);
        QVERIFY(rowB->isAncestorOf(&logo));
        QVERIFY(!rowA->isVisible());
        QTRY_VERIFY(logo.isVisible());
    }

    // Tab reaches the tools in their order and Space presses the one it is on; a click on a
    // tool leaves the keyboard's focus where it was.
    void toolsFromTheKeyboard()
    {
        CommandBar bar;
        CommandBand &band = bar.addBand(QStringLiteral("a"));
        band.addTool(ToolKind::Button, QStringLiteral("back"), 10);
        band.addTool(ToolKind::Separator, QStringLiteral("gap"), 0);
        band.addTool(ToolKind::Button, QStringLiteral("next"), 11);
        QWidget window;
        // The window owns the field and the bar widget. The field is made first, which puts it
        // ahead of the buttons in the default tab order, so one Tab from it should reach the first
        // tool.
        auto *field = new QLineEdit(&window);
        auto *widget = new CommandBarWidget(&bar, &window);
        // There is no layout, so the widget is moved down to keep it from covering the field at
        // the top.
        widget->move(0, 40);
        window.resize(400, 200);
        window.show();
        // Keyboard focus belongs to the active window, so the focus checks below need this one to
        // be active first.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicked(&bar, &CommandBar::toolClicked);
        QList<QToolButton *> buttons;
        // A QToolBar also has an extension button of its own; asking for a visible button with a
        // default action leaves that out. The separator yields no button, so three tools give two
        // entries.
        for (QToolButton *button : widget->findChildren<QToolButton *>()) {
            if (button->isVisible() && button->defaultAction())
                buttons << button;
        }
        QCOMPARE(buttons.size(), 2);
        field->setFocus();
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons.at(0));
        QTest::keyClick(buttons.at(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons.at(1));
        QTest::keyClick(buttons.at(1), Qt::Key_Space);
        QCOMPARE(clicked.size(), 2);
        // The first click came from the mouse, so the Space press is entry 1 of the spy; its
        // argument is the tool, and 11 is the id of "next".
        QCOMPARE(clicked.at(1).at(0).value<CommandTool *>()->id(), 11);
    }

    // A band hidden at first gets its row when shown, in the bar's order, its tools working.
    void aHiddenBandIsMadeWhenFirstShown()
    {
        CommandBar bar;
        CommandBand &a = bar.addBand(QStringLiteral("a"));
        CommandBand &b = bar.addBand(QStringLiteral("b"));
        CommandBand &c = bar.addBand(QStringLiteral("c"));
        a.addTool(ToolKind::Button, QStringLiteral("first"), 1);
        CommandTool &later = b.addTool(ToolKind::Button, QStringLiteral("later"), 2);
        c.addTool(ToolKind::Button, QStringLiteral("last"), 3);
        // The band is hidden before the widget exists, so no row is built for it, and the caption
        // set next can reach a button only when the row is made.
        b.setVisible(false);
        later.setCaption(QStringLiteral("Dopo"));
        CommandBarWidget widget(&bar);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(!widget.findChild<QToolBar *>(QStringLiteral("b")));
        QCOMPARE(widget.bandHeight(QStringLiteral("b")), 0);

        // Changed while the widget exists but the row does not: the button made later must start
        // from the tool's state at that moment, not wait for a change signal.
        later.setEnabled(false);
        b.setVisible(true);
        const QToolBar *rowA = widget.findChild<QToolBar *>(QStringLiteral("a"));
        const QToolBar *rowB = widget.findChild<QToolBar *>(QStringLiteral("b"));
        const QToolBar *rowC = widget.findChild<QToolBar *>(QStringLiteral("c"));
        QVERIFY(rowB);
        // Waits until the row is shown before comparing positions, as y() means little until the
        // rows are laid out. Band b must land between a and c, not at the end.
        QTRY_VERIFY(rowB->isVisible());
        QVERIFY(rowA->y() < rowB->y());
        QVERIFY(rowB->y() < rowC->y());
        auto *button = qobject_cast<QToolButton *>(rowB->widgetForAction(later.action()));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Dopo"));
        QVERIFY(!button->isEnabled());
        QVERIFY(widget.bandHeight(QStringLiteral("b")) > 0);

        // Comparing pointers shows that the same row is kept and not built anew, so the button
        // found above stays valid.
        b.setVisible(false); // hidden again: the row stays, hidden
        QCOMPARE(widget.findChild<QToolBar *>(QStringLiteral("b")), rowB);
        QTRY_VERIFY(!rowB->isVisible());
    }

    void toolStateReachesTheButtons()
    {
        CommandBar bar;
        CommandBand &band = bar.addBand(QStringLiteral("a"));
        CommandTool &open = band.addTool(ToolKind::Button, QStringLiteral("open"), 1);
        open.setCaption(QStringLiteral("Apri"));
        open.setToolTip(QStringLiteral("Apre un questionario"));
        CommandBarWidget widget(&bar);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *button = qobject_cast<QToolButton *>(
            widget.findChild<QToolBar *>(QStringLiteral("a"))->widgetForAction(open.action()));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Apre un questionario"));

        QSignalSpy clicks(&bar, &CommandBar::toolClicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        open.setEnabled(false);
        QVERIFY(!button->isEnabled());
        // The count stays at 1 because a disabled button swallows the click.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        open.setVisible(false);
        QTRY_VERIFY(!button->isVisible());
        // A tool that is not shown reports a null rectangle, not its last place.
        QCOMPARE(open.geometryTwips(), QRect());
    }

    void statusToolsHaveTheirWidthAndPlaceInTwips()
    {
        CommandBar bar;
        CommandBand &band = bar.addBand(QStringLiteral("barStatus"));
        CommandTool &fill = band.addTool(ToolKind::Hosted, QStringLiteral("FillOcx2"), 3);
        CommandTool &date = band.addTool(ToolKind::Label, QStringLiteral("Date"), 7);
        date.setDisplayKind(DisplayKind::Date);
        CommandBarWidget widget(&bar);
        // Declared after the widget for the same reason as a hosted label: it must be gone before
        // its row is destroyed.
        CaptionProgressBar progress;
        fill.setHosted(&progress);
        fill.setWidthTwips(3000);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QRect place = fill.geometryTwips();
        // 3000 twips make exactly 200 pixels at this scale, so the width can be compared without a
        // tolerance for rounding.
        QCOMPARE(place.width(), 3000);
        QVERIFY(place.height() > 0);
        // The Label tool is a widget named after the tool with a QLabel inside it, hence the two
        // lookups.
        auto *label = widget.findChild<QWidget *>(QStringLiteral("Date"))->findChild<QLabel *>();
        QCOMPARE(label->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void theProgressBarKeepsWhatItIsGiven()
    {
        CaptionProgressBar bar;
        // The value is kept as given, even where drawing has to clamp it; value() must return 140
        // and not the limit.
        bar.setValue(140);
        bar.setCaption(QStringLiteral(" Pronto"));
        bar.setColours(Qt::red, Qt::blue);
        QCOMPARE(bar.value(), 140);
        QCOMPARE(bar.caption(), QStringLiteral(" Pronto"));
        QCOMPARE(bar.startColour(), QColor(Qt::red));
        QCOMPARE(bar.endColour(), QColor(Qt::blue));
        bar.resize(200, 20);
        QImage drawn(bar.size(), QImage::Format_ARGB32);
        bar.render(&drawn); // drawn clamped, never beyond its own width
        QCOMPARE(drawn.size(), QSize(200, 20));
    }
};

QTEST_MAIN(TestCommandBarWidget)
#include "tst_commandbarwidget.moc"
