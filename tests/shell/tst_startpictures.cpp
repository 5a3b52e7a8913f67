#include "Platform/CommandBar.h"
#include "Platform/forms/ProgramStyle.h"
#include "Platform/forms/ThemePictures.h"
#include "core/Environment.h"
#include "shell/QuoriloFrm.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The image format plugins this process has loaded, by file name.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    static const QRegularExpression plugin(QStringLiteral("/imageformats/(lib[^/\\s]+\\.so)"));
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch m = plugin.match(QString::fromLocal8Bit(line));
        if (m.hasMatch() && !found.contains(m.captured(1)))
            found.append(m.captured(1));
    }
    return found;
}

} // namespace

// A start reads the program's pictures without offering them to every installed image plugin
// (each loads its own libraries): only the GIF reader, for the logo animation, is loaded.
class TestStartPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void aStartLoadsTheGifReaderOnly()
    {
        QApplication::setStyle(new ProgramStyle);
        // The main window alone: no open dialog over it.
        ShowWelcomeWindow = false;
        QuoriloFrm window;
        window.Load(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab(); // every tool and menu picture drawn
        QCOMPARE(loadedImagePlugins(), QStringList {QStringLiteral("libqgif.so")});
        window.close();
    }

    // The pictures are compiled in: every one the menus and toolbars name is there, at the
    // tools' own size, with no icon theme needed at run time.
    void everyNamedPictureIsCompiledIn()
    {
        QuoriloFrm window;
        QStringList missing;
        for (CommandBar *bar : {&window.ActiveBar21(), &window.ActiveBar22()}) {
            for (const auto &band : bar->bands()) {
                for (const auto &tool : band->tools()) {
                    if (!tool->iconName().isEmpty()
                        && !ThemePicture(tool->iconName()).availableSizes().contains(QSize(32, 32)))
                        missing << tool->iconName();
                }
            }
        }
        for (const char *name : {"mnuF_Open", "mnuF_Save", "mnuF_SaveAs", "mnuF_PrintPreview",
                                 "mnuF_Print", "mnuF_Exit", "mnuQ_Begin", "mnuQ_Pause",
                                 "mnuQ_Finish", "mnuQ_Options", "mnuH_Contents"}) {
            const QAction *item = window.menuItem(QLatin1String(name));
            if (!item || item->icon().isNull())
                missing << QLatin1String(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestStartPictures)
#include "tst_startpictures.moc"
