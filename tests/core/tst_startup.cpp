/*
 * Checks what happens as the program starts: the lock against a second copy, Italian texts, the
 * command-line rule, fonts, settings, the temporary folder, and the toolbar picture and logo. The
 * tests call the start-up functions directly and look at return values, at the boxes kept by
 * ScriptedMessages, at files on disk or at a FakeMainWindow. Some results live in state shared by
 * the whole process, such as HideLogo, QuickPrint and the XDG_CACHE_HOME variable. Tests therefore
 * set the values they depend on, and the two that could disturb others put them back before their
 * first comparison.
 */
#include "core/AppFolders.h"
#include "core/Environment.h"
#include "core/HelpContents.h"
#include "core/MainToolbarLayout.h"
#include "core/StartUp.h"

#include "support/FakeMainWindow.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the file, or empties an existing one, and writes one byte. It returns false if either
// step fails; callers wrap it in QVERIFY, so a set-up problem is not mistaken for a wrong result.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void aSecondCopyIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qoplayer.lock"));
        {
            // A lock is given up by its destruction, without a separate call. The end of this
            // block destroys both objects, and only then can "later" get the same path.
            SingleInstanceLock first(path);
            QVERIFY(first.acquire());
            SingleInstanceLock second(path);
            QVERIFY(!second.acquire());
            QVERIFY(first.acquire()); // the holder keeps it
        }
        SingleInstanceLock later(path);
        QVERIFY(later.acquire());
    }

    void aLockLeftByADeadCopyIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qoplayer.lock"));
        // The three lines hold a process number, the program name and the host. The host has to be
        // this machine, since a process number says nothing about processes elsewhere. The file is
        // closed before acquire() so that the lines have left the write buffer.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // A process number that cannot be running, on this host, for this program.
        stale.write("999999999\nqoplayer\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstanceLock lock(path);
        QVERIFY(lock.acquire());
    }

    // XDG_RUNTIME_DIR belongs to one logged-in user, so copies run by two users do not block each
    // other.
    void theDefaultLockIsPerUser()
    {
        QVERIFY(SingleInstanceLock::defaultLockPath().startsWith(
            qEnvironmentVariable("XDG_RUNTIME_DIR")));
    }

    // Menus show their keys in Italian, as the help page names them, and every Qt catalog the
    // windows use is there (the media one as well as the base one).
    void keyNamesAndQtTextsAreItalian()
    {
        // Has to come first: the key names and the translate() call below are looked up in the
        // installed catalogs and would come out in English without them.
        QVERIFY(InstallQtTranslations());
        QCOMPARE(QKeySequence(Qt::SHIFT | Qt::Key_F12).toString(QKeySequence::NativeText),
                 QStringLiteral("Maiusc+F12"));
        QCOMPARE(
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Delete).toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+Alt+Canc"));
        QCOMPARE(PauseKeyName(), QStringLiteral("Pausa"));
        // Context and source text together are the key of the lookup, so both must match the
        // catalog entry exactly. When no entry is found, translate() returns the English source
        // text.
        QCOMPARE(QCoreApplication::translate(
                     "QMediaPlayer", "The QMediaPlayer object does not have a valid service"),
                 QStringLiteral("L'oggetto QMediaPlayer non ha un servizio valido"));

        QFile help(HelpFilePath());
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(help.readAll());
        static const QRegularExpression keys(
            QStringLiteral("<kbd>[^<]+</kbd>(\\+<kbd>[^<]+</kbd>)*"));
        int found = 0;
        // Each key on the help page is parsed and written out again.
        // <kbd>Maiusc</kbd>+<kbd>F12</kbd> becomes Maiusc+F12 and must come back the same, which a
        // name that Qt does not use in Italian would not.
        for (const QRegularExpressionMatch &match : keys.globalMatch(page)) {
            QString written = match.captured(0);
            written.remove(QStringLiteral("<kbd>")).remove(QStringLiteral("</kbd>"));
            const QKeySequence read = QKeySequence::fromString(written, QKeySequence::NativeText);
            QCOMPARE(read.toString(QKeySequence::NativeText), written);
            ++found;
        }
        // If the page's markup changed and the pattern matched nothing, the loop would pass
        // without comparing anything; this catches that.
        QVERIFY(found >= 2);
    }

    void secondInstanceMessage()
    {
        QCOMPARE(SecondInstanceMessage(),
                 QStringLiteral("Impossibile avviare un'ulteriore istanza di Quorilo Player."));
    }

    // The rows describe a test of the last three characters, without regard to case, with an empty
    // line accepted. A trailing blank leaves "rl " and a closing quotation mark leaves rl", so
    // both are refused, while QRL alone passes because neither a dot nor a name is required.
    void commandLineRule_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("lower-case qrl") << QStringLiteral("/home/anna/Prova.qrl") << false;
        QTest::newRow("mixed case Qrl") << QStringLiteral("/home/anna/Prova.Qrl") << false;
        QTest::newRow("ends in a blank") << QStringLiteral("/home/anna/Prova.qrl ") << true;
        QTest::newRow("in quotation marks") << QStringLiteral("\"/home/anna/Prova.qrl\"") << true;
        QTest::newRow("another extension") << QStringLiteral("/home/anna/Prova.zip") << true;
        QTest::newRow("shorter than three") << QStringLiteral("rl") << true;
        QTest::newRow("just QRL") << QStringLiteral("QRL") << false;
    }
    void commandLineRule()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, refused);
        QCOMPARE(IsRefusedCommandLine(commandLine), refused);
    }

    void refusedCommandLineMessage()
    {
        QCOMPARE(RefusedCommandLineMessage(QStringLiteral("/tmp/a.zip")),
                 QStringLiteral("Impossibile aprire il file /tmp/a.zip."));
    }

    // Liberation Serif is accepted for Times New Roman, Liberation Sans for Arial, and DejaVu Sans
    // for Verdana, Wingdings and Webdings. Leaving out DejaVu Sans therefore gives three missing
    // faces, not one.
    void fontCheck_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("Liberation and DejaVu")
            << QStringList {QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans")}
            << QStringList {};
        QTest::newRow("the faces themselves, other letter case")
            << QStringList {QStringLiteral("times new roman"), QStringLiteral("ARIAL"),
                            QStringLiteral("verdana"), QStringLiteral("Wingdings"),
                            QStringLiteral("webdings")}
            << QStringList {};
        QTest::newRow("no DejaVu")
            << QStringList {QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Sans")}
            << QStringList {QStringLiteral("Verdana"), QStringLiteral("Wingdings"),
                            QStringLiteral("Webdings")};
        QTest::newRow("nothing") << QStringList {}
                                 << QStringList {QStringLiteral("Times New Roman"),
                                                 QStringLiteral("Arial"), QStringLiteral("Verdana"),
                                                 QStringLiteral("Wingdings"),
                                                 QStringLiteral("Webdings")};
    }
    void fontCheck()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, missing);
        ScriptedMessages boxes;
        // The row's list takes the place of the machine's fonts. Letter case is ignored by this
        // lookup, which is why ARIAL in a row counts as Arial.
        CheckRequiredFonts([&installed](const QString &family) {
            return installed.contains(family, Qt::CaseInsensitive);
        });
        // One box is expected for each missing face, in the order of the row, so the order of
        // names in the table matters.
        QStringList expected;
        for (const QString &face : missing) {
            expected.append(QStringLiteral("Il carattere ") + face
                            + QStringLiteral(" necessario al programma non è stato trovato. "
                                             "Alcuni testi potranno non essere visualizzati "
                                             "correttamente. Installa nuovamente il programma "
                                             "oppure aggiungi manualmente il carattere mancante."));
        }
        QCOMPARE(boxes->texts(), expected);
        for (const auto &shown : boxes->shown)
            QCOMPARE(shown.request.icon, MessageIcon::Warning);
    }

    // An empty value stands for a setting that is absent. ShowWelcomeWindow is on for both 1.0 and
    // 01, but HideLogo is on for 1 and off for 1.0, so the two do not share one reading rule. Text
    // that is not a number turns both off, even ShowWelcomeWindow with its fallback of 1.
    void environment_data()
    {
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QString>("hideLogo");
        QTest::addColumn<bool>("welcomeOn");
        QTest::addColumn<bool>("hideLogoOn");
        QTest::newRow("defaults") << QString() << QString() << true << false;
        QTest::newRow("1.0 and 1.0")
            << QStringLiteral("1.0") << QStringLiteral("1.0") << true << false;
        QTest::newRow("01 and 1") << QStringLiteral("01") << QStringLiteral("1") << true << true;
        QTest::newRow("0 and 0") << QStringLiteral("0") << QStringLiteral("0") << false << false;
        QTest::newRow("not a number")
            << QStringLiteral("sì") << QStringLiteral("yes") << false << false;
    }
    void environment()
    {
        QFETCH(QString, welcome);
        QFETCH(QString, hideLogo);
        QFETCH(bool, welcomeOn);
        QFETCH(bool, hideLogoOn);
        // These starting values differ from the expected ones, so the checks below show that
        // loading sets QuickPrint to 0 and cuts the flag list down to a single 0.
        QuickPrint = -1;
        SavedPlainTextFlags = {0, -1, -1};
        QStringList asked;
        LoadEnvironmentSettings(
            [&](const QString &section, const QString &name, const QString &fallback) {
                // Notes section, name and fallback of each question, for example
                // Environment/HideLogo=0. The last comparison thus fixes which settings are read,
                // in what order and with what default.
                asked.append(section + QLatin1Char('/') + name + QLatin1Char('=') + fallback);
                QString value;
                if (name == u"ShowWelcomeWindow")
                    value = welcome;
                else if (name == u"HideLogo")
                    value = hideLogo;
                else if (name == u"ArchivePath")
                    value = QStringLiteral("/srv/questionari");
                // HideBackground is not scripted above, so it gets its fallback "0" here and ends
                // up false.
                return value.isEmpty() ? fallback : value;
            });
        QCOMPARE(ShowWelcomeWindow, welcomeOn);
        QCOMPARE(HideLogo, hideLogoOn);
        QCOMPARE(HideBackground, false);
        QCOMPARE(ArchivePath, QStringLiteral("/srv/questionari"));
        QCOMPARE(QuickPrint, qint16(0));
        QCOMPARE(SavedPlainTextFlags, QList<qint16> {0});
        QCOMPARE(asked,
                 (QStringList {QStringLiteral("Environment/ShowWelcomeWindow=1"),
                               QStringLiteral("Environment/HideBackground=0"),
                               QStringLiteral("Environment/HideLogo=0"),
                               QStringLiteral("Environment/ArchivePath=")}));
    }

    void tempFolderIsEmptiedButFoldersAndLinkTargetsSurvive()
    {
        // The folder has to exist before the test can put files into it.
        QVERIFY(EnsureTempFolder());
        const QString temp = TempFolder();
        QTemporaryDir outside;
        const QString precious = outside.filePath(QStringLiteral("precious.txt"));
        QVERIFY(touch(precious));
        QVERIFY(touch(JoinPath(temp, QStringLiteral("test0001.qst"))));
        QVERIFY(touch(JoinPath(temp, QStringLiteral(".hidden"))));
        QVERIFY(QDir(temp).mkpath(QStringLiteral("sub")));
        QVERIFY(touch(JoinPath(temp, QStringLiteral("sub/kept.txt"))));
        // Both links lead outside the folder. Deleting what link.txt points to, or emptying the
        // folder behind linkdir, would destroy precious.txt, which is checked at the end.
        QVERIFY(QFile::link(precious, JoinPath(temp, QStringLiteral("link.txt"))));
        QVERIFY(QFile::link(outside.path(), JoinPath(temp, QStringLiteral("linkdir"))));

        ScriptedMessages boxes;
        PrepareTempFolder();
        QCOMPARE(boxes->shown.size(), 0);
        // Files and links to files are gone, folders and links to folders remain. Hidden and
        // System are in the filter so that a leftover .hidden or a dangling link would show up,
        // and entryList sorts by name, hence linkdir before sub.
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot),
                 (QStringList {QStringLiteral("linkdir"), QStringLiteral("sub")}));
        QVERIFY(QFile::exists(JoinPath(temp, QStringLiteral("sub/kept.txt"))));
        QVERIFY(QFile::exists(precious));
    }

    void aMissingTempFolderIsCreatedPrivate()
    {
        QDir(TempFolder()).removeRecursively();
        ScriptedMessages boxes;
        PrepareTempFolder();
        QCOMPARE(boxes->shown.size(), 0);
        QVERIFY(QFileInfo(TempFolder()).isDir());
        const QFileDevice::Permissions perms = QFile::permissions(TempFolder());
        // The owner must have all three rights, and the mask below must find none for group or
        // others. Qt can also report the current user's rights as separate User flags, so the
        // value is tested with masks and not compared as a whole.
        QVERIFY(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ExeOwner));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        QVERIFY(!(perms & others));
    }

    void aTempFolderThatCannotBeCreatedIsReported()
    {
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        QTemporaryDir dir;
        QVERIFY(touch(dir.filePath(QStringLiteral("file"))));
        // A cache folder below a plain file can never be created.
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("file/cache")).toUtf8());
        ScriptedMessages boxes;
        PrepareTempFolder();
        // Put back before the first check, because a failing QCOMPARE returns at once and later
        // tests would keep a cache folder that cannot be created.
        qputenv("XDG_CACHE_HOME", saved);
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Critical);
        // The path in the text shows that the temporary folder is worked out from XDG_CACHE_HOME
        // at the time of the call, as quorilo/Temp below it. A path remembered from an earlier
        // test would not match.
        QCOMPARE(boxes->texts().at(0),
                 QStringLiteral("La cartella ") + dir.filePath(QStringLiteral("file/cache"))
                     + QStringLiteral("/quorilo/Temp non è più presente. Quorilo ha tentato di "
                                      "crearla, ma si è verificato un errore. Creare manualmente "
                                      "la cartella."));
    }

    // The black column 2 splits the 5 by 3 image into columns 0 to 1 and 3 to 4. A fill from (0,
    // 0) therefore reaches (1, 2) but neither the wall nor (3, 0). A start point outside the
    // image, such as (9, 9), is permitted.
    void floodFillRepaintsTheConnectedAreaOnly()
    {
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 3; ++y)
            image.setPixel(2, y, qRgb(0, 0, 0)); // a wall
        FloodFillSurface(image, QPoint(0, 0), QColor(10, 20, 30));
        QCOMPARE(image.pixel(1, 2), qRgb(10, 20, 30));
        QCOMPARE(image.pixel(2, 1), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(3, 0), qRgb(255, 255, 255));
        FloodFillSurface(image, QPoint(9, 9), Qt::red); // outside: nothing
    }

    void floodFillFollowsWindingAreas_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("rgb32") << int(QImage::Format_RGB32);
        QTest::newRow("argb32") << int(QImage::Format_ARGB32);
        // An indexed image stores palette numbers, not colours, so the fill colour needs a way in.
        // FloodFillSurface works on the caller's image by reference, and the pixels are compared
        // by colour whatever the format is afterwards.
        QTest::newRow("indexed, converted") << int(QImage::Format_Indexed8);
    }

    // From (2, 2) the way leads down to row 3, right to column 4, up to row 0, left to column 0,
    // down to the bottom row and up again on the right. The cell at (3, 6) has walls on its four
    // sides but open cells at its corners, so it stays white only if the fill does not step
    // diagonally.
    void floodFillFollowsWindingAreas()
    {
        QFETCH(int, format);
        // '.' is reached from the start only around the walls ('#'); 'o' is walled in.
        const QStringList rows {
            QStringLiteral(".....#."), QStringLiteral(".###.#."), QStringLiteral(".#.#.#."),
            QStringLiteral(".#...#."), QStringLiteral(".#####."), QStringLiteral("...#..."),
            QStringLiteral("..#o#.."), QStringLiteral("...#..."), QStringLiteral("......."),
        };
        // Drawn in RGB32 and converted afterwards, because setPixel on an indexed image expects a
        // palette number instead of a colour.
        QImage image(7, int(rows.size()), QImage::Format_RGB32);
        for (int y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < 7; ++x)
                image.setPixel(x, y, rows[y][x] == u'#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        if (format == QImage::Format_Indexed8)
            image = image.convertToFormat(QImage::Format_Indexed8);
        else
            image = image.convertToFormat(QImage::Format(format));
        FloodFillSurface(image, QPoint(2, 2), QColor(10, 20, 30));
        // Every cell is compared, so a missed bend, a painted wall and a leak into the closed cell
        // would all be noticed.
        for (int y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < 7; ++x) {
                const QChar cell = rows[y][x];
                const QRgb expected = cell == u'.' ? qRgb(10, 20, 30)
                    : cell == u'#'                 ? qRgb(0, 0, 0)
                                                   : qRgb(255, 255, 255);
                QCOMPARE(image.pixel(x, y), expected);
            }
        }
    }

    void toolbarBackground()
    {
        FakeMainWindow window;
        const QColor face(212, 208, 200);
        ApplyToolbarBackground(window, true, face);
        // Kept as a copy, since the window's picture is cleared and built again below. The last
        // comparison shows that switching the background off and on gives the same image, with
        // nothing carried over from the first fill.
        const QImage once = window.ActiveBar21().picture();
        QVERIFY(!once.isNull());
        for (const QPoint &p : ToolbarBackgroundFillPoints())
            QCOMPARE(QColor(once.pixel(p)), face);
        // The bars at the right keep their own colours.
        QVERIFY(QColor(once.pixel(once.width() - 20, once.height() - 2)) != face);

        ApplyToolbarBackground(window, false, face);
        QVERIFY(window.ActiveBar21().picture().isNull());
        ApplyToolbarBackground(window, true, face);
        QCOMPARE(window.ActiveBar21().picture(), once);
    }

    // Without the file nothing is loaded and the tools stay visible, even when the logo is to be
    // hidden. With the file the animation is loaded in both cases, and HideLogo decides only
    // whether the tools on barMain are shown.
    void logoAnimation_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("hideLogo");
        QTest::addColumn<bool>("visible");
        QTest::newRow("missing, logo hidden: tools as designed") << false << true << true;
        QTest::newRow("present, logo shown") << true << false << true;
        QTest::newRow("present, logo hidden") << true << true << false;
    }
    void logoAnimation()
    {
        QFETCH(bool, present);
        QFETCH(bool, hideLogo);
        QFETCH(bool, visible);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.dat"));
        if (present)
            QVERIFY(touch(path));
        HideLogo = hideLogo;
        FakeMainWindow window;
        LoadLogoAnimation(window, path);
        // Reset before the comparisons, so that a failure here does not leave the logo hidden for
        // whatever runs next.
        HideLogo = false;
        QCOMPARE(window.loadedAnimations, present ? QStringList {path} : QStringList {});
        for (const char *name : {"mnuAnimation", "mnuSeparatorAnimation"}) {
            QCOMPARE(window.tool(QStringLiteral("barMain"), QString::fromLatin1(name)).isVisible(),
                     visible);
            // The test band is set with each question, not here.
            QVERIFY(window.tool(QStringLiteral("barTest"), QString::fromLatin1(name)).isVisible());
        }
    }
};

// QTEST_MAIN creates the application object that suits the Qt modules in use, not just a
// QCoreApplication as QTEST_GUILESS_MAIN does.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
