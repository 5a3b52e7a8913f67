/*
 * Checks which folder PrepareRuntimeFolder answers and what it leaves in XDG_RUNTIME_DIR when that
 * variable is unset, empty or already set. Each test steers it through the process environment, so
 * init saves XDG_RUNTIME_DIR and TMPDIR before a test and cleanup puts them back after it, even a
 * failed one. TMPDIR points at a temporary folder of the test's own, which is where the fallback
 * folder is expected.
 */
#include "Platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString &path)
{
    // lstat looks at a link itself, not at what it leads to. The mask drops the file type and
    // keeps the permission bits; a failure gives -1, which equals no mode.
    struct stat info
    { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

} // namespace

class TestRuntimeFolder : public QObject
{
    Q_OBJECT

    QByteArray m_savedRuntime;
    QByteArray m_savedTemporary;
    // qgetenv answers an empty array for an unset and for an empty variable alike; this flag lets
    // cleanup tell the two apart.
    bool m_hadRuntime = false;

private slots:
    void init()
    {
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedTemporary = qgetenv("TMPDIR");
    }
    void cleanup()
    {
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", m_savedTemporary);
    }

    // What stands at the fallback's name before the start, and whether the program takes it.
    void fallback_data()
    {
        QTest::addColumn<QString>("before"); // "", "open folder", "link" or "file"
        QTest::addColumn<bool>("used");
        QTest::newRow("nothing: the folder is made") << QString() << true;
        QTest::newRow("the user's folder open to others: made private")
            << QStringLiteral("open folder") << true;
        QTest::newRow("a link to a folder: left alone") << QStringLiteral("link") << false;
        QTest::newRow("a file: left alone") << QStringLiteral("file") << false;
    }
    void fallback()
    {
        QFETCH(QString, before);
        QFETCH(bool, used);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        // The name comes from the user database by the real user id, not from a variable: a user
        // "tester" gives TMPDIR/runtime-tester.
        const QString expected = temporary.filePath(
            QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name));
        const QString target = temporary.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(target));
        // Mode 0705 differs from the 0700 that the function gives its own folder, so a chmod that
        // went through the link would show at the end.
        QVERIFY(QFile::setPermissions(target,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
        if (before == u"open folder") {
            QVERIFY(QDir().mkdir(expected));
            // Set by chmod because the umask can narrow what mkdir gives.
            QVERIFY(::chmod(QFile::encodeName(expected).constData(), 0755) == 0);
        } else if (before == u"link") {
            QVERIFY(QFile::link(target, expected));
        } else if (before == u"file") {
            QFile file(expected);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const QString answered = PrepareRuntimeFolder();

        if (used) {
            QCOMPARE(answered, expected);
            QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected);
            QCOMPARE(modeOf(expected) & 0777, 0700);
        } else {
            QCOMPARE(answered, QString());
            QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
        }
        QCOMPARE(modeOf(target), 0705); // never changed through a link
    }

    void anEmptyVariableCountsAsNone()
    {
        QTemporaryDir temporary;
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_RUNTIME_DIR", "");
        const QString answered = PrepareRuntimeFolder();
        QVERIFY(answered.startsWith(temporary.path() + QStringLiteral("/runtime-")));
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), answered);
    }

    void theSessionsFolderIsKept()
    {
        QTemporaryDir temporary;
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
        QCOMPARE(PrepareRuntimeFolder(), QStringLiteral("/run/user/4242"));
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/4242"));
        // An empty TMPDIR shows that no fallback was made beside the session's folder.
        QVERIFY(QDir(temporary.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
