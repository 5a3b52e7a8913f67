/*
 * Checks how the list of report outputs is built from a questionnaire's settings and then tested
 * against the disk. BuildReportOutputList comes first and fills in folders, names and empty user
 * data values; a test may then change the list as a respondent would, and CheckReportFiles
 * completes the names and probes each path that is not skipped. Unusable paths go to a fake dialog
 * that records the questions and plays back prepared answers, so a test can tell both what was
 * asked and how often. The drive mapping tests also write the settings file, which the tests
 * share, and remove it when they end.
 */
#include "engine/ReportOutputs.h"

#include "RunFakes.h"

#include "Platform/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Sets just the path, from which the default folder and file name are derived. The questionnaire
// file itself need not exist.
Questionnaire questionnaireAt(const QString &path)
{
    Questionnaire qn;
    qn.QuestionnairePath = path;
    return qn;
}

// These settings store yes as -1, not as 1 or true. The kind is also the index into the array.
void enable(Questionnaire &qn, int kind)
{
    qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = -1;
}

// Returns void so that QVERIFY can be used in it. The file is closed on return, so the code under
// test sees the full content.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The settings file as a person writes it, holding the Drives section's values. Each gets a
// time of its own: the store reads a file again only when its time or size has changed.
void writeDrives(const QStringList &drives)
{
    // Keeps counting across all tests of the run, so that no two settings files get the same
    // number.
    static int written = 0;
    QByteArray settings = "[Software]\n";
    for (const QString &drive : drives)
        settings += "Corvaldix%20Software\\Quorilo\\Player\\Drives\\" + drive.toUtf8() + '\n';
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(RegistryFilePath()).path());
    writeFile(RegistryFilePath(), settings);
    QFile file(RegistryFilePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // With the clock standing still, the first file is dated 999 seconds ago and the second 998.
    // Two files of equal size written within one second therefore still differ in time, and the
    // later one is read.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-1000 + ++written),
                             QFileDevice::FileModificationTime));
}

} // namespace

class TestReportOutputs : public QObject
{
    Q_OBJECT

private slots:
    void noKindEnabled()
    {
        Questionnaire qn = questionnaireAt(QStringLiteral("/test/exam.qrl"));
        ReportOutputList list;
        list.Outputs << ReportOutput {}; // left over from a previous run
        BuildReportOutputList(qn, list);
        // Entry 0 is a blank placeholder and real outputs start at index 1, so a list without
        // reports has size 1. The old entry is replaced, not added to.
        QCOMPARE(list.Outputs.size(), 1);
        QCOMPARE(list.Outputs.at(0), ReportOutput());
        // Index 0 doubles as the answer for a kind that is not in the list.
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(FindReportOutput(list, kind), 0);
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QVERIFY(dialog.asked.isEmpty());
    }

    void kindsInAscendingOrder()
    {
        Questionnaire qn = questionnaireAt(QStringLiteral("/test/exam.qrl"));
        // Enabled in the reverse order, to show that the list follows the kind numbers and not the
        // order of the calls.
        enable(qn, 3);
        enable(qn, 1);
        qn.InterruptKeepsReport[3] = -1;
        qn.ReportSettings.KindSettings[1].AllowSkip = true;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        QCOMPARE(list.Outputs.size(), 3);
        QCOMPARE(list.Outputs.at(1).Kind, 1);
        QCOMPARE(list.Outputs.at(2).Kind, 3);
        // A position in the list is not the kind: kind 3 is the second enabled one and stands at
        // index 2, while kind 0 is not enabled and gives 0.
        QCOMPARE(FindReportOutput(list, 3), 2);
        QCOMPARE(FindReportOutput(list, 0), 0);
        QVERIFY(list.Outputs.at(1).AllowSkip);
        // The two flags have different sources: AllowSkip comes from the settings of the kind,
        // KeepOnInterrupt from an array of the questionnaire. Each was set for one kind only, so a
        // mix-up of the indices would show.
        QVERIFY(!list.Outputs.at(1).KeepOnInterrupt);
        QVERIFY(list.Outputs.at(2).KeepOnInterrupt);
    }

    // The rows follow the order of precedence. A fixed path wins over the author's defaults, and
    // these win over the questionnaire's own folder and base name. The default extension depends
    // on the kind: rpt for 0, txt for 1 and 2, htm for 3.
    void defaults_data()
    {
        QTest::addColumn<QString>("questionnaire");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fixedPath");
        QTest::addColumn<QString>("defaultFolder");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("wizard");
        QTest::newRow("archive beside the questionnaire") << "/test/exam.qrl" << 0 << ""
                                                          << ""
                                                          << ""
                                                          << "/test"
                                                          << "exam.rpt" << true;
        QTest::newRow("text") << "/test/exam.qrl" << 1 << ""
                              << ""
                              << ""
                              << "/test"
                              << "exam.txt" << true;
        QTest::newRow("delimited") << "/test/exam.qrl" << 2 << ""
                                   << ""
                                   << ""
                                   << "/test"
                                   << "exam.txt" << true;
        QTest::newRow("html") << "/test/exam.qrl" << 3 << ""
                              << ""
                              << ""
                              << "/test"
                              << "exam.htm" << true;
        // The folder of a questionnaire in the root must stay "/"; cutting the path before its
        // last separator would leave an empty folder.
        QTest::newRow("questionnaire in the root") << "/exam.qrl" << 0 << ""
                                                   << ""
                                                   << ""
                                                   << "/"
                                                   << "exam.rpt" << true;
        QTest::newRow("author's defaults") << "/test/exam.qrl" << 1 << ""
                                           << "/rep"
                                           << "esito.txt"
                                           << "/rep"
                                           << "esito.txt" << true;
        QTest::newRow("Windows default folder") << "/test/exam.qrl" << 1 << ""
                                                << "rep\\sub"
                                                << ""
                                                << "rep/sub"
                                                << "exam.txt" << true;
        // A fixed name without a folder goes beside the questionnaire, and the default folder /rep
        // and name x are ignored. The missing extension is not added at this stage but when the
        // files are checked.
        QTest::newRow("fixed name without folder") << "/test/exam.qrl" << 1 << "risultati"
                                                   << "/rep"
                                                   << "x"
                                                   << "/test"
                                                   << "risultati" << false;
        // A fixed path that has a folder is kept whole in FileName and Folder stays empty, so the
        // two still join to the right path. Such an output is not shown in the wizard, as there is
        // nothing to choose.
        QTest::newRow("fixed path with folder") << "/test/exam.qrl" << 1 << "/out/r.txt"
                                                << ""
                                                << ""
                                                << ""
                                                << "/out/r.txt" << false;
        // Separators are converted even when the drive letter is mapped to nothing and therefore
        // stays in the path.
        QTest::newRow("fixed Windows path") << "/test/exam.qrl" << 1 << "C:\\Out\\r.txt"
                                            << ""
                                            << ""
                                            << ""
                                            << "C:/Out/r.txt" << false;
        QTest::newRow("fixed path in the root") << "/test/exam.qrl" << 1 << "/r.txt"
                                                << ""
                                                << ""
                                                << ""
                                                << "/r.txt" << false;
    }
    void defaults()
    {
        QFETCH(QString, questionnaire);
        QFETCH(int, kind);
        QFETCH(QString, fixedPath);
        QFETCH(QString, defaultFolder);
        QFETCH(QString, defaultName);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(bool, wizard);
        Questionnaire qn = questionnaireAt(questionnaire);
        enable(qn, kind);
        ReportKindSettings &settings = qn.ReportSettings.KindSettings[std::size_t(kind)];
        settings.FixedPath = fixedPath;
        settings.DefaultFolder = defaultFolder;
        settings.DefaultFileName = defaultName;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        // One enabled kind gives two entries, the placeholder and the output at index 1.
        QCOMPARE(list.Outputs.size(), 2);
        QCOMPARE(list.Outputs.at(1).Folder, folder);
        QCOMPARE(list.Outputs.at(1).FileName, fileName);
        QCOMPARE(list.Outputs.at(1).ShowInWizard, wizard);
        QVERIFY(!list.Outputs.at(1).DoNotCreate);
    }

    void userDataIsEmptiedToTheFields()
    {
        Questionnaire qn = questionnaireAt(QStringLiteral("/test/exam.qrl"));
        qn.UserDataFields.reset(1, 3);
        ReportOutputList list;
        // Starts with other bounds and an old value. Building has to take over the bounds of the
        // fields, 1 to 3, and drop what a previous respondent entered.
        list.UserDataValues.reset(0, 0);
        list.UserDataValues[0] = QStringLiteral("old");
        BuildReportOutputList(qn, list);
        QCOMPARE(list.UserDataValues.lower(), 1);
        QCOMPARE(list.UserDataValues.upper(), 3);
        for (const QString &value : list.UserDataValues)
            QVERIFY(value.isEmpty());
    }

    void completedNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("completed");
        // The extension of the kind is added only to a name that has no full stop yet.
        QTest::newRow("default extension added") << 1 << "risultati"
                                                 << ""
                                                 << "risultati.txt";
        QTest::newRow("extension kept") << 0 << "esito.dat"
                                        << ""
                                        << "esito.dat";
        // A field name between two full stops is replaced by what was entered for that field,
        // whatever the capitals. The full stops go with it, so Rossi has no extension and receives
        // .htm.
        QTest::newRow("placeholder") << 3 << ".Cognome."
                                     << "Rossi"
                                     << "Rossi.htm";
        QTest::newRow("placeholder in capitals") << 1 << ".COGNOME."
                                                 << "Rossi"
                                                 << "Rossi.txt";
        // The full stop inside the value counts as the start of an extension, so no .txt follows.
        QTest::newRow("value with a full stop") << 1 << ".Cognome."
                                                << "De S. Rossi"
                                                << "De S. Rossi";
        // An empty value would leave no name at all, so a fixed title takes its place and then
        // gets the extension.
        QTest::newRow("value left empty") << 1 << ".Cognome."
                                          << ""
                                          << "Senza titolo.txt";
        // The slash, the colon and the outer spaces are dropped: " a/b:c " becomes abc, then
        // abc.txt. A slash kept here would turn part of the value into a folder.
        QTest::newRow("value with forbidden characters") << 1 << ".Cognome."
                                                         << " a/b:c "
                                                         << "abc.txt";
        // The questionnaire has a field "Nome e data" but none called just "Nome", and a partial
        // match does not count. The text stays as it is, and its full stops keep the extension
        // from being added.
        QTest::newRow("no such field") << 1 << ".Nome."
                                       << "Rossi"
                                       << ".Nome.";
    }
    void completedNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, surname);
        QFETCH(QString, completed);
        QTemporaryDir dir;
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        qn.UserDataFields.reset(0, 1);
        qn.UserDataFields[0].Name = QStringLiteral("Nome e data");
        qn.UserDataFields[1].Name = QStringLiteral("Cognome");
        enable(qn, kind);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        // Name and value are set after the list is built, because building derives the name anew
        // and empties the values. Value 1 belongs to field 1, Cognome.
        list.Outputs[1].FileName = fileName;
        list.UserDataValues[1] = surname;
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        // Checking also completes the folder with a closing separator, which it did not have after
        // building.
        QCOMPARE(list.Outputs.at(1).Folder, dir.path() + QLatin1Char('/'));
        QCOMPARE(list.Outputs.at(1).FileName, completed);
        QVERIFY(dialog.asked.isEmpty());
        // Testing leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void placeholderKeepsItsFolder()
    {
        QTemporaryDir dir;
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        qn.UserDataFields.reset(0, 0);
        qn.UserDataFields[0].Name = QStringLiteral("Cognome");
        enable(qn, 1);
        // The backslash is a separator here, so the last part of the path is the placeholder
        // alone. Only that part is replaced, and the path before it has to survive.
        qn.ReportSettings.KindSettings[1].FixedPath = dir.path() + QStringLiteral("\\.Cognome.");
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        list.UserDataValues[0] = QStringLiteral("Rossi");
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QCOMPARE(list.Outputs.at(1).Folder, QString());
        QCOMPARE(list.Outputs.at(1).FileName, dir.filePath(QStringLiteral("Rossi.txt")));
    }

    void skippedOutputIsNotTested()
    {
        // This folder does not exist, so the check would ask about it if the output were tested.
        Questionnaire qn = questionnaireAt(QStringLiteral("/no/such/folder/exam.qrl"));
        enable(qn, 0);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        list.Outputs[1].DoNotCreate = true;
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QVERIFY(dialog.asked.isEmpty());
        // An output that is checked gets a separator at the end of its folder. Its absence shows
        // that this one was passed over entirely.
        QCOMPARE(list.Outputs.at(1).Folder, QStringLiteral("/no/such/folder"));
    }

    void missingFolderIsCreatedOnRequest()
    {
        QTemporaryDir dir;
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, 1);
        enable(qn, 2);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        // Only the first output is sent to a missing folder. The second stays beside the
        // questionnaire and must not cause a question of its own.
        list.Outputs[1].Folder = dir.filePath(QStringLiteral("a/b"));
        FakeReportErrorDialog dialog;
        // The single yes makes the check create both levels, a and a/b, and test the path again. A
        // second failure would show up as a second question.
        dialog.answers << true;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QCOMPARE(dialog.asked,
                 QStringList {QStringLiteral("0 ") + dir.filePath(QStringLiteral("a/b/exam.txt"))});
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a/b/exam.txt"))));
    }

    void cancelStopsAtOnce()
    {
        QTemporaryDir dir;
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, 0);
        enable(qn, 1);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        list.Outputs[1].Folder = dir.filePath(QStringLiteral("missing"));
        // The name has no extension, so it serves as a tracer: had the check reached this output,
        // it would read esito.txt.
        list.Outputs[2].FileName = QStringLiteral("esito");
        // No answer is prepared, and the fake dialog then answers as if the respondent had
        // cancelled.
        FakeReportErrorDialog dialog;
        QVERIFY(!CheckReportFiles(qn, list, &dialog));
        QCOMPARE(dialog.asked.size(), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
        // The later output was not reached.
        QCOMPARE(list.Outputs.at(2).FileName, QStringLiteral("esito"));
    }

    void askedAgainWhileUnusable()
    {
        QTemporaryDir dir;
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, 1);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        list.Outputs[1].Folder = QStringLiteral("C:\\Rep");
        FakeReportErrorDialog dialog;
        // Two yeses lead to two more attempts, both without success. The third question finds no
        // prepared answer, which counts as cancelling, so three questions are asked and the check
        // fails.
        dialog.answers << true << true;
        QVERIFY(!CheckReportFiles(qn, list, &dialog));
        QCOMPARE(dialog.asked.size(), 3);
        // A drive-letter folder is never created here.
        QVERIFY(!QFileInfo::exists(QStringLiteral("C:\\Rep")));
    }

    // Which kind of file a report goes into is the writers' own check (the HTML report's
    // identifier, the archive's format): an existing report is used whatever its extension.
    void anExistingReportIsUsedWhateverItsExtension_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("existing");
        // Each extension differs from the default of its kind, or in the last row just in its
        // capitals, so a check that compared or replaced extensions would fail here.
        QTest::newRow("archive") << 0 << "classe.zip";
        QTest::newRow("text") << 1 << "esito.dat";
        QTest::newRow("delimited") << 2 << "classe.csv";
        QTest::newRow("html") << 3 << "esito.html";
        QTest::newRow("extension in capitals") << 1 << "R.TXT";
    }
    void anExistingReportIsUsedWhateverItsExtension()
    {
        QFETCH(int, kind);
        QFETCH(QString, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath(existing);
        writeFile(path, "the first respondent's report\n");
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, kind);
        qn.ReportSettings.KindSettings[std::size_t(kind)].FixedPath = path;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QCOMPARE(dialog.asked, QStringList());
        // The path must come back unchanged, with no second extension added and no free name
        // chosen in place of the existing file.
        QCOMPARE(ReportOutputPath(list.Outputs.at(1)), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Probing an existing report must neither truncate it nor add to it.
        QCOMPARE(file.readAll(), QByteArray("the first respondent's report\n"));
    }

    // Only a regular file is a report: a link is refused and what it points to left as it was.
    void whatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("link to another program's file") << "link";
        QTest::newRow("link to nothing") << "dangling";
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe") << "pipe";
    }
    void whatIsNoFileIsRefused()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside/conti.txt"));
        QDir(dir.path()).mkdir(QStringLiteral("outside"));
        // The known length shows later whether the file was emptied or extended through the link.
        writeFile(outside, QByteArray(3000, 'c'));
        QString path = dir.filePath(QStringLiteral("esito.txt"));
        // Each case would mislead a check that simply opens the path for writing. A link leads to
        // the other file, a dangling link creates its target, and a named pipe without a reader
        // makes the open wait. The type therefore has to be known before such an open.
        if (what == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        else if (what == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/nuovo.txt")), path));
        else if (what == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("esito.txt")));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, 1);
        qn.ReportSettings.KindSettings[1].FixedPath = path;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        FakeReportErrorDialog dialog;
        QVERIFY(!CheckReportFiles(qn, list, &dialog));
        // One question, about the path as given and not about what the link points to.
        QCOMPARE(dialog.asked, QStringList(QStringLiteral("0 ") + path));
        QCOMPARE(QFileInfo(outside).size(), 3000);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outside/nuovo.txt"))));
    }

    // Drives and shares of a path written on Windows become the folders the settings' section
    // Drives maps them to, written in the settings file as a person writes it.
    void drivesOfTheSettingsMap_data()
    {
        QTest::addColumn<QStringList>("drives"); // "name=folder", <dir> the test's folder
        QTest::addColumn<QString>("authored"); // the fixed path, or with "|" folder|name
        QTest::addColumn<QString>("completed"); // the path written; empty: refused
        QTest::newRow("drive letter")
            << QStringList {QStringLiteral("C:=<dir>/risultati")} << "C:\\Classe 3B\\esito.txt"
            << "<dir>/risultati/Classe 3B/esito.txt";
        // An entry may leave out the colon and use either case. The closing slash of its folder
        // must not lead to a double separator in the result.
        QTest::newRow("bare letter in lower case, the drive's root as the folder")
            << QStringList {QStringLiteral("c=<dir>/risultati/")} << "C:\\|esito.dat"
            << "<dir>/risultati/esito.dat";
        // A share is entered without its two leading backslashes and found whatever the capitals.
        // The rest of the path, Classe 3B, keeps its spelling, and the unrelated entry for C: is
        // not used.
        QTest::newRow("share in other capitals")
            << QStringList {QStringLiteral("C:=/nowhere"),
                            QStringLiteral("server\\classe=<dir>/risultati")}
            << "\\\\Server\\CLASSE\\Classe 3B\\esito.htm"
            << "<dir>/risultati/Classe 3B/esito.htm";
        QTest::newRow("share as the folder") << QStringList {QStringLiteral("server\\classe=<dir>")}
                                             << "\\\\server\\classe\\|esito.txt"
                                             << "<dir>/esito.txt";
        QTest::newRow("unmapped drive")
            << QStringList {QStringLiteral("C:=<dir>/risultati")} << "D:\\esito.txt"
            << "";
        QTest::newRow("unmapped share")
            << QStringList {QStringLiteral("server\\classe=<dir>/risultati")}
            << "\\\\server\\altra\\esito.txt"
            << "";
        // The first parent step returns from Classe 3B to the root of the drive and the second
        // goes above it. Resolved after mapping, the path would be <dir>/esito.txt, outside the
        // mapped folder, so it is refused.
        QTest::newRow("a parent of the drive's root names nothing")
            << QStringList {QStringLiteral("C:=<dir>/risultati")}
            << "C:\\Classe 3B\\..\\..\\esito.txt"
            << "";
        QTest::newRow("a parent of the share names nothing")
            << QStringList {QStringLiteral("server\\classe=<dir>/risultati")}
            << "\\\\server\\classe\\..\\|esito.txt"
            << "";
        // Here the parent step only undoes risultati and ends at the root of the drive, which is
        // the mapped folder itself, so the path is accepted.
        QTest::newRow("a parent inside the mapped folder")
            << QStringList {QStringLiteral("C:=<dir>")} << "C:\\risultati\\..\\esito.txt"
            << "<dir>/esito.txt";
        // A relative folder would depend on where the program was started, so the entry counts as
        // no mapping.
        QTest::newRow("a relative folder maps nothing")
            << QStringList {QStringLiteral("C:=risultati")} << "C:\\esito.txt"
            << "";
    }
    void drivesOfTheSettingsMap()
    {
        QFETCH(QStringList, drives);
        QFETCH(QString, authored);
        QFETCH(QString, completed);
        QTemporaryDir dir;
        // The target folders exist beforehand, so a refusal comes from the mapping and not from a
        // missing folder.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("risultati/Classe 3B")));
        QStringList lines;
        for (const QString &drive : drives)
            lines << QString(drive).replace(QStringLiteral("<dir>"), dir.path());
        writeDrives(lines);
        // Runs on each way out, including a failed check, so that the mapping of one row does not
        // reach the next row or another test.
        const auto noMap = qScopeGuard([] { QFile::remove(RegistryFilePath()); });

        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, 1);
        ReportKindSettings &kind = qn.ReportSettings.KindSettings[1];
        // The bar chooses the route into the list: with it the parts become the default folder and
        // name, without it the text is the fixed path. The mapping has to work for both.
        if (authored.contains(QLatin1Char('|'))) {
            kind.DefaultFolder = authored.section(QLatin1Char('|'), 0, 0);
            kind.DefaultFileName = authored.section(QLatin1Char('|'), 1);
        } else {
            kind.FixedPath = authored;
        }
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        FakeReportErrorDialog dialog;
        const bool usable = CheckReportFiles(qn, list, &dialog);
        if (completed.isEmpty()) {
            QVERIFY(!usable);
            // No answer was prepared, so the first question ends the check.
            QCOMPARE(dialog.asked.size(), 1);
            // Nothing was made outside the mapped folder either.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList(QStringLiteral("risultati")));
            return;
        }
        // On failure the message lists the paths that were asked about, which shows how far the
        // mapping got.
        QVERIFY2(usable, qPrintable(dialog.asked.join(QLatin1Char('|'))));
        const QString path = ReportOutputPath(list.Outputs.at(1));
        QCOMPARE(path, QString(completed).replace(QStringLiteral("<dir>"), dir.path()));
        // The folder the wizard shows is the mapped one already.
        QVERIFY(!list.Outputs.at(1).Folder.contains(QLatin1Char(':')));
    }

    // A drive the respondent typed into the wizard is mapped as well.
    void aDriveTypedInTheWizardIsMapped()
    {
        QTemporaryDir dir;
        writeDrives({QStringLiteral("R:=") + dir.path()});
        const auto noMap = qScopeGuard([] { QFile::remove(RegistryFilePath()); });
        Questionnaire qn = questionnaireAt(QStringLiteral("/test/exam.qrl"));
        enable(qn, 2);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        // The folder is changed after the list was built, so the mapping done while building
        // cannot help; the check has to map it again. The lower case letter must still find the
        // entry R:.
        list.Outputs[1].Folder = QStringLiteral("r:\\");
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QCOMPARE(ReportOutputPath(list.Outputs.at(1)), dir.filePath(QStringLiteral("exam.txt")));
    }
};

QTEST_GUILESS_MAIN(TestReportOutputs)
#include "tst_reportoutputs.moc"
