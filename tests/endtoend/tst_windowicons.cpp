// The program's icon on every window of a real run, as the window manager reads it from the
// window (EWMH's _NET_WM_ICON): the opening message, the first window the player shows while no
// window of it has the keyboard yet, as the start wizard and the main window; and the box of a
// second copy refused at its start, before it has any window of its own.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

const QString Main = QStringLiteral("QuoriloFrm");
const QString Message = QStringLiteral("MessageFrm");
const QString Wizard = QStringLiteral("WizardBeginTestFrm");

// The pictures of the window's icon, as xprop reads them from the server (widths, heights and
// pixels as numbers); empty when the window has none.
QString windowIcon(PlayerSession &player, const TestDisplay &display, const QString &window)
{
    const QString id = player.props(window, QString()).value(QStringLiteral("winId")).toString();
    if (id.isEmpty())
        return {};
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.server().display());
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, QStringLiteral("-notype"), QStringLiteral("32c"),
                 QStringLiteral("_NET_WM_ICON")});
    if (!xprop.waitForFinished(10000))
        return {};
    const QString shown = QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
    const qsizetype equals = shown.indexOf(QLatin1String(" = "));
    return equals < 0 ? QString() : shown.mid(equals + 3);
}

// The first picture of an icon as xprop gave it, premultiplied as the server holds it.
QImage firstPicture(const QString &icon)
{
    const QStringList numbers = icon.split(QLatin1String(", "));
    if (numbers.size() < 2)
        return {};
    const int width = numbers.at(0).toInt();
    const int height = numbers.at(1).toInt();
    if (width <= 0 || height <= 0 || numbers.size() < 2 + qsizetype(width) * height)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, numbers.at(2 + y * width + x).toUInt());
    return picture;
}

// The window's icon is the program's own picture (Reserved/qoplayer.png, beside the player).
bool showsTheProgramIcon(PlayerSession &player, const TestDisplay &display, const QString &window)
{
    const QImage program
        = QImage(QCoreApplication::applicationDirPath() + QStringLiteral("/Reserved/qoplayer.png"))
              .convertToFormat(QImage::Format_ARGB32);
    if (program.isNull())
        return player.fail(QStringLiteral("the program's icon cannot be read"));
    const QImage shown = firstPicture(windowIcon(player, display, window));
    if (shown != program)
        return player.fail(QStringLiteral("%1 shows %2, not the program's icon")
                               .arg(window,
                                    shown.isNull() ? QStringLiteral("no icon")
                                                   : QStringLiteral("a picture of %1 x %2")
                                                         .arg(shown.width())
                                                         .arg(shown.height())));
    return true;
}

} // namespace

class TestWindowIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void everyWindowShowsTheProgramIcon()
    {
        TestDisplay display;
        QVERIFY2(display.start(), qPrintable(display.error()));
        TestHome home;
        const QString file = copySample(home);
        QVERIFY(!file.isEmpty());
        PlayerSession player(display, home, QStringLiteral("window-icons"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "opening message", player.waitForWindow(Message));
        // Mapped: what the window manager reads now is what it shows.
        E2E_STEP(player, "opening message mapped", player.waitFor([&] {
            return player.props(Message, QString()).value(QStringLiteral("active")).toBool();
        }));
        E2E_STEP(player, "opening message's icon", showsTheProgramIcon(player, display, Message));
        E2E_STEP(player, "main window's icon", showsTheProgramIcon(player, display, Main));

        // The second copy, refused before it has made any window.
        {
            PlayerSession second(display, home, QStringLiteral("window-icons-second"));
            const QString box = QString::fromLatin1(MessageBoxWindow);
            E2E_STEP(second, "second copy", second.start({file}) && second.waitForWindow(box));
            E2E_STEP(second, "second copy's box",
                     second.windowText(box).contains(QLatin1String("ulteriore istanza")));
            E2E_STEP(second, "second copy's icon", showsTheProgramIcon(second, display, box));
            E2E_STEP(second, "second copy ended",
                     second.clickButton(box, QStringLiteral("OK")) && second.waitForExit());
        }

        E2E_STEP(player, "opening message closed",
                 player.click(Message, QStringLiteral("Command1"))
                     && player.waitForNoWindow(Message));
        E2E_STEP(player, "wizard", player.waitForWindow(Wizard));
        E2E_STEP(player, "wizard's icon", showsTheProgramIcon(player, display, Wizard));
        E2E_STEP(player, "wizard cancelled",
                 player.click(Wizard, QStringLiteral("Command2"))
                     && player.waitForNoWindow(Wizard));
    }
};

QTEST_GUILESS_MAIN(TestWindowIcons)

#include "tst_windowicons.moc"
