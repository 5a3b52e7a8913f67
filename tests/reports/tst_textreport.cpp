/*
 * Qt Test slots that compare the bytes of a text report with text rebuilt by hand. The helpers in
 * the unnamed namespace put the expected lines together and encode them, and the slots set these
 * against what TextReportBlock returns or against a file after WriteTextReport has run. Slots
 * ending in _data supply the rows for the slot of the same name. The file tests share one
 * temporary folder, and they set a message service of their own, so an error box is answered by
 * the test and can be counted.
 */
#include "ReportWriterFixtures.h"

#include "reports/ReportFileAppend.h"
#include "reports/SharedReportFile.h"
#include "reports/TextReport.h"

#include "Platform/Cp1252.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

namespace {

// Each text ends in CR LF, the last one too, so two empty strings at the end of the list become
// two blank lines. The result is in code page 1252 because that is how the report is compared,
// byte for byte.
QByteArray lines(const QStringList &texts)
{
    return toCp1252(texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString stars()
{
    return QString(80, QLatin1Char('*'));
}

// The two rules around the title are there in either case; the legend brings a third rule to close
// it. The title's time has to agree with what pinnedCreation() yields.
QStringList head(bool legend)
{
    QStringList texts {stars(),
                       QStringLiteral("Rapporto di Quorilo Player 2000 (creato lunedì, "
                                      "02/03/2026 @ 09:00:00)"),
                       stars()};
    if (legend)
        texts << QStringLiteral(
            "O = Esatta   X = Errata   RD = Risposta data   RE = Risposta esatta")
              << stars();
    return texts;
}

// These lines, like those of details(), spell out what sampleReportModel() must produce, so a
// change to that fixture has to be made here as well. The empty first string is the blank line
// that separates the section from the rule above it.
QStringList information()
{
    return {QString(),
            QStringLiteral("*** Informazioni sul questionario"),
            QStringLiteral("    Nome file: C:\\test\\prova.qrl"),
            QString(),
            QStringLiteral("*** Dati dell'utente"),
            QStringLiteral("    Nome: Anna"),
            QStringLiteral("    *** Falso"),
            QStringLiteral("    Città: Forlì")};
}

// O and X between the stars mark a right and a wrong answer, and three stars a question with
// neither mark. Further lines of an answer are indented by four spaces, the width of the RD and RE
// labels. Empty answers still take a line: " RD " keeps its trailing space, and the line of four
// spaces under "a. casa" is an empty second entry.
QStringList details()
{
    return {QString(),
            QStringLiteral("*O* Quali colori?"),
            QStringLiteral(" RD Rosso"),
            QStringLiteral("    Verde"),
            QStringLiteral(" RE Rosso"),
            QStringLiteral("    Verde"),
            QStringLiteral("    Blu"),
            QString(),
            QStringLiteral("*** Un parere"),
            QStringLiteral("    Bello"),
            QString(),
            QStringLiteral("*X* La capitale?"),
            QStringLiteral(" RD "),
            QStringLiteral(" RE Roma"),
            QString(),
            QStringLiteral("*** Completa"),
            QStringLiteral(" RD a. casa"),
            QStringLiteral("    "),
            QStringLiteral(" RE a. casa"),
            QString(),
            QStringLiteral("*O* Descrivi"),
            QStringLiteral(" RD prima"),
            QStringLiteral("    seconda"),
            QStringLiteral(" RE libera")};
}

// The marker text keeps a file that can't be opened apart from an empty one, so a comparison fails
// with a readable value.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The text report: its blocks byte for byte, and how it appends to a file.
class TestTextReport : public QObject
{
    Q_OBJECT

private:
    // Shared by the file tests, which use different names in it. The folder and its contents are
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // If this fails, Qt Test doesn't run the other slots, which would have no folder to write
        // in.
        QVERIFY(m_dir.isValid());
    }

    void block_data()
    {
        QTest::addColumn<ReportModel>("model");
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<QByteArray>("expected");
        const QStringList end {QString(), QString()};
        const ReportModel sample = sampleReportModel();
        QTest::newRow("details with checked answers")
            << sample << true << lines(head(true) + information() + details() + end);
        // Only the flag differs from the sample. The legend goes, while the questions keep their O
        // and X marks.
        ReportModel unchecked = sample;
        unchecked.hasCheckedAnswers = false;
        QTest::newRow("details, none checked")
            << unchecked << true << lines(head(false) + information() + details() + end);
        QTest::newRow("without details")
            << sample << false << lines(head(false) + information() + end);
        // Without rows there are no section headings either: the block is the head and the two
        // closing blank lines. The legend needs both details and checked answers, so it shows in
        // the first of these two rows and not in the second.
        ReportModel empty;
        empty.hasCheckedAnswers = true;
        QTest::newRow("empty grids") << empty << true << lines(head(true) + end);
        QTest::newRow("empty grids, no details") << empty << false << lines(head(false) + end);
    }

    void block()
    {
        QFETCH(ReportModel, model);
        QFETCH(bool, withDetails);
        QFETCH(QByteArray, expected);
        const QByteArray block = TextReportBlock(model, withDetails, pinnedCreation());
        QCOMPARE(block, expected);
    }

    // One row can hold a heading and a labelled value. The heading comes first, with a blank line
    // before it, then label and value on an indented line, joined by a space.
    void aRowWithHeadingAndLabelGivesBoth()
    {
        ReportModel model;
        ReportInfoRow row = headingRow(QStringLiteral("Punteggio"));
        row.label = QStringLiteral("Totale:");
        row.value = QStringLiteral("7,5");
        model.infoRows = {row};
        QCOMPARE(TextReportBlock(model, false, pinnedCreation()),
                 lines(head(false)
                       + QStringList {QString(), QStringLiteral("*** Punteggio"),
                                      QStringLiteral("    Totale: 7,5"), QString(), QString()}));
    }

    void charactersTheCodePageLacksBecomeQuestionMarks()
    {
        ReportModel model;
        model.infoRows = {dataRow(QStringLiteral("Nome:"), QStringLiteral("Ωmega € è"))};
        const QByteArray block = TextReportBlock(model, false, pinnedCreation());
        // Omega has no place in code page 1252 and turns into a question mark; the euro sign is
        // byte 80 and the accented e byte E8, both in hexadecimal.
        QVERIFY(block.contains("    Nome: ?mega \x80 \xE8\r\n"));
    }

    // Appending keeps the bytes already there: the new block starts after them, locked or not.
    void aBlockIsAppendedAfterExistingBytes_data()
    {
        QTest::addColumn<bool>("lockFile");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }

    void aBlockIsAppendedAfterExistingBytes()
    {
        QFETCH(bool, lockFile);
        ScriptedMessages messages;
        const QString path = m_dir.filePath(QStringLiteral("append.txt"));
        const ReportModel model = sampleReportModel();
        const QByteArray block = TextReportBlock(model, true, pinnedCreation());
        // The file starts out as one whole block, so the same report written again must give
        // exactly two blocks with nothing cut or added between them.
        writeTestFile(path, block);
        QString name = path;
        QCOMPARE(WriteTextReport(name, true, lockFile, model, pinnedCreation()), path);
        QCOMPARE(readAll(path), block + block);
        QCOMPARE(messages->shown.size(), 0);
    }

    // What the next block finds at the end of a shared file: a block a killed writer left
    // unfinished is cut back to where it began; whatever another program wrote stays whole, a
    // last line without its end closed by one.
    void theNextBlockAfterTheFileEnd_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray block = TextReportBlock(sampleReportModel(), true, pinnedCreation());
        // The search text has a space after three stars, so it can't match the 80-star rules. It
        // first matches at the blank line before the first section; adding 2 takes in that line
        // end, and the piece stops exactly where a line does.
        const QByteArray start = block.left(block.indexOf("\r\n*** ") + 2);
        QTest::newRow("a whole block") << block << block;
        QTest::newRow("half a block") << block + block.left(block.size() / 2) << block;
        QTest::newRow("a block cut at one of its line ends") << block + start << block;
        QTest::newRow("a block cut at its empty lines' start") << block + block.chopped(2) << block;
        // From the legend line the inner search finds its line end, and 2 steps over it to the
        // start of the closing rule. The 81 bytes are its 80 stars and the CR, which puts the cut
        // between CR and LF.
        QTest::newRow("a block cut after a later rule")
            << block + block.left(block.indexOf("\r\n", block.indexOf("O = ")) + 2 + 81) << block;
        // A full rule of 80 stars is enough to count as the start of a block, even with no line
        // end after it, so nothing of this file is kept. The five-star rows further down stay
        // whole.
        QTest::newRow("only the first rule") << QByteArray(80, '*') << QByteArray();
        QTest::newRow("the rule and part of the title")
            << block + QByteArray(80, '*') + "\r\nRapporto di Qu" << block;
        QTest::newRow("another program's line") << block + "Visto: ok" << block + "Visto: ok\r\n";
        QTest::newRow("another program's lines") << block + "Visto\r\n" << block + "Visto\r\n";
        QTest::newRow("an editor's file without a line end")
            << QByteArray("appunti") << QByteArray("appunti\r\n");
        // Only the missing LF is added here, not a second CR.
        QTest::newRow("a line ending in CR only")
            << QByteArray("appunti\r") << QByteArray("appunti\r\n");
        QTest::newRow("a short rule is anybody's")
            << QByteArray("note\r\n*****") << QByteArray("note\r\n*****\r\n");
        QTest::newRow("a text that only looks like a block")
            << QByteArray("whole line\r\n*****\r\nRapporto di Qu")
            << QByteArray("whole line\r\n*****\r\nRapporto di Qu\r\n");
        // The cut must stop at the start of the unfinished block and leave the complete line
        // before it alone.
        QTest::newRow("half a block after another program's line it closed")
            << QByteArray("appunti\r\n") + block.left(block.size() / 3)
            << QByteArray("appunti\r\n");
    }

    void theNextBlockAfterTheFileEnd()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        ScriptedMessages messages;
        const QString path = m_dir.filePath(QStringLiteral("torn.txt"));
        writeTestFile(path, before);
        QString name = path;
        const ReportModel model = sampleReportModel();
        // The new block is written without details while the leftovers come from one with details,
        // so the bytes of the two can't be confused in the comparison.
        QCOMPARE(WriteTextReport(name, false, true, model, pinnedCreation()), path);
        QCOMPARE(readAll(path), kept + TextReportBlock(model, false, pinnedCreation()));
        QCOMPARE(messages->shown.size(), 0);
    }

    // A file that cannot be written shows the box at once; Cancel gives "" and leaves nothing.
    void aFailedOpenShowsTheBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lockFile");
        QTest::addColumn<QString>("description");
        QTest::newRow("missing folder, locked")
            << "assente/r.txt" << true << "Impossibile trovare il percorso";
        QTest::newRow("missing folder, unlocked")
            << "assente/r.txt" << false << "Impossibile trovare il percorso";
        QTest::newRow("read-only file, locked") << "sola.txt" << true << "Autorizzazione negata";
        QTest::newRow("read-only file, unlocked") << "sola.txt" << false << "Autorizzazione negata";
    }

    void aFailedOpenShowsTheBox()
    {
        QFETCH(QString, name);
        QFETCH(bool, lockFile);
        QFETCH(QString, description);
        const QString readOnly = m_dir.filePath(QStringLiteral("sola.txt"));
        // An earlier row may have left the file here, and it has to be writable before its content
        // can be set again.
        if (QFile::exists(readOnly))
            QVERIFY(setUnwritable(readOnly, false));
        writeTestFile(readOnly, "prima\r\n");
        if (!setUnwritable(readOnly, true))
            QSKIP("this file system cannot make a file unwritable for root");
        // Runs on every way out from here, including the early return of a failed comparison, so
        // the next row can rewrite the file.
        const auto writable = qScopeGuard([&] { setUnwritable(readOnly, false); });

        ScriptedMessages messages;
        // Retry makes a second attempt, which fails in the same way, and Cancel ends it. That is
        // why the same text is expected twice below.
        messages->answers << MessageAnswer::Retry << MessageAnswer::Cancel;
        QString path = m_dir.filePath(name);
        QCOMPARE(WriteTextReport(path, true, lockFile, sampleReportModel(), pinnedCreation()),
                 QString());
        const QString text
            = QStringLiteral("Si è verificato un errore durante il salvataggio del rapporto. ")
            + description + QLatin1Char('.');
        QCOMPARE(messages->texts(), QStringList(2, text));
        QCOMPARE(messages->shown.at(0).request.buttons, MessageButtons::RetryCancel);
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
        QCOMPARE(readAll(readOnly), QByteArray("prima\r\n"));
        // Neither attempt may create the missing folder.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("assente"))));
    }

    void retryAfterTheFolderAppearsWrites()
    {
        const QString folder = m_dir.filePath(QStringLiteral("dopo"));
        // The message service that makes the folder when the box is shown, as a user would.
        class MakeFolderThenRetry final : public MessageService
        {
        public:
            QString folder;
            int asked = 0;
            MessageAnswer ask(const MessageRequest &) override
            {
                ++asked;
                QDir().mkpath(folder);
                return MessageAnswer::Retry;
            }
            std::optional<QString> input(const InputRequest &) override { return {}; }
            void beep() override { }
        };
        // The raw pointer stays usable after ownership moves to setMessageService, as long as the
        // service lives.
        auto service = std::make_unique<MakeFolderThenRetry>();
        MakeFolderThenRetry *messages = service.get();
        messages->folder = folder;
        auto previous = setMessageService(std::move(service));
        QString path = folder + QStringLiteral("/r.txt");
        const QString written
            = WriteTextReport(path, false, true, sampleReportModel(), pinnedCreation());
        // The earlier service is put back before the comparisons, since a failing one returns at
        // once and would leave this one installed for later tests.
        const auto restored = setMessageService(std::move(previous)); // keeps ours alive
        QCOMPARE(written, path);
        QCOMPARE(messages->asked, 1);
        QCOMPARE(readAll(path), TextReportBlock(sampleReportModel(), false, pinnedCreation()));
    }

    // The error numbers go straight to ReportSaveErrorText, with no file involved; the description
    // is placed after the fixed sentence and closed by a full stop.
    void descriptions_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << ENOSPC << "Disco pieno";
        QTest::newRow("too large")
            << EFBIG << "Il file ha raggiunto la dimensione massima consentita";
        QTest::newRow("read-only disk") << EROFS << "Il disco è di sola lettura";
    }

    void descriptions()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(ReportSaveErrorText(error),
                 QStringLiteral("Si è verificato un errore durante il salvataggio del rapporto. ")
                     + text + QLatin1Char('.'));
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTextReport)
#include "tst_textreport.moc"
