/*
 * Checks that text and delimited reports written by several processes into one file stay whole,
 * and that failures leave earlier bytes alone. Tests start writer processes through
 * ReportWriterProcesses and read their printed lines: the path written, the boxes shown and the
 * number of sleeps. Expected bytes mostly come from reference(), which lets a single writer fill a
 * file of its own, so contents can be compared byte for byte. The time-out test differs: it calls
 * WriteTextReport() in this process, with scripted dialogs, while another process holds the file.
 */
#include "reports/SharedReportFile.h"
#include "reports/TextReport.h"

#include "ReportWriterFixtures.h"
#include "ReportWriterProcesses.h"

#include "core/PlayerSettings.h"

#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Every process of one test ends within this.
constexpr int WritersDeadlineMs = 60000;

// A file that cannot be opened gives "<missing>" instead of an empty array, so comparing with
// QByteArray() also proves that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The opening shared by text blocks up to the creation time, which is left out because it varies:
// 80 asterisks, a line end and 40 characters of title, 122 bytes in all. Built once, on first use.
const QByteArray &blockStart()
{
    static const QByteArray start
        = QByteArray(80, '*') + "\r\nRapporto di Quorilo Player 2000 (creato ";
    return start;
}

// The text blocks of a file, split where each one begins.
QList<QByteArray> textBlocks(const QByteArray &bytes)
{
    // If the file does not open with a block, all of it comes back as one element, so stray bytes
    // at the front upset the caller's count instead of being skipped.
    QList<QByteArray> blocks;
    qsizetype at = bytes.indexOf(blockStart());
    if (at != 0)
        return {bytes};
    while (at >= 0) {
        // A new block counts only at the start of a line, and the line end before it belongs to
        // the block above. With that "\r\n" found at 498, the first block is bytes 0 to 499 and
        // the next starts at 500. The last block runs to the end of the file, so torn bytes there
        // stay visible in it.
        const qsizetype next = bytes.indexOf("\r\n" + blockStart(), at + 1);
        const qsizetype end = next < 0 ? bytes.size() : next + 2;
        blocks << bytes.mid(at, end - at);
        at = next < 0 ? -1 : end;
    }
    return blocks;
}

// Sorted as text, not by number: W01-10 comes before W01-2. Callers have to sort the names they
// collect the same way before comparing.
QStringList expectedNames(int writers, int each)
{
    QStringList names;
    for (int w = 1; w <= writers; ++w) {
        for (int i = 1; i <= each; ++i)
            names << QStringLiteral("W%1-%2").arg(w, 2, 10, QLatin1Char('0')).arg(i);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Real player processes writing the text and delimited reports into one shared file.
class TestSharedReports : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // One counter for report, go and stop files and for folders. A go file left by an earlier test
    // could otherwise release new writers before all of them are ready.
    int m_files = 0;

    // Only makes up the name; the file does not exist until a test or a writer creates it.
    QString freshPath(const QString &stem)
    {
        return m_dir.filePath(QStringLiteral("%1%2.txt").arg(stem).arg(++m_files));
    }

    // The report one writer gives for a name prefix, written alone into a file of its own.
    QByteArray reference(const QString &kind, const QString &prefix)
    {
        // The respondent is prefix-1, so a test that wants the same bytes must start its own
        // writer with the same prefix and a count of 1. An empty result means the writer did not
        // report this path as written.
        const QString path = freshPath(QStringLiteral("ref"));
        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &writer = writers.start({kind, path, QStringLiteral("1"), prefix});
        const QByteArray output = writers.finish(writer);
        if (!output.contains("written=" + path.toUtf8()))
            return {};
        return readAll(path);
    }

    // Starts writers processes that each write `each` reports into path once all are ready.
    void runTogether(const QString &kind, const QString &path, int writerCount, int each)
    {
        ReportWriterProcesses writers(WritersDeadlineMs);
        const QString go = m_dir.filePath(QStringLiteral("go%1").arg(++m_files));
        std::vector<QProcess *> started;
        for (int w = 1; w <= writerCount; ++w) {
            started.push_back(&writers.start({kind, path, QString::number(each),
                                              QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')),
                                              QStringLiteral("--go"), go}));
        }
        // Every writer must be waiting before the go file appears, so that they compete for the
        // file from the first report on.
        for (QProcess *writer : started)
            QVERIFY(writers.waitForLine(*writer, "ready"));
        writeTestFile(go, {});
        for (QProcess *writer : started) {
            const QByteArray output = writers.finish(*writer);
            // The closing '\n' makes the whole path match, so a report that ended up in another
            // file is not counted.
            QCOMPARE(output.count("written=" + path.toUtf8() + '\n'), each);
            QVERIFY2(!output.contains("box: "), output.constData());
        }
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void twentyWritersAppendWholeTextBlocks()
    {
        const QString path = freshPath(QStringLiteral("text"));
        runTogether(QStringLiteral("text"), path, 20, 50);
        const QList<QByteArray> blocks = textBlocks(readAll(path));
        QCOMPARE(blocks.size(), 1000);
        const QRegularExpression name(QStringLiteral("W\\d\\d-\\d+"));
        QStringList names;
        QByteArray shape;
        for (const QByteArray &block : blocks) {
            QString text = QString::fromLatin1(block);
            const QRegularExpressionMatch match = name.match(text);
            QVERIFY(match.hasMatch());
            names << match.captured();
            // Names differ in length, W01-1 against W20-50, so each is replaced by "@" before
            // comparing. The first block then serves as the pattern for the other 999, and a cut
            // or interleaved block no longer equals it.
            text.replace(match.captured(), QStringLiteral("@"));
            // Every block is the same but for its respondent's name: none is cut or mixed.
            if (shape.isEmpty())
                shape = text.toLatin1();
            QCOMPARE(text.toLatin1(), shape);
        }
        // Blocks lie in the order the writers got their turn, which changes from run to run;
        // sorting leaves only the question whether each name is there exactly once.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, expectedNames(20, 50));
    }

    void twentyWritersAppendDelimitedRecordsFromNoFile()
    {
        const QString path = freshPath(QStringLiteral("delimited"));
        runTogether(QStringLiteral("delimited"), path, 20, 50);
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.endsWith("\r\n"));
        // Dropping the final '\n' avoids an empty last element. Each line keeps its '\r', which
        // the loop checks, and 1001 lines are one header and 20 times 50 records.
        const QList<QByteArray> lines = bytes.chopped(1).split('\n');
        QCOMPARE(lines.size(), 1001);
        const QByteArray header = lines.at(0);
        QVERIFY(header.startsWith("\"Nome file\","));
        // Counts the separators between quoted fields: "a","b","c" holds two of them, hence three
        // fields. Records must give the same number as the header.
        const qsizetype fields = header.count("\",\"") + 1;
        const QRegularExpression name(QStringLiteral("\"(W\\d\\d-\\d+)\""));
        QStringList names;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            QVERIFY2(line.endsWith('\r') && !line.chopped(1).contains('\r'), line.constData());
            // All twenty start with no file there, yet only the one that creates it may write the
            // header; a second copy would turn up here as a record.
            QVERIFY(line != header);
            QCOMPARE(line.count("\",\"") + 1, fields);
            const QRegularExpressionMatch match = name.match(QString::fromLatin1(line));
            QVERIFY(match.hasMatch());
            names << match.captured(1);
        }
        std::sort(names.begin(), names.end());
        QCOMPARE(names, expectedNames(20, 50));
    }

    // Another player keeps the file past the time-out; the user writes into another file.
    void aHeldFileTimesOutToTheChosenFile()
    {
        const QString path = freshPath(QStringLiteral("held"));
        const QString stop = m_dir.filePath(QStringLiteral("stop%1").arg(++m_files));
        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &holder = writers.start({QStringLiteral("hold"), path, stop});
        // The holder prints "held" once it has the file. Going on earlier could let the report be
        // written before there is anything to wait for.
        QVERIFY(writers.waitForLine(holder, "held"));

        // The report is written by this process, so the short time-out is set here and must be in
        // place before WriteTextReport() is called.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"), QStringLiteral("0.5"));
        ScriptedMessages messages;
        // Cancel answers the single box that is shown, and the file dialog then supplies the other
        // path.
        messages->answers << MessageAnswer::Cancel;
        ScriptedDialogs dialogs;
        const QString alt = m_dir.filePath(QStringLiteral("alt.txt"));
        dialogs->fileAnswers << FileDialogAnswer {true, {alt}, 1};
        QString name = path;
        const ReportModel model = sampleReportModel();
        const QString written = WriteTextReport(name, true, true, model, pinnedCreation());
        // Releases the holder only after the call, so the file was held throughout, and before the
        // checks, because a failing one returns at once and the holder would not be told to stop.
        writeTestFile(stop, {});
        QCOMPARE(written, alt);
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(readAll(alt), TextReportBlock(model, true, pinnedCreation()));
        // The held file exists and is empty: nothing was added to it before or after the time-out.
        QCOMPARE(readAll(path), QByteArray());
        QVERIFY(!writers.finish(holder).isNull());
    }

    // A write beyond the file size limit fails whole: Cancel leaves the file as it was, Retry
    // (the limit raised meanwhile) writes the block once.
    void aWriteBeyondTheFileSizeLimit_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("retry") << "retry";
    }

    void aWriteBeyondTheFileSizeLimit()
    {
        QFETCH(QString, answer);
        const QByteArray block = reference(QStringLiteral("text"), QStringLiteral("F"));
        QVERIFY(!block.isEmpty());
        const QString path = freshPath(QStringLiteral("limit"));
        // 12 + 500 + 2 = 514 bytes, so the limit below is 614. The opening of a text block alone
        // takes 122 bytes, so the write starts under the limit and crosses it, which is the case
        // where part of a block could remain.
        const QByteArray before = "prima riga\r\n" + QByteArray(500, 'x') + "\r\n";
        writeTestFile(path, before);
        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &writer
            = writers.start({QStringLiteral("text"), path, QStringLiteral("1"), QStringLiteral("F"),
                             QStringLiteral("--fsize"), QString::number(before.size() + 100),
                             QStringLiteral("--answers"), answer});
        const QByteArray output = writers.finish(writer);
        // One box for either answer: after Retry the second attempt succeeds without asking again.
        QCOMPARE(output.count("box: Si è verificato un errore durante il salvataggio del "
                              "rapporto. Il file ha raggiunto la dimensione massima "
                              "consentita.\n"),
                 1);
        if (answer == QLatin1String("cancel")) {
            QVERIFY2(output.contains("written=\n"), output.constData());
            QCOMPARE(readAll(path), before);
        } else {
            QVERIFY2(output.contains("written=" + path.toUtf8() + '\n'), output.constData());
            // Exactly one block after the old bytes, so the part written by the failed attempt is
            // gone and not followed by a second copy.
            QCOMPARE(readAll(path), before + block);
        }
    }

    // A writer killed in mid-write has released its lock: the next one neither waits nor keeps
    // any of the torn report, and the reports before it stay as they were.
    void aWriterKilledInMidWrite_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("delimited") << "delimited";
    }

    void aWriterKilledInMidWrite()
    {
        QFETCH(QString, kind);
        // What each writer should add, made in advance: E for the report already there and N for
        // the one written after the kill.
        const QByteArray earlier = reference(kind, QStringLiteral("E"));
        QByteArray next = reference(kind, QStringLiteral("N"));
        QVERIFY(!earlier.isEmpty() && !next.isEmpty());
        if (kind == QLatin1String("delimited"))
            next = next.mid(next.indexOf('\n') + 1); // the header is there already
        const QString path = freshPath(QStringLiteral("killed"));
        writeTestFile(path, earlier);

        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &victim
            = writers.start({QStringLiteral("half-") + kind, path, QStringLiteral("K")});
        QVERIFY(writers.waitForLine(victim, "half"));
        victim.kill();
        // The operating system drops a process's locks when it ends, so the next writer must not
        // start until the victim is really gone.
        QVERIFY(victim.waitForFinished(10000));
        // Confirms the starting point: bytes beyond the earlier report that stop in mid-line.
        // Without them the test would pass without any torn report to remove.
        const QByteArray torn = readAll(path).mid(earlier.size());
        QVERIFY(!torn.isEmpty() && !torn.endsWith('\n'));

        QProcess &writer = writers.start({kind, path, QStringLiteral("1"), QStringLiteral("N")});
        const QByteArray output = writers.finish(writer);
        // The path and the sleep count follow each other directly, so the writer saved its report
        // at the first go and did not sleep.
        QVERIFY2(output.contains("written=" + path.toUtf8() + "\nsleeps=0\n"), output.constData());
        QVERIFY(!output.contains("box: "));
        QCOMPARE(readAll(path), earlier + next);
    }

    // Bytes the player did not write: a link named like the report leads to another program's
    // file, which is refused and stays byte for byte; the last line of a file another program
    // saved without its end stays whole, below the new report.
    void anotherProgramsBytesStayAsTheyWere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("link");
        QTest::newRow("text, a link") << "text" << true;
        QTest::newRow("delimited, a link") << "delimited" << true;
        QTest::newRow("html, a link") << "html" << true;
        QTest::newRow("archive, a link") << "archive" << true;
        QTest::newRow("text, no line end") << "text" << false;
        QTest::newRow("delimited, no line end") << "delimited" << false;
    }

    void anotherProgramsBytesStayAsTheyWere()
    {
        QFETCH(QString, kind);
        QFETCH(bool, link);
        // A folder of its own lets the link case list everything in it afterwards. The other
        // program's file sits one level down, in "fuori", and so stays out of that listing.
        const QString folder = m_dir.filePath(QStringLiteral("other%1").arg(++m_files));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/fuori")));
        const QString extension = kind == QLatin1String("html") ? QStringLiteral("htm")
            : kind == QLatin1String("archive")                  ? QStringLiteral("rpt")
                                                                : QStringLiteral("txt");
        const QString path = folder + QStringLiteral("/esito.") + extension;
        const QString outside = folder + QStringLiteral("/fuori/conti.") + extension;
        QByteArray theirs;
        // Adds numbered lines until there are at least 3000 bytes, then one without a line end,
        // the spot where an appended report could run into foreign text.
        for (int i = 0; theirs.size() < 3000; ++i)
            theirs += "riga " + QByteArray::number(i) + " di un altro programma\r\n";
        theirs += "ultima riga senza fine";
        // With a link the foreign bytes go to its target; without one they are the report file
        // itself.
        writeTestFile(link ? outside : path, theirs);
        if (link)
            QVERIFY(QFile::link(outside, path));

        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &writer = writers.start({kind, path, QStringLiteral("1"), QStringLiteral("N"),
                                          QStringLiteral("--answers"), QStringLiteral("cancel")});
        const QByteArray output = writers.finish(writer);
        if (link) {
            QVERIFY2(output.contains("written=\n"), output.constData());
            // The archive kind reports the refusal as a compression error with a code, the other
            // three as a path that is not a regular file.
            const QByteArray box = kind == QLatin1String("archive")
                ? QByteArray("box: Si è verificato un errore durante la compressione. Codice di "
                             "errore: 3.\n")
                : QByteArray("box: Si è verificato un errore durante il salvataggio del "
                             "rapporto. Il percorso non indica un file normale.\n");
            QVERIFY2(output.contains(box), output.constData());
            QCOMPARE(readAll(outside), theirs);
            // The link must still be a link, not replaced by a new file of the same name. Being
            // the only entry, hidden ones included, it also shows that no temporary or lock file
            // was left beside it.
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList(QStringLiteral("esito.") + extension));
        } else {
            QVERIFY2(output.contains("written=" + path.toUtf8() + '\n'), output.constData());
            QVERIFY(!output.contains("box: "));
            // The report goes below another program's lines; a delimited one without its
            // header, as in any file that existed before.
            const QByteArray next = reference(kind, QStringLiteral("N"));
            const QByteArray values
                = kind == QLatin1String("delimited") ? next.mid(next.indexOf('\n') + 1) : next;
            // The added "\r\n" ends the foreign last line first, so the report starts on a line of
            // its own and the earlier bytes are unchanged.
            QCOMPARE(readAll(path), theirs + "\r\n" + values);
        }
    }

    void aMissingFolderShowsTheBoxAtOnce()
    {
        const QString path = m_dir.filePath(QStringLiteral("assente/report.txt"));
        ReportWriterProcesses writers(WritersDeadlineMs);
        QProcess &writer = writers.start({QStringLiteral("delimited"), path, QStringLiteral("1"),
                                          QStringLiteral("M"), QStringLiteral("--answers"),
                                          QStringLiteral("cancel")});
        const QByteArray output = writers.finish(writer);
        // Compares the complete output, so there is exactly one box, no path written and no sleep:
        // waiting could not make a folder appear, unlike a lock that may be released.
        QCOMPARE(output,
                 QByteArray("ready\nbox: Si è verificato un errore durante il salvataggio del "
                            "rapporto. Impossibile trovare il percorso.\nwritten=\nsleeps=0\n"));
    }
};

QTEST_GUILESS_MAIN(TestSharedReports)
#include "tst_sharedreports.moc"
