/*
 * Checks that settings survive a round trip through the ini file behind the registry functions,
 * and that the list of recently opened questionnaires keeps its order, dates and limit of one
 * hundred. A test seeds values, calls the function under test and compares what is then stored.
 * The recent list lives under the keys File1, File2 and so on, each holding a path, a semicolon
 * and a date. Two helpers write and read those keys one by one, so the expected lists in the table
 * do not depend on ReadRecentFiles.
 */
#include "Platform/Registry.h"
#include "core/PlayerSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

namespace {

// Fixed so the expected texts are constant. Day and month differ, so 09/03/2026 also proves that
// the day is written first.
const QDate today(2026, 3, 9);

QString recentKey(int n)
{
    return QStringLiteral("File") + QString::number(n);
}

// Stores the texts from File1 upwards, without going through AddRecentFile, so a row can hold
// entries in a form AddRecentFile would not write. Higher keys are left alone, which is why the
// settings file must be gone beforehand.
void storeRecent(const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        SaveRegistrySetting(QStringLiteral("RecentFiles"), recentKey(i + 1), texts.at(i));
}

// Reads past the limit of 100 on purpose: an entry wrongly left at File101 would lengthen the list
// and fail the comparison.
QStringList storedRecent(int upTo = 110)
{
    QStringList texts;
    for (int n = 1; n <= upTo; ++n)
        texts << GetRegistrySetting(QStringLiteral("RecentFiles"), recentKey(n), {});
    // Missing keys read as empty. Trimming just the tail keeps a gap in the middle visible as an
    // empty text.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

QStringList numbered(const QString &prefix, int count,
                     const QString &date = QStringLiteral("01/01/2020"))
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << prefix + QString::number(i) + QStringLiteral(".qrl;") + date;
    return texts;
}

} // namespace

class TestPlayerSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the settings
    // of another.
    void init() { QFile::remove(RegistryFilePath()); }

    void missingKeyGivesDefaultAndCreatesNothing()
    {
        QCOMPARE(GetRegistrySetting(QStringLiteral("Environment"),
                                    QStringLiteral("ShowWelcomeWindow"), QStringLiteral("1")),
                 QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(RegistryFilePath()));
        SaveRegistrySetting(QStringLiteral("Environment"), QStringLiteral("ArchivePath"),
                            QStringLiteral("/srv/questionari, 2026"));
        QVERIFY(QFileInfo::exists(RegistryFilePath()));
        QCOMPARE(
            GetRegistrySetting(QStringLiteral("Environment"), QStringLiteral("ArchivePath"), {}),
            QStringLiteral("/srv/questionari, 2026"));
        // Reads the file with plain QSettings to pin its layout. An unquoted comma would make
        // QSettings return a list, whose toString() is empty, so this also proves the value is
        // quoted.
        const QSettings raw(RegistryFilePath(), QSettings::IniFormat);
        QCOMPARE(
            raw.value(QStringLiteral(
                          "Software/Corvaldix Software/Quorilo/Player/Environment/ArchivePath"))
                .toString(),
            QStringLiteral("/srv/questionari, 2026"));
    }

    void emptyValueGivesDefault()
    {
        // A stored empty text counts as no value, so the built-in 45 comes back.
        SaveRegistrySetting(QStringLiteral("Environment"), QStringLiteral("TimeOut"), QString());
        QCOMPARE(GetEnvironmentSetting(QStringLiteral("TimeOut")), QStringLiteral("45"));
    }

    void numberValueReadsAsText()
    {
        // Stores a real number instead of text; it must come back as "7" and not fall back to 45.
        WriteRegistryValue(
            RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Corvaldix Software\\Quorilo\\Player\\Environment"),
            QStringLiteral("TimeOut"), 7);
        QCOMPARE(GetEnvironmentSetting(QStringLiteral("TimeOut")), QStringLiteral("7"));
    }

    void machineBranchReadsEmpty()
    {
        QVERIFY(!ReadRegistryValue(RegistryRoot::LocalMachine,
                                   QStringLiteral("Software\\Microsoft\\Shared Tools\\MsInfo"),
                                   QStringLiteral("Path"))
                     .isValid());
    }

    void environmentDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("welcome") << QStringLiteral("ShowWelcomeWindow") << QStringLiteral("1");
        QTest::newRow("background") << QStringLiteral("HideBackground") << QStringLiteral("0");
        QTest::newRow("logo") << QStringLiteral("HideLogo") << QStringLiteral("0");
        QTest::newRow("archive") << QStringLiteral("ArchivePath") << QString();
        QTest::newRow("time-out") << QStringLiteral("TimeOut") << QStringLiteral("45");
    }
    void environmentDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(GetEnvironmentSetting(name), value);
        // A stored text replaces the default unchecked, even "x" for a flag or a number of minutes
        // or seconds.
        SaveRegistrySetting(QStringLiteral("Environment"), name, QStringLiteral("x"));
        QCOMPARE(GetEnvironmentSetting(name), QStringLiteral("x"));
    }

    void addRecentFile_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("expected");
        const QString now = QStringLiteral(";09/03/2026");

        QTest::newRow("first opening ever") << QStringList() << QStringLiteral("/q/a.qrl")
                                            << QStringList {QStringLiteral("/q/a.qrl") + now};

        // The fifth entry has index 4. Moving it to the front pushes f1 to f4 down one place,
        // leaves f6 to f8 where they were and changes one date.
        QStringList eight = numbered(QStringLiteral("/q/f"), 8);
        QStringList moved = eight;
        moved.move(4, 0);
        moved[0] = QStringLiteral("/q/f5.qrl") + now;
        QTest::newRow("entry at 5 of 8 moves to the top")
            << eight << QStringLiteral("/q/f5.qrl") << moved;

        QStringList first = eight;
        first[0] = QStringLiteral("/q/f1.qrl") + now;
        QTest::newRow("top entry gets today") << eight << QStringLiteral("/q/f1.qrl") << first;

        // Paths are compared with case, so F5 is added as a ninth entry and f5 stays.
        QStringList grown = QStringList {QStringLiteral("/q/F5.qrl") + now} + eight;
        QTest::newRow("other letter case is another file")
            << eight << QStringLiteral("/q/F5.qrl") << grown;

        QStringList hundred = numbered(QStringLiteral("/q/f"), 100);
        // The new entry plus f1 to f99 makes 100 again; f100 falls off the end.
        QStringList dropped = QStringList {QStringLiteral("/q/new.qrl") + now} + hundred.mid(0, 99);
        QTest::newRow("hundred drops the oldest")
            << hundred << QStringLiteral("/q/new.qrl") << dropped;

        QStringList atEnd = hundred;
        atEnd.move(99, 0);
        atEnd[0] = QStringLiteral("/q/f100.qrl") + now;
        QTest::newRow("hundredth moves up") << hundred << QStringLiteral("/q/f100.qrl") << atEnd;

        // A text without a semicolon is read as a path with an empty date, and gains its semicolon
        // when the list is written back.
        QTest::newRow("text without semicolon")
            << QStringList {QStringLiteral("/q/old.qrl")} << QStringLiteral("/q/a.qrl")
            << QStringList {QStringLiteral("/q/a.qrl") + now, QStringLiteral("/q/old.qrl;")};

        QTest::newRow("path with comma and spaces")
            << QStringList() << QStringLiteral("/home/u/Test, finale.qrl")
            << QStringList {QStringLiteral("/home/u/Test, finale.qrl") + now};
    }
    void addRecentFile()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, opened);
        QFETCH(QStringList, expected);
        storeRecent(stored);
        AddRecentFile(opened, today);
        QCOMPARE(storedRecent(), expected);
    }

    void gapEndsTheList()
    {
        // Reading stops at the missing File4, giving 3 entries. Adding one shifts f1 to f3 into
        // File2 to File4, which closes the gap, so the untouched File5 counts again and the size
        // jumps to 5.
        storeRecent(numbered(QStringLiteral("/q/f"), 3));
        SaveRegistrySetting(QStringLiteral("RecentFiles"), QStringLiteral("File5"),
                            QStringLiteral("/q/f5.qrl;01/01/2020"));
        QCOMPARE(ReadRecentFiles().size(), 3);
        AddRecentFile(QStringLiteral("/q/new.qrl"), today);
        const QList<RecentFileEntry> entries = ReadRecentFiles();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(0),
                 (RecentFileEntry {QStringLiteral("/q/new.qrl"), QStringLiteral("09/03/2026")}));
        QCOMPARE(entries.at(3).path, QStringLiteral("/q/f3.qrl"));
        QCOMPARE(entries.at(4).path, QStringLiteral("/q/f5.qrl"));
    }

    void readStopsAfterHundred()
    {
        storeRecent(numbered(QStringLiteral("/q/f"), 101));
        QCOMPARE(ReadRecentFiles().size(), 100);
    }

    // Reopening the questionnaire at the top of the list the same day changes nothing, so the
    // settings file is not rewritten (a rewrite replaces the file: a new inode); another day
    // or another file is written.
    void unchangedListIsNotRewritten()
    {
        // Gives 0 when the file cannot be examined, so the check for a nonzero value below also
        // proves that the file was written.
        const auto inode = [] {
            struct stat info
            { };
            return ::stat(QFile::encodeName(RegistryFilePath()).constData(), &info) == 0
                ? info.st_ino
                : ino_t(0);
        };
        AddRecentFile(QStringLiteral("/q/a.qrl"), today);
        AddRecentFile(QStringLiteral("/q/b.qrl"), today);
        const ino_t written = inode();
        QVERIFY(written != 0);
        AddRecentFile(QStringLiteral("/q/b.qrl"), today);
        QCOMPARE(inode(), written);
        AddRecentFile(QStringLiteral("/q/b.qrl"), today.addDays(1));
        QVERIFY(inode() != written);
        QCOMPARE(storedRecent(),
                 (QStringList {QStringLiteral("/q/b.qrl;10/03/2026"),
                               QStringLiteral("/q/a.qrl;09/03/2026")}));
    }

    void pathWithSemicolonIsCut()
    {
        // The stored text is /q/a;b.qrl;09/03/2026 and is split at its first semicolon, so
        // everything after that lands in the date.
        AddRecentFile(QStringLiteral("/q/a;b.qrl"), today);
        QCOMPARE(ReadRecentFiles().value(0),
                 (RecentFileEntry {QStringLiteral("/q/a"), QStringLiteral("b.qrl;09/03/2026")}));
    }
};

QTEST_GUILESS_MAIN(TestPlayerSettings)
#include "tst_playersettings.moc"
