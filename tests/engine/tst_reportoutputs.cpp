#include "engine/ReportOutputs.h"

#include "RunFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

Questionnaire questionnaireAt(const QString &path)
{
    Questionnaire qn;
    qn.QuestionnairePath = path;
    return qn;
}

void enable(Questionnaire &qn, int kind)
{
    qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = -1;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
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
        QCOMPARE(list.Outputs.size(), 1);
        QCOMPARE(list.Outputs.at(0), ReportOutput());
        for (int kind = 0; kind < 4; ++kind)
            QCOMPARE(FindReportOutput(list, kind), 0);
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QVERIFY(dialog.asked.isEmpty());
    }

    void kindsInAscendingOrder()
    {
        Questionnaire qn = questionnaireAt(QStringLiteral("/test/exam.qrl"));
        enable(qn, 3);
        enable(qn, 1);
        qn.InterruptKeepsReport[3] = -1;
        qn.ReportSettings.KindSettings[1].AllowSkip = true;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        QCOMPARE(list.Outputs.size(), 3);
        QCOMPARE(list.Outputs.at(1).Kind, 1);
        QCOMPARE(list.Outputs.at(2).Kind, 3);
        QCOMPARE(FindReportOutput(list, 3), 2);
        QCOMPARE(FindReportOutput(list, 0), 0);
        QVERIFY(list.Outputs.at(1).AllowSkip);
        QVERIFY(!list.Outputs.at(1).KeepOnInterrupt);
        QVERIFY(list.Outputs.at(2).KeepOnInterrupt);
    }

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
        QTest::newRow("fixed name without folder") << "/test/exam.qrl" << 1 << "risultati"
                                                   << "/rep"
                                                   << "x"
                                                   << "/test"
                                                   << "risultati" << false;
        QTest::newRow("fixed path with folder") << "/test/exam.qrl" << 1 << "/out/r.txt"
                                                << ""
                                                << ""
                                                << ""
                                                << "/out/r.txt" << false;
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
        QTest::newRow("default extension added") << 1 << "risultati"
                                                 << ""
                                                 << "risultati.txt";
        QTest::newRow("extension kept") << 0 << "esito.dat"
                                        << ""
                                        << "esito.dat";
        QTest::newRow("placeholder") << 3 << ".Cognome."
                                     << "Rossi"
                                     << "Rossi.htm";
        QTest::newRow("placeholder in capitals") << 1 << ".COGNOME."
                                                 << "Rossi"
                                                 << "Rossi.txt";
        QTest::newRow("value with a full stop") << 1 << ".Cognome."
                                                << "De S. Rossi"
                                                << "De S. Rossi";
        QTest::newRow("value left empty") << 1 << ".Cognome."
                                          << ""
                                          << "Senza titolo.txt";
        QTest::newRow("value with forbidden characters") << 1 << ".Cognome."
                                                         << " a/b:c "
                                                         << "abc.txt";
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
        list.Outputs[1].FileName = fileName;
        list.UserDataValues[1] = surname;
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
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
        Questionnaire qn = questionnaireAt(QStringLiteral("/no/such/folder/exam.qrl"));
        enable(qn, 0);
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        list.Outputs[1].DoNotCreate = true;
        FakeReportErrorDialog dialog;
        QVERIFY(CheckReportFiles(qn, list, &dialog));
        QVERIFY(dialog.asked.isEmpty());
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
        list.Outputs[1].Folder = dir.filePath(QStringLiteral("a/b"));
        FakeReportErrorDialog dialog;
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
        list.Outputs[2].FileName = QStringLiteral("esito");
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
        dialog.answers << true << true;
        QVERIFY(!CheckReportFiles(qn, list, &dialog));
        QCOMPARE(dialog.asked.size(), 3);
        // A drive-letter folder is never created here.
        QVERIFY(!QFileInfo::exists(QStringLiteral("C:\\Rep")));
    }

    void existingFileOfAnotherKindIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text report into a text file") << 1 << "r.txt" << true;
        QTest::newRow("extension in capitals") << 1 << "R.TXT" << true;
        QTest::newRow("text report into a script") << 1 << "run.sh" << false;
        QTest::newRow("name without extension gets the own one") << 1 << "profile" << true;
        QTest::newRow("html report into a text file") << 3 << "r.txt" << false;
        QTest::newRow("archive into an archive") << 0 << "r.rpt" << true;
    }
    void existingFileOfAnotherKindIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, existing);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath(existing);
        writeFile(path, "someone's data\n");
        Questionnaire qn = questionnaireAt(dir.filePath(QStringLiteral("exam.qrl")));
        enable(qn, kind);
        qn.ReportSettings.KindSettings[std::size_t(kind)].FixedPath = path;
        ReportOutputList list;
        BuildReportOutputList(qn, list);
        FakeReportErrorDialog dialog;
        QCOMPARE(CheckReportFiles(qn, list, &dialog), accepted);
        QCOMPARE(dialog.asked.isEmpty(), accepted);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("someone's data\n"));
    }
};

QTEST_GUILESS_MAIN(TestReportOutputs)
#include "tst_reportoutputs.moc"
