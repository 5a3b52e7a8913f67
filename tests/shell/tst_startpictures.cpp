#include "Platform/forms/ProgramStyle.h"
#include "shell/QuoriloFrm.h"
#include "support/TestEnvironment.h"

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
        QuoriloFrm window;
        window.Load(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab(); // every tool and menu picture drawn
        QCOMPARE(loadedImagePlugins(), QStringList {QStringLiteral("libqgif.so")});
        window.close();
    }
};

QTEST_MAIN(TestStartPictures)
#include "tst_startpictures.moc"
