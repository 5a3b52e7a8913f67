// cmake --install into a prefix of the test's own: the program and its Reserved folder, and what
// the desktop needs to offer the player for questionnaires.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/XServer.h"

// A single install in initTestCase() fills m_prefix, and the tests then look at what it left
// there, so they do not depend on one another. If the install fails, Qt Test runs none of them.
class TestInstallation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        // Errors and normal output arrive in one stream, so a failed install can show both in the
        // failure message.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(QUORILO_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(QUORILO_BUILD_DIR),
                       QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void programAndReservedFolder()
    {
        QVERIFY(QFileInfo(path("bin/qoplayer")).isExecutable());
        for (const char *name : {"logo.dat", "1.dat", "5.dat", "clear.spl", "qoplayer.html"})
            QVERIFY2(QFileInfo::exists(path("share/quorilo/Reserved/") + QLatin1String(name)),
                     name);
    }

    void desktopEntry()
    {
        const QString entry = path("share/applications/qoplayer.desktop");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Split into lines so that each key is compared as a whole line, not as a part of a longer
        // one.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // The installed player, with the questionnaire as its one argument.
        QVERIFY(lines.contains(QStringLiteral("Exec=\"%1\" %f").arg(path("bin/qoplayer"))));
        QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-quorilo-questionnaire;")));
        QVERIFY(lines.contains(QStringLiteral("Icon=qoplayer")));

        // The checks above have already run by this point; a missing tool skips only the
        // validation.
        if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray said = validate.readAll();
        // The validator can print warnings and still exit with 0, so its silence is required as
        // well.
        QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());
    }

    // Follows the type from the installed package to the files update-mime-database generates from
    // it.
    void questionnaireType()
    {
        QFile package(path("share/mime/packages/qoplayer.xml"));
        QVERIFY(package.open(QIODevice::ReadOnly));
        QVERIFY(package.readAll().contains("<glob pattern=\"*.qrl\"/>"));
        // The database of the prefix was brought up to date and knows the type by its name.
        QFile globs(path("share/mime/globs2"));
        QVERIFY2(globs.open(QIODevice::ReadOnly), "update-mime-database did not run");
        // A line in globs2 starts with a weight, as in "50:type:glob"; the search begins at the
        // colon and so accepts any weight.
        QVERIFY(globs.readAll().contains(":application/x-quorilo-questionnaire:*.qrl"));
        QFile subclasses(path("share/mime/subclasses"));
        QVERIFY(subclasses.open(QIODevice::ReadOnly));
        // Each line names a type and then its parent: the questionnaire is declared a kind of zip
        // archive.
        QVERIFY(
            subclasses.readAll().contains("application/x-quorilo-questionnaire application/zip"));
    }

    void iconsAtTheUsualSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }
    void iconsAtTheUsualSizes()
    {
        QFETCH(int, size);
        const QImage icon(
            path(QStringLiteral("share/icons/hicolor/%1x%1/apps/qoplayer.png").arg(size)));
        // A missing or unreadable file gives a null image of size 0x0 and fails here.
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // Drawn, not empty: the mark covers a good part of the square.
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
        // Whole-number division: at 16x16 the limit is 256 / 10 = 25, so at least 26 pixels must
        // be more than half opaque.
        QVERIFY(opaque > size * size / 10);
    }

    // Started from the prefix as the desktop entry starts it, with a questionnaire, the player
    // finds its Reserved folder and opens it.
    void theInstalledPlayerOpensAQuestionnaire()
    {
        const QString sample = path("share/quorilo/samples/esempio.qrl");
        QVERIFY(QFileInfo::exists(sample));
        // Declared before the player, so the server outlives the process that draws on it.
        XServer x;
        if (!x.start())
            QSKIP(qPrintable(x.error()));
        QProcess player;
        player.setProcessEnvironment(x.environment());
        player.start(path("bin/qoplayer"), {sample});
        QVERIFY(player.waitForStarted(10000));
        // The title carries the questionnaire's own name, so it appears only once the file has
        // been read, not merely when a window opens. The search goes by process id and is repeated
        // for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            x.visibleWindowTitles(player.processId())
                .contains(QStringLiteral("Quorilo Player - Esempio: l'Italia in sei domande")),
            20000);
        // Asks the player to end, by SIGTERM on Unix; it must then close down by itself with code
        // 0.
        player.terminate();
        QVERIFY(player.waitForFinished(20000));
        QCOMPARE(player.exitCode(), 0);
    }

private:
    // Only joins the names; it does not check that the file exists.
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }
    QString path(const char *relative) const { return path(QString::fromLatin1(relative)); }

    // Deletes the whole prefix when the test object is destroyed.
    QTemporaryDir m_prefix;
};

// Without a GUI application the test itself needs no display; QImage works without one, and the
// player gets its own server.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
