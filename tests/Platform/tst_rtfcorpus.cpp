// Reads RTF files written by other programs (word processors, mail programs, converters) and
// compares the text we get with the plain text another reader exported from the same file. The
// other reader is a reference, not the truth, so texts are compared as bags of words after
// folding white space: a file "matches" at 99 % of its words.
#include "Platform/Cp1252.h"
#include "Platform/RichTextFormat.h"
#include "Platform/RtfCodePages.h"
#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

constexpr double MatchingShare = 0.99;
// The share of files that must match: a guard against a change that loses text in many files.
constexpr double RequiredFileShare = 0.91;
// The share of our written files an office program must read as we read them.
constexpr double RequiredWrittenShare = 0.99;

// The corpus lies in a folder "shared" beside the checkout (or beside the folder that holds the
// checkout's worktrees).
QString corpusFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("QUORILO_RTF_CORPUS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QDir dir(qEnvironmentVariable("QUORILO_SOURCE_DIR"));
    for (int up = 0; up < 3; ++up) {
        const QString candidate = dir.absoluteFilePath(QStringLiteral("../shared/rtf-corpus"));
        if (QFileInfo(candidate + QStringLiteral("/files")).isDir())
            return QDir::cleanPath(candidate);
        if (!dir.cdUp())
            break;
    }
    return {};
}

QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace() || c == QChar::ObjectReplacementCharacter
            || c == QChar(RichTextFormat::EmptyFieldMark) || c == QChar(0xFEFF)) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// A symbol face's codes are written by the reference reader as private-use characters
// (U+F020..U+F0FF); we show what the face draws (Symbol) or keep the code (other faces, which
// the drawing maps). Such a reference word matches either reading.
QStringList readingsOf(const QString &word)
{
    QString symbol = word;
    QString code = word;
    bool privateUse = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word.at(i).unicode();
        if (c >= 0xF020 && c <= 0xF0FF) {
            privateUse = true;
            symbol[i] = RtfCodePages::symbolCharacter((unsigned char)(c & 0xFF));
            const char byte = char(c & 0xFF);
            code[i] = fromCp1252(QByteArrayView(&byte, 1)).at(0);
        }
    }
    // A list label's bullet is drawn as the reference reader chooses, whatever character the
    // list names (a disc, a square, a Wingdings code): any bullet matches any other.
    static const QString bullets = QStringLiteral(
        "\u2022\u25E6\u25AA\u25AB\u25CF\u25CB\u25A0\u25A1\u2043\u2023\u00B7\u2219\u00A7o*\u2217");
    if (word.size() == 1 && bullets.contains(word.at(0))) {
        QStringList readings;
        for (const QChar c : bullets)
            readings.append(QString(c));
        return readings;
    }
    if (!privateUse)
        return {word};
    return {word, symbol, code};
}

// Words both texts hold (counting repeats) over the words of the longer one: 1 for two empty texts.
double matchingShare(const QStringList &ours, const QStringList &reference)
{
    const qsizetype longer = std::max(ours.size(), reference.size());
    if (longer == 0)
        return 1.0;
    struct Candidates
    {
        std::vector<qsizetype> words; // indexes into reference
        size_t next = 0;
    };
    QHash<QString, Candidates> byReading;
    for (qsizetype i = 0; i < reference.size(); ++i) {
        for (const QString &reading : readingsOf(reference.at(i)))
            byReading[reading].words.push_back(i);
    }
    std::vector<bool> used(size_t(reference.size()), false);
    qsizetype common = 0;
    for (const QString &w : ours) {
        auto it = byReading.find(w);
        if (it == byReading.end())
            continue;
        Candidates &c = *it;
        while (c.next < c.words.size() && used[size_t(c.words[c.next])])
            ++c.next;
        if (c.next < c.words.size()) {
            used[size_t(c.words[c.next++])] = true;
            ++common;
        }
    }
    return double(common) / double(longer);
}

} // namespace

class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void wordShare_data()
    {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<double>("share");
        QTest::newRow("same words, other spacing")
            << QStringLiteral("a  b\r\nc") << QStringLiteral("\uFEFFa b\tc\n") << 1.0;
        QTest::newRow("a word missing")
            << QStringLiteral("a b c") << QStringLiteral("a b c d") << 0.75;
        QTest::newRow("text shown twice")
            << QStringLiteral("a b a b") << QStringLiteral("a b") << 0.5;
        QTest::newRow("both empty") << QString() << QStringLiteral(" \n") << 1.0;
        QTest::newRow("one empty") << QString() << QStringLiteral("a") << 0.0;
        QTest::newRow("symbol codes read either way")
            << QStringLiteral("\u03B1\u2022 ab") << QStringLiteral("\uF061\uF0B7 \uF061\uF062")
            << 1.0;
        QTest::newRow("any bullet for a bullet")
            << QStringLiteral("\u25CF one \u00A7 two o three")
            << QStringLiteral("\u2022 one \u25E6 two \u25AA three") << 1.0;
        QTest::newRow("a bullet is no word")
            << QStringLiteral("o one") << QStringLiteral("a one") << 0.5;
    }

    void wordShare()
    {
        QFETCH(QString, ours);
        QFETCH(QString, reference);
        QFETCH(double, share);
        QCOMPARE(matchingShare(wordsOf(ours), wordsOf(reference)), share);
    }

    void corpus()
    {
        const QString folder = corpusFolder();
        if (folder.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("the RTF corpus (shared/rtf-corpus beside the checkout) is missing");
            QSKIP("no RTF corpus beside the checkout (shared/rtf-corpus)");
        }
        const QDir files(folder + QStringLiteral("/files"));
        const QDir references(folder + QStringLiteral("/reference"));
        const QFileInfoList entries = files.entryInfoList(QDir::Files, QDir::Name);
        QVERIFY(!entries.isEmpty());

        int compared = 0;
        int matching = 0;
        QStringList below;
        QStringList refused;
        int notRtf = 0;
        // Where this names a folder, our text of each file is written there, to compare by eye.
        const QString dumpFolder = qEnvironmentVariable("QUORILO_RTF_CORPUS_DUMP");
        for (const QFileInfo &entry : entries) {
            QFile file(entry.absoluteFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray rtf = file.readAll();
            QTextDocument document;
            QTextCursor cursor(&document);
            const bool read = RtfReader::read(rtf, cursor);

            QFile referenceFile(
                references.absoluteFilePath(entry.completeBaseName() + QStringLiteral(".txt")));
            if (!referenceFile.open(QIODevice::ReadOnly))
                continue; // the reference reader refused it too: reading it must only not crash
            if (!RtfReader::looksLikeRtf(rtf)) {
                // Not RTF at all: the reference reader showed its bytes as plain text.
                QVERIFY(!read);
                ++notRtf;
                continue;
            }
            if (!read) {
                refused.append(entry.fileName());
                continue;
            }
            const QString reference = QString::fromUtf8(referenceFile.readAll());
            if (!dumpFolder.isEmpty()) {
                QFile dump(dumpFolder + u'/' + entry.completeBaseName() + QStringLiteral(".txt"));
                if (dump.open(QIODevice::WriteOnly))
                    dump.write(document.toPlainText().toUtf8());
            }
            const double share = matchingShare(wordsOf(document.toPlainText()), wordsOf(reference));
            ++compared;
            if (share >= MatchingShare)
                ++matching;
            else
                below.append(QStringLiteral("%1 %2").arg(share, 0, 'f', 3).arg(entry.fileName()));
        }
        std::sort(below.begin(), below.end());
        const double fileShare = compared ? double(matching) / compared : 0.0;
        qInfo("%d of %d files match at %.2f of their words (%.1f %%), %d not RTF; below:", matching,
              compared, MatchingShare, 100.0 * fileShare, notRtf);
        for (const QString &line : std::as_const(below))
            qInfo("  %s", qPrintable(line));
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u' ')));
        QVERIFY2(fileShare >= RequiredFileShare, qPrintable(QString::number(fileShare)));
    }

    // What we write of each file is read by an office program as the same words we read.
    void writtenFilesReadByOffice()
    {
        const QString folder = corpusFolder();
        if (folder.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("the RTF corpus (shared/rtf-corpus beside the checkout) is missing");
            QSKIP("no RTF corpus beside the checkout (shared/rtf-corpus)");
        }
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("soffice (package libreoffice-writer-nogui) is not installed");
            QSKIP("soffice (package libreoffice-writer-nogui) is not installed");
        }
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QDir in(work.filePath(QStringLiteral("in")));
        QVERIFY(QDir().mkpath(in.path()));
        QHash<QString, QString> ours;
        QStringList written;
        const QFileInfoList entries
            = QDir(folder + QStringLiteral("/files")).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            QFile file(entry.absoluteFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTextDocument document;
            QTextCursor cursor(&document);
            if (!RtfReader::read(file.readAll(), cursor))
                continue;
            const QString name = entry.completeBaseName();
            QFile out(in.filePath(name + QStringLiteral(".rtf")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(RtfWriter::write(document)) > 0);
            ours.insert(name, document.toPlainText());
            written.append(out.fileName());
        }
        QVERIFY(!written.isEmpty());

        // One run converts them all: a start of the office program costs seconds.
        const QString outFolder = work.filePath(QStringLiteral("out"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(
            office,
            QStringList {
                QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("-env:UserInstallation=")
                    + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                QStringLiteral("--outdir"), outFolder}
                + written);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("the office program did not finish converting the files");
        }

        // Where this names a folder, what we wrote and what the office program read of it go there.
        const QString dumpFolder = qEnvironmentVariable("QUORILO_RTF_CORPUS_DUMP");
        QStringList below;
        int matching = 0;
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            QFile text(outFolder + u'/' + it.key() + QStringLiteral(".txt"));
            if (!text.open(QIODevice::ReadOnly)) {
                below.append(QStringLiteral("not converted: %1").arg(it.key()));
                continue;
            }
            const QByteArray officeText = text.readAll();
            if (!dumpFolder.isEmpty()) {
                QFile::copy(in.filePath(it.key() + QStringLiteral(".rtf")),
                            dumpFolder + u'/' + it.key() + QStringLiteral(".written.rtf"));
                QFile dump(dumpFolder + u'/' + it.key() + QStringLiteral(".office.txt"));
                if (dump.open(QIODevice::WriteOnly))
                    dump.write(officeText);
            }
            const double share
                = matchingShare(wordsOf(QString::fromUtf8(officeText)), wordsOf(it.value()));
            if (share >= MatchingShare)
                ++matching;
            else
                below.append(QStringLiteral("%1 %2").arg(share, 0, 'f', 3).arg(it.key()));
        }
        std::sort(below.begin(), below.end());
        qInfo("%d of %d written files read by the office program as we read them; below:", matching,
              int(ours.size()));
        for (const QString &line : std::as_const(below))
            qInfo("  %s", qPrintable(line));
        const double share = double(matching) / double(ours.size());
        QVERIFY2(share >= RequiredWrittenShare, qPrintable(QString::number(share)));
    }
};

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
