// Paths written on Windows and the folders the drive map gives them: which paths are Windows
// paths (one rule for the map and for the report files), and that the steps below a mapped
// drive or share never lead outside its folder.

#include "core/DriveMap.h"

#include <QTest>

// Each table row runs on its own: the maps are built inside the test bodies and passed as
// arguments, so no state carries over and rows can be added or moved freely. The tests compare
// strings only and create none of the folders they name.
class TestDriveMap : public QObject
{
    Q_OBJECT

private slots:
    // Two beginnings count as a Windows path: one letter from A to Z followed by a colon, or two
    // separators of either kind. The rows expecting false each miss one of these conditions by a
    // little.
    void windowsPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("windows");
        QTest::newRow("drive letter") << QStringLiteral("C:\\Risultati\\esito.txt") << true;
        QTest::newRow("drive letter in lower case, no separator")
            << QStringLiteral("z:esito.txt") << true;
        QTest::newRow("drive alone") << QStringLiteral("H:") << true;
        QTest::newRow("share") << QStringLiteral("\\\\server\\classe\\esito.htm") << true;
        QTest::newRow("share with slashes") << QStringLiteral("//server/classe") << true;
        QTest::newRow("mixed separators") << QStringLiteral("\\/server") << true;
        // The first two characters decide alone, so a share that names neither server nor folder
        // still counts.
        QTest::newRow("two separators alone") << QStringLiteral("\\\\") << true;
        // Windows has no drive letters beyond A to Z: "é:" is a plain name here.
        QTest::newRow("a letter outside A to Z") << QStringLiteral("\u00e9:\\esito.txt") << false;
        QTest::newRow("a Greek letter") << QStringLiteral("\u03a9:\\esito.txt") << false;
        QTest::newRow("a digit") << QStringLiteral("1:\\esito.txt") << false;
        // The colon has to be the second character; here it is the third.
        QTest::newRow("a colon further on") << QStringLiteral("ab:c") << false;
        QTest::newRow("a path of this machine") << QStringLiteral("/srv/risultati") << false;
        QTest::newRow("a relative path") << QStringLiteral("Risultati\\esito.txt") << false;
        QTest::newRow("one separator") << QStringLiteral("\\Risultati") << false;
        QTest::newRow("a letter alone") << QStringLiteral("C") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void windowsPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, windows);
        QCOMPARE(IsWindowsPath(path), windows);
        // Only a Windows path is ever mapped, whatever the map holds.
        const QList<DriveMapping> map = {
            {QStringLiteral("C"), {}, {}, QStringLiteral("/srv/c")},
            {QStringLiteral("H"), {}, {}, QStringLiteral("/srv/h")},
            {QStringLiteral("Z"), {}, {}, QStringLiteral("/srv/z")},
            {{}, QStringLiteral("server"), QStringLiteral("classe"), QStringLiteral("/mnt/classe")},
        };
        // The map has entries for C, H, Z and the share, so a rejected path cannot pass merely
        // because nothing matched its beginning. The row "C" names a mapped letter, yet without a
        // colon it must come back unchanged.
        if (!windows)
            QCOMPARE(MapDrivePath(path, map), path);
    }

    void mappedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mapped"); // empty: the path is left as it is, naming nothing
        // The lower-case c finds the entry written "C". Its folder replaces "c:", backslashes
        // become slashes, and the names below keep their case.
        QTest::newRow("folders below the drive")
            << QStringLiteral("c:\\Risultati\\3B\\esito.txt")
            << QStringLiteral("/srv/risultati/Risultati/3B/esito.txt");
        // A closing separator survives the mapping, while "C:" alone gives the folder without one.
        QTest::newRow("a folder with its closing separator")
            << QStringLiteral("C:\\Risultati\\") << QStringLiteral("/srv/risultati/Risultati/");
        QTest::newRow("the drive's root")
            << QStringLiteral("C:\\") << QStringLiteral("/srv/risultati/");
        QTest::newRow("the drive alone")
            << QStringLiteral("C:") << QStringLiteral("/srv/risultati");
        // Windows would resolve this against the drive's current folder. The map knows no such
        // folder, so the result equals that of "C:\esito.txt".
        QTest::newRow("relative to the drive's root")
            << QStringLiteral("C:esito.txt") << QStringLiteral("/srv/risultati/esito.txt");
        QTest::newRow("doubled separators")
            << QStringLiteral("C:\\\\a\\/b") << QStringLiteral("/srv/risultati/a/b");
        // Steps of one dot vanish, and the last one leaves no closing slash behind.
        QTest::newRow("current-folder steps")
            << QStringLiteral("C:\\.\\a\\.\\b\\.") << QStringLiteral("/srv/risultati/a/b");
        QTest::newRow("a parent that stays inside") << QStringLiteral("C:\\a\\..\\b\\esito.txt")
                                                    << QStringLiteral("/srv/risultati/b/esito.txt");
        // Two folders down and two up ends at depth 0, the mapped folder itself, which is still
        // allowed.
        QTest::newRow("back to the mapped folder")
            << QStringLiteral("C:\\a\\b\\..\\..") << QStringLiteral("/srv/risultati");
        QTest::newRow("three dots are a name")
            << QStringLiteral("C:\\...\\x") << QStringLiteral("/srv/risultati/.../x");
        // A step above the mapped folder is not cut back to its root: the whole path is returned
        // unmapped.
        QTest::newRow("a parent of the drive's root")
            << QStringLiteral("C:\\..\\etc\\passwd") << QString();
        // Depth is judged at each step, not at the end: 1 after "a", then 0, then -1, and the
        // later "x" cannot make up for it.
        QTest::newRow("parents past a folder") << QStringLiteral("C:\\a\\..\\..\\x") << QString();
        QTest::newRow("a parent with slashes") << QStringLiteral("C:/../x") << QString();
        // The empty step between doubled separators must not count as a folder. If it did, the
        // depth would run 1, 2, 1, 2, 1 and the way out would go unnoticed.
        QTest::newRow("a parent after a separator pair")
            << QStringLiteral("C:\\a\\\\..\\\\..\\x") << QString();
        QTest::newRow("a parent relative to the drive's root")
            << QStringLiteral("C:..\\x") << QString();
        // Single dots add no depth either; counted as folders, two of them would cover the parent
        // step that follows.
        QTest::newRow("a parent hidden behind current folders")
            << QStringLiteral("C:\\.\\.\\..\\x") << QString();
        QTest::newRow("a parent at the end") << QStringLiteral("C:\\..") << QString();
        // The map in mappedPaths gives R an empty folder, and a step above it is refused like any
        // other.
        QTest::newRow("a parent of the root as the folder")
            << QStringLiteral("R:\\..\\etc") << QString();
        // Server and share are matched without regard to case, and both names are replaced
        // together by the entry's folder.
        QTest::newRow("a share") << QStringLiteral("\\\\SERVER\\Classe\\esito.htm")
                                 << QStringLiteral("/mnt/classe/esito.htm");
        QTest::newRow("a share's folder and a parent inside")
            << QStringLiteral("\\\\server\\classe\\3B\\..\\3C\\")
            << QStringLiteral("/mnt/classe/3C/");
        // The share is the limit, not the server: this step would lead to another share next to
        // "classe".
        QTest::newRow("a parent of the share")
            << QStringLiteral("\\\\server\\classe\\..\\altra\\x") << QString();
        QTest::newRow("a parent of the share with slashes")
            << QStringLiteral("//server/classe/a/../../x") << QString();
        QTest::newRow("an unmapped drive") << QStringLiteral("E:\\x") << QString();
        QTest::newRow("a path of this machine is not judged here")
            << QStringLiteral("/srv/risultati/../x") << QString();
    }
    void mappedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, mapped);
        const QList<DriveMapping> map = {
            {QStringLiteral("C"), {}, {}, QStringLiteral("/srv/risultati")},
            {QStringLiteral("R"), {}, {}, QString()},
            {{}, QStringLiteral("server"), QStringLiteral("classe"), QStringLiteral("/mnt/classe")},
        };
        // Refused and unmapped paths both come back exactly as given, so an empty expectation is
        // replaced by the input. A caller sees no difference between the two cases.
        QCOMPARE(MapDrivePath(path, map), mapped.isEmpty() ? path : mapped);
    }
};

QTEST_GUILESS_MAIN(TestDriveMap)
#include "tst_drivemap.moc"
