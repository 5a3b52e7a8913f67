// The print preview a person opens from the main window's File menu, on a real X server: the
// bundled sample's questionnaire copy laid out on its page, black text on white paper.

#include "Flows.h"
#include "PlayerSession.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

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
        const QString file = home.filePath(QStringLiteral("Documenti/esempio.qrl"));
        QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("../samples/esempio.qrl")),
                            file));
        PlayerSession player(display, home, QStringLiteral("print-preview"));
        E2E_STEP(player, "start", player.start({file}));
        E2E_STEP(player, "opening message closed",
                 player.waitForWindow(QStringLiteral("MessageFrm"))
                     && player.click(QStringLiteral("MessageFrm"), QStringLiteral("Command1")));
        const QString wizard = QStringLiteral("WizardBeginTestFrm");
        E2E_STEP(player, "wizard cancelled",
                 player.waitForWindow(wizard) && player.click(wizard, QStringLiteral("Command2"))
                     && player.waitForNoWindow(wizard));

        E2E_STEP(player, "preview asked",
                 player.action(QStringLiteral("QuoriloFrm"), QStringLiteral("mnuF_PrintPreview")));
        // A machine without a printer says so first; the preview follows.
        const QString preview = QStringLiteral("PrintPreviewTestFrm");
        E2E_STEP(
            player, "preview shown",
            player.waitFor(
                [&] {
                    if (!player.props(QString::fromLatin1(MessageBoxWindow), QString()).isEmpty())
                        player.clickButton(QString::fromLatin1(MessageBoxWindow),
                                           QStringLiteral("OK"));
                    return !player.props(preview, QString()).isEmpty();
                },
                30000));
        // The sample's questionnaire copy fits one page.
        E2E_STEP(player, "one page", player.waitFor([&] {
            return !player.props(preview, QStringLiteral("=Pagina 1 di 1")).isEmpty();
        }));
        QTest::qWait(500);
        const QJsonObject window = player.props(preview, QString());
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
                 player.clickButton(preview, QStringLiteral("Chiudi"))
                     && player.waitForNoWindow(preview));
    }
};

QTEST_GUILESS_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
