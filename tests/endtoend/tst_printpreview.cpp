// The print preview a person opens from the main window's File menu, on a real X server: the
// bundled sample's questionnaire copy laid out on its page, black text on white paper.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSize>
#include <QTest>

namespace {

const QString Preview = QStringLiteral("PrintPreviewTestFrm");

QRect rectOf(const QJsonObject &widget)
{
    return QRect(
        widget.value(QStringLiteral("x")).toInt(), widget.value(QStringLiteral("y")).toInt(),
        widget.value(QStringLiteral("w")).toInt(), widget.value(QStringLiteral("h")).toInt());
}

// The sample copied into the home, the player started on it, the opening message and the wizard
// closed, and the preview asked for from the File menu; a machine without a printer says so
// first.
bool openPreview(PlayerSession &player, const TestHome &home)
{
    const QString file = copySample(home);
    if (file.isEmpty())
        return player.fail(QStringLiteral("no sample to copy"));
    const QString wizard = QStringLiteral("WizardBeginTestFrm");
    return player.start({file}) && player.waitForWindow(QStringLiteral("MessageFrm"))
        && player.click(QStringLiteral("MessageFrm"), QStringLiteral("Command1"))
        && player.waitForWindow(wizard) && player.click(wizard, QStringLiteral("Command2"))
        && player.waitForNoWindow(wizard)
        && player.action(QStringLiteral("QuoriloFrm"), QStringLiteral("mnuF_PrintPreview"))
        && player.waitFor(
            [&] {
                if (!player.props(QString::fromLatin1(MessageBoxWindow), QString()).isEmpty())
                    player.clickButton(QString::fromLatin1(MessageBoxWindow), QStringLiteral("OK"));
                return !player.props(Preview, QStringLiteral("=Pagina 1 di 1")).isEmpty();
            },
            30000)
        // Shown, framed and given the keyboard: where it stands now is where a click lands.
        && player.waitFor([&] {
               return player.props(Preview, QString()).value(QStringLiteral("active")).toBool();
           });
}

// The first page the preview shows, on the screen.
QRect shownPage(PlayerSession &player)
{
    const QRect view = rectOf(player.props(Preview, QStringLiteral("VSPrinter1View")));
    for (const QJsonValue &value : player.tree(Preview)) {
        const QJsonObject widget = value.toObject();
        const QRect box = rectOf(widget);
        if (widget.value(QStringLiteral("class")).toString() == u"QLabel" && view.intersects(box)
            && box.width() > 100)
            return box;
    }
    return {};
}

// A popup menu's entry clicked where it shows, through the window system.
bool clickMenuEntry(PlayerSession &player, const TestDisplay &display, const QString &menu,
                    const QString &entry)
{
    if (!player.waitForWindow(menu))
        return false;
    const QJsonObject shown = player.props(menu, QString());
    for (const QJsonValue &value : shown.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("name")).toString() == entry)
            return display.server().pointerClick(rectOf(item).center())
                || player.fail(QStringLiteral("xdotool did not click"));
    }
    return player.fail(QStringLiteral("no entry %1 in %2").arg(entry, menu));
}

QRect rectOfArray(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// The window with its frame lies inside the part of the screen windows may take.
bool insideTheScreen(PlayerSession &player, const QString &window)
{
    QString seen;
    const bool inside = player.waitFor(
        [&] {
            const QJsonObject shown = player.props(window, QString());
            const QRect frame = rectOfArray(shown.value(QStringLiteral("frame")));
            const QRect area = rectOfArray(shown.value(QStringLiteral("available")));
            seen = QStringLiteral("%1's frame %2,%3 %4x%5 is not inside %6x%7")
                       .arg(window)
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(area.width())
                       .arg(area.height());
            return !frame.isEmpty() && area.contains(frame);
        },
        5000);
    return inside || player.fail(seen);
}

// The first page shown at zoom percent, and the zoom box saying so. A4 is 11906 twips wide:
// 1240 pixels at 150 % on a screen of 15 twips a pixel, and the page's frame round it.
bool shownAtZoom(PlayerSession &player, int percent)
{
    const QRect page = shownPage(player);
    return std::abs(page.width() - (11906 * percent / 100 / 15 + 2)) <= 2
        && player.props(Preview, QStringLiteral(".QComboBox"))
               .value(QStringLiteral("text"))
               .toString()
        == QStringLiteral("%1 %").arg(percent);
}

bool noMenuShown(PlayerSession &player)
{
    for (const QJsonValue &value : player.windows()) {
        if (value.toObject().value(QStringLiteral("class")).toString() == u"QMenu")
            return false;
    }
    return true;
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void previewFromTheFileMenu()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        PlayerSession player(display, home, QStringLiteral("print-preview"));
        E2E_STEP(player, "preview shown", openPreview(player, home));
        // The sample's questionnaire copy fits one page.
        E2E_STEP(player, "one page", player.waitFor([&] {
            return !player.props(Preview, QStringLiteral("=Pagina 1 di 1")).isEmpty();
        }));
        QTest::qWait(500);
        const QJsonObject window = player.props(Preview, QString());
        const QString shot = player.shot(QStringLiteral("1-preview"));

        // The page as the screen shows it: mostly white paper with dark text, not dark blocks.
        const QImage screen(shot);
        QVERIFY(!screen.isNull());
        const QRect area(window.value(QStringLiteral("x")).toInt(),
                         window.value(QStringLiteral("y")).toInt() + 60,
                         window.value(QStringLiteral("w")).toInt(),
                         window.value(QStringLiteral("h")).toInt() - 70);
        qsizetype white = 0;
        qsizetype dark = 0;
        qsizetype all = 0;
        for (int y = area.top(); y < area.bottom() && y < screen.height(); y += 2) {
            for (int x = area.left(); x < area.right() && x < screen.width(); x += 2) {
                const int grey = qGray(screen.pixel(x, y));
                ++all;
                white += grey > 240;
                dark += grey < 60;
            }
        }
        QVERIFY2(all > 0 && white * 5 > all,
                 qPrintable(QStringLiteral("paper %1 of %2").arg(white).arg(all)));
        QVERIFY2(dark * 100 < white * 8,
                 qPrintable(
                     QStringLiteral("dark %1 on paper %2, see %3").arg(dark).arg(white).arg(shot)));

        E2E_STEP(player, "preview closed",
                 player.clickButton(Preview, QStringLiteral("Chiudi"))
                     && player.waitForNoWindow(Preview));
    }

    // On a screen narrower than the design's proportions want (1280 x 1024 pixels, as many
    // school monitors), at the toolkit's 1x, 1.25x (a screen of 120 dpi) and 2x scale: the
    // preview stays inside the screen, as high as its rule says, and the print dialog shows its
    // outputs whole.
    void previewAndPrintDialogFitTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale");
        QTest::newRow("1x") << QSize(1280, 1024) << QStringLiteral("1");
        QTest::newRow("1.25x") << QSize(1600, 1280) << QStringLiteral("1.25");
        QTest::newRow("2x") << QSize(2560, 2048) << QStringLiteral("2");
    }
    void previewAndPrintDialogFitTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        TestDisplay display;
        QVERIFY2(display.start(screen), qPrintable(display.error()));
        TestHome home;
        PlayerSession player(display, home, QStringLiteral("print-windows-") + scale + u'x');
        player.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), scale);
        E2E_STEP(player, "preview shown", openPreview(player, home));
        E2E_STEP(player, "preview inside the screen", insideTheScreen(player, Preview));
        // 85 % of the screen high: that fits.
        const int height = player.props(Preview, QString()).value(QStringLiteral("h")).toInt();
        QVERIFY2(std::abs(height - 0.85 * 1024) <= 1, qPrintable(QString::number(height)));
        player.shot(QStringLiteral("1-preview"));
        E2E_STEP(player, "preview closed",
                 player.clickButton(Preview, QStringLiteral("Chiudi"))
                     && player.waitForNoWindow(Preview));

        const QString dialog = QStringLiteral("Stampa...");
        E2E_STEP(player, "print dialog",
                 player.action(QStringLiteral("QuoriloFrm"), QStringLiteral("mnuF_Print"))
                     && player.waitFor(
                         [&] {
                             if (!player.props(QString::fromLatin1(MessageBoxWindow), QString())
                                      .isEmpty())
                                 player.clickButton(QString::fromLatin1(MessageBoxWindow),
                                                    QStringLiteral("OK"));
                             return !player.props(dialog, QString()).isEmpty();
                         },
                         30000));
        E2E_STEP(player, "PDF output chosen",
                 player.choose(dialog, QStringLiteral(".QComboBox"), 1) && player.waitFor([&] {
                     return player.props(dialog, QStringLiteral(".QComboBox"))
                                .value(QStringLiteral("text"))
                                .toString()
                         == u"Stampa su file in formato PDF";
                 }));
        E2E_STEP(player, "dialog inside the screen", insideTheScreen(player, dialog));
        player.shot(QStringLiteral("2-print-dialog"));
        const QJsonObject outputs = player.props(dialog, QStringLiteral(".QComboBox"));
        const int wanted = outputs.value(QStringLiteral("hint")).toArray().at(0).toInt();
        QVERIFY2(outputs.value(QStringLiteral("w")).toInt() >= wanted,
                 qPrintable(QStringLiteral("the list is %1 wide, its longest entry wants %2")
                                .arg(outputs.value(QStringLiteral("w")).toInt())
                                .arg(wanted)));
        E2E_STEP(player, "dialog closed",
                 player.clickButton(dialog, QStringLiteral("Annulla"))
                     && player.waitForNoWindow(dialog));
    }

    // A right click on the page, a zoom chosen in its menu, then the preview closed: the menu
    // goes once its entry is chosen, the page and the zoom box show the zoom, and the player
    // lives on. The pointer and the keys go through the X server, as a person's do.
    void zoomFromThePagesMenu_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("closed with Escape") << QStringLiteral("escape");
        QTest::newRow("closed with Chiudi") << QStringLiteral("chiudi");
    }
    void zoomFromThePagesMenu()
    {
        QFETCH(QString, close);
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        PlayerSession player(display, home, QStringLiteral("print-preview-zoom-") + close);
        E2E_STEP(player, "preview shown", openPreview(player, home));
        const QRect whole = shownPage(player);
        QVERIFY(!whole.isEmpty());

        E2E_STEP(player, "page menu", display.server().pointerClick(whole.center(), 3));
        E2E_STEP(player, "zoom entry",
                 clickMenuEntry(player, display, QStringLiteral("mnuPrintPreview"),
                                QStringLiteral("mnuPP_Zoom")));
        E2E_STEP(player, "150 %",
                 clickMenuEntry(player, display, QStringLiteral("mnuPP_Zoom"),
                                QStringLiteral("mnuPP_Zoom_Percent4")));
        E2E_STEP(player, "menu gone", player.waitFor([&] { return noMenuShown(player); }, 5000));
        E2E_STEP(player, "page at 150 %", player.waitFor([&] { return shownAtZoom(player, 150); }));
        player.shot(QStringLiteral("1-zoom-150"));

        // The custom entry: the zoom asked for in a box.
        const QRect zoomed = shownPage(player);
        const QRect view = rectOf(player.props(Preview, QStringLiteral("VSPrinter1View")));
        E2E_STEP(player, "page menu again",
                 display.server().pointerClick(zoomed.intersected(view).center(), 3));
        E2E_STEP(player, "zoom entry again",
                 clickMenuEntry(player, display, QStringLiteral("mnuPrintPreview"),
                                QStringLiteral("mnuPP_Zoom")));
        E2E_STEP(player, "custom",
                 clickMenuEntry(player, display, QStringLiteral("mnuPP_Zoom"),
                                QStringLiteral("mnuPP_Zoom_Custom")));
        const QString box = QStringLiteral(".QInputDialog");
        E2E_STEP(player, "175 asked",
                 player.waitForWindow(box)
                     && player.type(box, QStringLiteral(".QLineEdit"), QStringLiteral("175"))
                     && player.clickButton(box, QStringLiteral("OK"))
                     && player.waitForNoWindow(box));
        E2E_STEP(player, "page at 175 %",
                 player.waitFor([&] { return noMenuShown(player) && shownAtZoom(player, 175); }));
        player.shot(QStringLiteral("2-zoom-175"));

        // Typed into the zoom box and taken with Enter.
        const QRect zoomBox = rectOf(player.props(Preview, QStringLiteral(".QLineEdit")));
        E2E_STEP(player, "150 typed",
                 display.server().pointerClick(zoomBox.center())
                     && display.server().keyClick(QStringLiteral("ctrl+a"))
                     && display.server().keyClick(QStringLiteral("1"))
                     && display.server().keyClick(QStringLiteral("5"))
                     && display.server().keyClick(QStringLiteral("0"))
                     && display.server().keyClick(QStringLiteral("Return")));
        E2E_STEP(player, "page at 150 % again",
                 player.waitFor([&] { return shownAtZoom(player, 150); }));

        if (close == u"escape") {
            E2E_STEP(player, "escape", display.server().keyClick(QStringLiteral("Escape")));
        } else {
            QRect chiudi;
            for (const QJsonValue &value : player.tree(Preview)) {
                const QJsonObject widget = value.toObject();
                if (widget.contains(QStringLiteral("checked"))
                    && widget.value(QStringLiteral("text")).toString().remove(u'&').trimmed()
                        == u"Chiudi")
                    chiudi = rectOf(widget);
            }
            E2E_STEP(player, "chiudi", display.server().pointerClick(chiudi.center()));
        }
        E2E_STEP(player, "preview closed", player.waitForNoWindow(Preview));
        E2E_STEP(player, "player lives on",
                 player.waitForWindow(QStringLiteral("QuoriloFrm")) && !player.waitForExit(1000));
    }
};

QTEST_GUILESS_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
