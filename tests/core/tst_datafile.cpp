/*
 * Checks the loading of a questionnaire data file from bytes to finished records.
 * QuestionnaireBuilder encodes a sample, a test may alter the records or patch the bytes, and
 * write() puts them on disk for LoadQuestionnaireData. The result is then compared in four places:
 * the questionnaire, the text files in the temp folder, the values sent to the status band and the
 * messages shown. A refused load must leave the questionnaire as it was and the temp folder
 * without new files. The temp folder, the status bar target and the message service are shared by
 * the whole program, so init() and cleanup() reset the first two around each test.
 */
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "core/StatusBar.h"
#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <unistd.h>

namespace {

// Records every value the first bar is given.
class RecordingBand final : public StatusBandTarget
{
public:
    // Only writes to bar 0 are logged, but every bar is passed on to the model so that value()
    // reads back what was set.
    void setValue(int bar, int value) override
    {
        if (bar == 0)
            values.append(value);
        model.setValue(bar, value);
    }
    int value(int bar) const override { return model.value(bar); }
    void setCaption(int bar, const QString &caption) override { model.setCaption(bar, caption); }
    QString caption(int bar) const override { return model.caption(bar); }
    void setColours(int bar, const QColor &start, const QColor &end) override
    {
        model.setColours(bar, start, end);
    }
    QColor startColour(int bar) const override { return model.startColour(bar); }
    QColor endColour(int bar) const override { return model.endColour(bar); }
    void repaint() override { }

    // Holds the band's state. Tests set a starting value directly here, which keeps it out of the
    // recorded list.
    StatusBandModel model;
    // Values in the order they arrived, repeats included, so a test can check the course of the
    // progress and not just its end.
    QList<int> values;
};

// Answers every box through a callback, so a test can change the world before a Retry.
class CallbackMessages final : public MessageService
{
public:
    // Must be set before the first message arrives: calling an empty std::function throws.
    std::function<MessageAnswer(const MessageRequest &)> onAsk;
    QStringList texts;

    // The text is stored before the callback runs, so the callback may already look at it.
    MessageAnswer ask(const MessageRequest &request) override
    {
        texts.append(request.text);
        return onAsk(request);
    }
    // An empty optional means no input was given.
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

// Patches one spot of an encoded file. The pattern has to occur exactly once: with two matches the
// wrong record might be changed and the row would test something else, so the run is aborted
// instead. The replacement may differ in length.
QByteArray replacedOnce(const QByteArray &data, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = data.indexOf(from);
    if (at < 0 || data.indexOf(from, at + 1) >= 0)
        qFatal("fixture pattern not found exactly once");
    QByteArray result = data;
    result.replace(at, from.size(), to);
    return result;
}

// Low byte first, as the file stores its words. Going through quint16 keeps the shift free of sign
// extension: -1 gives FF FF and 0x0102 gives 02 01.
QByteArray le16(qint16 v)
{
    QByteArray b;
    b.append(char(quint16(v) & 0xFF)).append(char(quint16(v) >> 8));
    return b;
}

// Four bytes from lowest to highest, so 0x03040506 becomes 06 05 04 03 and -3 becomes FD FF FF FF.
QByteArray le32(qint32 v)
{
    QByteArray b;
    for (int s = 0; s < 32; s += 8)
        b.append(char((quint32(v) >> s) & 0xFF));
    return b;
}

// A string in the file is a 16-bit byte count followed by the bytes, with no terminator: "K"
// becomes 01 00 4B.
QByteArray cs(const char *text)
{
    return le16(qint16(qstrlen(text))) + QByteArray(text);
}

// What a load of the builder's file must give: the records written, with the text file paths
// and block lengths the load sets, and the command uses taken from the ini counts.
Questionnaire expectedAfterLoad(const QuestionnaireBuilder &builder, const Questionnaire &before)
{
    Questionnaire q = builder.questionnaire;
    // These three members are not taken from the data file; the load has to carry them over from
    // the questionnaire it is given.
    q.QuestionnairePath = before.QuestionnairePath;
    q.FunctionUseCounts = before.FunctionUseCounts;
    q.CompilationCode = before.CompilationCode;
    for (int i = 1; i <= q.QuestionCount; ++i) {
        // Holds only if the temp folder has no undeletable entry under these names; otherwise the
        // load moves on to higher numbers.
        q.Questions[i].TextFile = QuestionTextFileName(i);
        // Normally the length is that of the block written. value() gives an empty block, and so
        // length 0, where the list is too short.
        if (!builder.keepTextLengths)
            q.Questions[i].TextLength = qint32(builder.textBlocks.value(i - 1).size());
    }
    // Indexes -4 to -1 are the protected commands. Only their use count is replaced; the other
    // fields stay as written in the file.
    for (int k = -4; k <= -1; ++k)
        q.FunctionProtection[k].Accesses = before.FunctionUseCounts[k].Accesses;
    return q;
}

QuestionnaireBuilder sampleBuilder()
{
    QuestionnaireBuilder b;
    b.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
    // The blocks are made from the questionnaire, so it has to be filled first. Block i - 1
    // belongs to question i.
    b.textBlocks = QuestionnaireBuilder::sampleTextBlocks(b.questionnaire);
    return b;
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private:
    // Separate from TempFolder(), so the data file itself does not show up in tempFiles().
    QTemporaryDir m_dir;
    // The status bar keeps a pointer to this member, which is why it lives in the class and not in
    // a test function.
    RecordingBand m_band;

    QString dataPath() const { return m_dir.filePath(QStringLiteral("qofile.qop")); }
    // Each call overwrites the same file and returns its path, so a test that loads twice must
    // finish the first load before writing again. A short write aborts the run, since the test
    // would otherwise check a truncated file.
    QString write(const QByteArray &bytes) const
    {
        QFile f(dataPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return dataPath();
    }
    // Lists folders as well as files, so a leftover of either kind is noticed.
    static QStringList tempFiles()
    {
        return QDir(TempFolder())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A questionnaire as the open command holds it before the load.
    static Questionnaire opened()
    {
        Questionnaire q;
        q.QuestionnairePath = QStringLiteral("/percorso/esempio.qrl");
        q.CompilationCode = QStringLiteral("ABCDEF123456");
        // Gives -40, -30, -20 and -10. Each command has its own number, so a count that lands on
        // the wrong index is caught.
        for (int k = -4; k <= -1; ++k)
            q.FunctionUseCounts[k].Accesses = qint16(10 * k);
        return q;
    }

    // Compares piece by piece, so a failure names the record that differs.
    static void compareQuestionnaires(const Questionnaire &actual, const Questionnaire &expected)
    {
        // A failing check returns from this helper only. The calling test goes on with its next
        // statement, although it is already marked as failed.
        QCOMPARE(actual.QuestionCount, expected.QuestionCount);
        QVERIFY(actual.QuestionnaireHeader == expected.QuestionnaireHeader);
        QVERIFY(actual.PageSetup == expected.PageSetup);
        QVERIFY(actual.SpareHeaderWords == expected.SpareHeaderWords);
        QCOMPARE(actual.CurrentPosition, expected.CurrentPosition);
        QVERIFY(actual.CustomFields == expected.CustomFields);
        QVERIFY(actual.ScoreScales == expected.ScoreScales);
        QVERIFY(actual.EvaluationOptions == expected.EvaluationOptions);
        QVERIFY(actual.EvaluationRanges == expected.EvaluationRanges);
        QVERIFY(actual.FunctionProtection == expected.FunctionProtection);
        QCOMPARE(actual.SpareWord1, expected.SpareWord1);
        QVERIFY(actual.ReportSettings == expected.ReportSettings);
        QVERIFY(actual.UserDataFields == expected.UserDataFields);
        QCOMPARE(actual.SpareWord2, expected.SpareWord2);
        QVERIFY(actual.SpareList20 == expected.SpareList20);
        QVERIFY(actual.Sections == expected.Sections);
        QVERIFY(actual.QuestionnaireTimer == expected.QuestionnaireTimer);
        QVERIFY(actual.QuestionnaireTimeBands == expected.QuestionnaireTimeBands);
        QVERIFY(actual.ScoringOptions == expected.ScoringOptions);
        QVERIFY(actual.QuestionnaireTexts == expected.QuestionnaireTexts);
        QVERIFY(actual.QuestionnaireOptions == expected.QuestionnaireOptions);
        QVERIFY(actual.Selections == expected.Selections);
        QVERIFY(actual.QuestionnaireInfo == expected.QuestionnaireInfo);
        QVERIFY(actual.SpareBlock8 == expected.SpareBlock8);
        QVERIFY(actual.SpareBlock208 == expected.SpareBlock208);
        QVERIFY(actual.PrintSettings == expected.PrintSettings);
        // Questions run from 1; element 0 exists as well and must remain a default record. The
        // bounds are checked before the loop uses them as indexes.
        QCOMPARE(actual.Questions.lower(), 0);
        QCOMPARE(actual.Questions.upper(), int(expected.QuestionCount));
        QVERIFY(actual.Questions[0] == QuestionRecord());
        for (int i = 1; i <= expected.QuestionCount; ++i) {
            const QuestionRecord &a = actual.Questions[i];
            const QuestionRecord &e = expected.Questions[i];
            QCOMPARE(a.TextFile, e.TextFile);
            // The question number is passed as the message because a failed comparison of two
            // records would not say which question it was.
            QVERIFY2(a.Hints == e.Hints, qPrintable(QString::number(i)));
            QVERIFY2(a.Objects == e.Objects, qPrintable(QString::number(i)));
            QVERIFY2(a == e, qPrintable(QStringLiteral("question %1").arg(i)));
        }
        QVERIFY(actual.InterruptKeepsReport == expected.InterruptKeepsReport);
        // Comes last to catch a difference in a member that has no check of its own above.
        QVERIFY(actual == expected);
    }

private slots:
    // If a check fails here, Qt Test runs none of the test functions, so they can rely on both
    // folders being there.
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
    }
    // Runs before every test function and every data row. Removing the folder takes the folder
    // itself away too, so it has to be created again. The band is emptied before it is attached,
    // so each row starts with no recorded values.
    void init()
    {
        QDir(TempFolder()).removeRecursively();
        QVERIFY(EnsureTempFolder());
        m_band = RecordingBand();
        AppStatusBar().setTarget(&m_band);
    }
    // Detaches the band so that the status bar does not hold a pointer to a member of this object
    // once it is gone.
    void cleanup() { AppStatusBar().setTarget(nullptr); }

    // --- the encodings, sized by the file's tables ---

    void recordSizes_data()
    {
        // Expected sizes are written as sums so a reader can match them to the layout. An empty
        // string costs 2 bytes for its length, and an empty dynamic array 2 bytes for its
        // dimension count.
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<int>("size");
        MediaObject media;
        QTest::newRow("empty MediaObject") << QuestionnaireBuilder::encode(media) << 12;
        media.Caption = QStringLiteral("abc");
        media.FileName = QStringLiteral("de");
        media.Properties = QStringLiteral("f");
        // The empty object's 12 bytes already include the three length words, so only the
        // characters add up: 12 + 3 + 2 + 1 = 18.
        QTest::newRow("MediaObject 12 + a + b + c") << QuestionnaireBuilder::encode(media) << 18;
        HintRecord hint;
        QTest::newRow("empty HintRecord") << QuestionnaireBuilder::encode(hint) << 20;
        hint.Cost.reset(0, 2);
        // The 20 bytes of the empty hint include the array's dimension word. Bounds 0 to 2 add 8
        // bytes for element count and lower bound and 3 * 4 bytes of costs, 40 in all.
        QTest::newRow("HintRecord with three costs")
            << QuestionnaireBuilder::encode(hint) << 20 + 8 + 12;
        QTest::newRow("empty TimerSettings") << QuestionnaireBuilder::encode(TimerSettings()) << 24;
        QTest::newRow("empty QuestionnaireOptions: 21 Int16 and 3 strings")
            << QuestionnaireBuilder::encode(QuestionnaireOptions()) << 42 + 3 * 2;
        QTest::newRow("empty ReportKindSettings: 8 strings and 11 bytes")
            << QuestionnaireBuilder::encode(ReportKindSettings()) << 8 * 2 + 11;
        QTest::newRow("empty SpareBlock208: 78 bytes and 30 strings")
            << QuestionnaireBuilder::encode(SpareBlock208()) << 78 + 30 * 2;
        // The sum is 12 * 44 + 8 * 4 + 50 + 4 + 8 = 622 bytes.
        QTest::newRow("empty PrintSettings") << QuestionnaireBuilder::encode(PrintSettings())
                                             << 12 * (2 + 42) + 8 * (2 + 2) + 50 + 2 * 2 + 8;
        QTest::newRow("empty QuestionnaireHeader: 16 strings and 3 empty arrays")
            << QuestionnaireBuilder::encode(QuestionnaireHeader()) << 16 * 2 + 3 * 2;
        // Ties the constant to the encoder: a field added to the question record changes this
        // size, and MinQuestionRecordSize must follow.
        QTest::newRow("empty QuestionRecord")
            << QuestionnaireBuilder::encode(QuestionRecord()) << MinQuestionRecordSize;
    }
    void recordSizes()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(int, size);
        QCOMPARE(encoded.size(), size);
    }

    // Pins single fields to absolute offsets, which a round trip cannot do: if builder and loader
    // swapped the same two fields, the round trip would still pass.
    void questionRecordStartsWith74FixedBytes()
    {
        QuestionRecord q;
        q.SectionIndex = 0x0102;
        q.TextLength = 0x03040506;
        q.AnswerKey = QStringLiteral("K");
        q.ShowResultText = {false, true, false};
        q.IconSpecs[1] = QStringLiteral("I");
        const QByteArray bytes = QuestionnaireBuilder::encode(q);
        // 28 words come before SectionIndex, so it sits at byte 56 and TextLength follows directly
        // at 58. Each value has distinct bytes, so a wrong byte order shows.
        QCOMPARE(bytes.mid(28 * 2, 2), le16(0x0102));
        QCOMPARE(bytes.mid(58, 4), le32(0x03040506));
        QCOMPARE(bytes.mid(74, 3), cs("K"));
        // Row 45 starts after the nine strings (18 + 1), the prompt (10), the clock (24) and the
        // options (8): ShowResultText(1) is its fourth flag.
        const int row45 = 74 + 19 + 10 + 24 + 8;
        // Offset 135, from 74 + 19 + 10 + 24 + 8. The 18 bytes are nine 16-bit flags: three false,
        // one true stored as -1 (FF FF), five false.
        QCOMPARE(bytes.mid(row45, 18), QByteArray(6, 0) + le16(-1) + QByteArray(10, 0));
        // Row 47 after row 46 (12 bytes): IconSpecs(1) is its third string.
        QCOMPARE(bytes.mid(row45 + 18 + 12, 2 * 8 + 1),
                 QByteArray(4, 0) + cs("I") + QByteArray(10, 0));
    }

    // --- round trips ---

    void roundTrip_data()
    {
        // The number selects a case in roundTrip(). Variant 0 has no case there and loads the
        // sample unchanged.
        QTest::addColumn<int>("variant");
        QTest::newRow("every type, several scales, hints at 0 To 0 and 0 To 2") << 0;
        QTest::newRow("no questions") << 1;
        QTest::newRow("no hints anywhere") << 2;
        QTest::newRow("long and Windows-1252 texts") << 3;
        QTest::newRow("arrays at single-element and negative bounds") << 4;
    }
    void roundTrip()
    {
        QFETCH(int, variant);
        QuestionnaireBuilder b = sampleBuilder();
        // A reference into the builder, so the edits below reach both the bytes written by build()
        // and the expected result.
        Questionnaire &q = b.questionnaire;
        switch (variant) {
        case 1:
            q.QuestionCount = 0;
            q.Questions.reset(0, 0);
            // The blocks have to go together with the questions, since the file holds one block
            // for each question.
            b.textBlocks.clear();
            break;
        case 2:
            for (int i = 1; i <= q.QuestionCount; ++i)
                q.Questions[i].Hints.reset(0, 0);
            break;
        case 3:
            // 40000 is above 32767 and 65535 is the largest 16-bit value, so both lengths load
            // only if the length word is read as unsigned. The euro sign and the curly quotes lie
            // where Windows-1252 differs from Latin-1.
            q.QuestionnaireInfo.InfoText = QString(40000, QLatin1Char('x'));
            q.Questions[2].AnswerKey = QStringLiteral("perché € “così”");
            q.QuestionnaireHeader.Info[0] = QString(65535, QChar(0xE8));
            break;
        case 4:
            // Arrays carry their bounds in the file, and the load must restore them exactly. -4 to
            // -1 gives four elements below zero; 0 to 0 and -1 to -1 give a single one.
            q.ScoreScales.reset(-4, -1);
            q.CustomFields.reset(0, 0);
            q.Sections.reset(-1, -1);
            q.EvaluationRanges.reset(-4, -1, 0, 0);
            q.QuestionnaireTimeBands.reset(0, 0, -4, -1);
            q.Questions[3].ResultPoints.reset(0, 0, 0, 0);
            q.Questions[3].AnswerPoints.reset(-4, -1, -4, -1);
            q.Questions[3].TimeBands.reset(-4, -1, 0, 0);
            q.Questions[3].Objects.reset(-4, -1);
            q.ScoringOptions.ScaleFloor.reset(-4, -1);
            q.Questions[1].Hints[1].Cost.reset(-4, -1);
            // A value in the last element shows that the contents, and not just the bounds, arrive
            // at the right index.
            q.Questions[1].Hints[1].Cost[-1] = 2.5f;
            break;
        }
        const QString path = write(b.build());
        ScriptedMessages messages;
        Questionnaire loaded = opened();
        // Computed before the load, because it needs the path, counts and code the questionnaire
        // held up to then.
        const Questionnaire expected = expectedAfterLoad(b, loaded);

        QVERIFY(LoadQuestionnaireData(path, loaded));
        QCOMPARE(messages->texts(), QStringList());
        compareQuestionnaires(loaded, expected);
        for (int i = 1; i <= q.QuestionCount; ++i) {
            QFile text(QuestionTextFileName(i));
            QVERIFY(text.open(QIODevice::ReadOnly));
            QCOMPARE(text.readAll(), b.textBlocks.at(i - 1));
            // The questionnaire's texts are readable by this user only.
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(text.fileName()).constData(), &st), 0);
            // The mask drops the file type bits from st_mode and keeps the permissions, including
            // set-id and sticky bits, so the comparison is exact.
            QCOMPARE(int(st.st_mode & 07777), 0600);
        }
        // One file for each question and nothing else, so no working file may be left in the
        // folder.
        QCOMPARE(tempFiles().size(), int(q.QuestionCount));
    }

    void commandUsesComeFromTheIniCounts()
    {
        QuestionnaireBuilder b = sampleBuilder();
        // 99 differs from each count set by opened(), so it would show at once if the load kept
        // the number from the file. The password next to it must come from the file.
        for (int k = -4; k <= -1; ++k)
            b.questionnaire.FunctionProtection[k].Accesses = 99;
        const QString path = write(b.build());
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(path, q));
        for (int k = -4; k <= -1; ++k) {
            QCOMPARE(q.FunctionProtection[k].Accesses, qint16(10 * k));
            QCOMPARE(q.FunctionProtection[k].Password,
                     b.questionnaire.FunctionProtection[k].Password);
        }
        QCOMPARE(q.QuestionnairePath, QStringLiteral("/percorso/esempio.qrl"));
        QCOMPARE(q.CompilationCode, QStringLiteral("ABCDEF123456"));
    }

    // Extra bytes behind the last record are tolerated: the load succeeds and the value compared
    // below is unaffected by them.
    void bytesAfterTheTrailerAreNotRead()
    {
        QuestionnaireBuilder b = sampleBuilder();
        const QString path = write(b.build() + QByteArray("rest of nothing"));
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(path, q));
        QCOMPARE(q.VersionMarkerOption, b.questionnaire.VersionMarkerOption);
    }

    // The lengths sit at the edges of copying in pieces of 4096 bytes: none, one byte, one full
    // piece, and 10000 as 4096 + 4096 + 1808.
    void textBlocksOfEveryLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty block still gets its file") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("exactly one piece") << 4096;
        QTest::newRow("10000 bytes in three pieces") << 10000;
        QTest::newRow("beyond the read-ahead") << 200000;
    }
    void textBlocksOfEveryLength()
    {
        QFETCH(int, length);
        QuestionnaireBuilder b = sampleBuilder();
        QByteArray block(length, Qt::Uninitialized);
        // The bytes run 3, 10, 17 and so on. As 7 is odd, all 256 values occur before the pattern
        // repeats, so zeros and line-end bytes must pass through unchanged.
        for (int i = 0; i < length; ++i)
            block[i] = char((i * 7 + 3) & 0xFF);
        // Index 1 is the block of question 2, as the list counts from 0.
        b.textBlocks[1] = block;
        const QString path = write(b.build());
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(path, q));
        QFile text(q.Questions[2].TextFile);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), block);
        // The following question's text is right only if reading stopped exactly at the end of the
        // long block.
        QFile next(q.Questions[3].TextFile);
        QVERIFY(next.open(QIODevice::ReadOnly));
        QCOMPARE(next.readAll(), b.textBlocks.at(2));
    }

    // --- progress on the status band ---

    void progressRisesInTwoHalves()
    {
        QuestionnaireBuilder b = sampleBuilder();
        b.questionnaire.QuestionCount = 3;
        b.questionnaire.Questions.reset(0, 3);
        // The records are copied from a fresh sample because the array has just been laid out anew
        // for three questions.
        for (int i = 1; i <= 3; ++i)
            b.questionnaire.Questions[i] = QuestionnaireBuilder::sampleQuestionnaire().Questions[i];
        b.textBlocks = b.textBlocks.mid(0, 3);
        const QString path = write(b.build());
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(path, q));
        // Two steps per question make six here, each shown as 100 * n / 6 rounded down: 16, 33,
        // 50, 66, 83, 100. The first three steps end at 50 and the last three at 100.
        QCOMPARE(m_band.values, QList<int>({16, 33, 50, 66, 83, 100}));
    }

    void noQuestionsLeavesTheBandAlone()
    {
        QuestionnaireBuilder b = sampleBuilder();
        b.questionnaire.QuestionCount = 0;
        b.questionnaire.Questions.reset(0, 0);
        const QString path = write(b.build());
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(path, q));
        // Without questions there is no step to report, so bar 0 receives no value at all, neither
        // 0 nor 100.
        QCOMPARE(m_band.values, QList<int>());
        // The single element left is the unused index 0.
        QCOMPARE(q.Questions.size(), 1);
    }

    // --- magic text and version ---

    void magicAndVersion_data()
    {
        QTest::addColumn<QString>("magic");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("message"); // %1 is the path; empty: loaded
        const QString notOurs
            = QStringLiteral("Il file %1 non è un questionario di Quorilo Player.");
        const QString earlier = QStringLiteral(
            "Impossibile continuare: il file %1 è stato creato con una versione precedente di "
            "Quorilo Editor. Convertirlo nel nuovo formato e riprovare.");
        const QString later = QStringLiteral(
            "Impossibile continuare: il file %1 è stato creato con una versione successiva di "
            "Quorilo Editor. Consultare il sito https://www.quorilo.example/ per verificare la "
            "disponibilità di un aggiornamento.");
        const QString magic = QStringLiteral("Quorilo Editor Questionnaire");
        // The version counts by its leading number: 0350 and 350b are both taken as 350 and load.
        // 349 and 351 are refused with different messages, as is an empty version, which falls
        // below 350.
        QTest::newRow("350") << magic << QStringLiteral("350") << QString();
        QTest::newRow("0350") << magic << QStringLiteral("0350") << QString();
        QTest::newRow("350b") << magic << QStringLiteral("350b") << QString();
        QTest::newRow("349") << magic << QStringLiteral("349") << earlier;
        QTest::newRow("empty version is 0") << magic << QString() << earlier;
        QTest::newRow("351") << magic << QStringLiteral("351") << later;
        // The magic text must match exactly in case and length, and it is judged even when the
        // version is right.
        QTest::newRow("magic in lower case") << magic.toLower() << QStringLiteral("350") << notOurs;
        QTest::newRow("magic with a trailing blank")
            << magic + QLatin1Char(' ') << QStringLiteral("350") << notOurs;
    }
    void magicAndVersion()
    {
        QFETCH(QString, magic);
        QFETCH(QString, version);
        QFETCH(QString, message);
        QuestionnaireBuilder b = sampleBuilder();
        b.magic = magic;
        b.version = version;
        const QString path = write(b.build());
        ScriptedMessages messages;
        // 42 is a marker. A file refused for its magic or version must not touch the band, so the
        // marker is still there afterwards, whereas a garbled file sets the bar to 0.
        m_band.model.setValue(0, 42);
        Questionnaire q = opened();
        const Questionnaire before = q;
        const bool loaded = LoadQuestionnaireData(path, q);
        QCOMPARE(loaded, message.isEmpty());
        // Rows with an empty message are expected to load; the checks below concern refusals only.
        if (message.isEmpty())
            return;
        QCOMPARE(messages->texts(), QStringList {message.arg(path)});
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        QVERIFY(q == before);
        QCOMPARE(m_band.model.value(0), 42);
        QCOMPARE(tempFiles(), QStringList());
    }

    void filesTooShortForTheMagicAreNotQuestionnaires_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("one byte") << QByteArray(1, 'Q');
        // The length word FF FF announces 65535 bytes where only seven follow. A string that
        // cannot be read counts as a wrong magic text and gives the same message, not the one
        // about an invalid format.
        QTest::newRow("length beyond the end") << QByteArray("\xff\xffQuorilo");
    }
    void filesTooShortForTheMagicAreNotQuestionnaires()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(bytes);
        ScriptedMessages messages;
        Questionnaire q = opened();
        QVERIFY(!LoadQuestionnaireData(path, q));
        QCOMPARE(
            messages->texts(),
            QStringList {
                QStringLiteral("Il file %1 non è un questionario di Quorilo Player.").arg(path)});
    }

    // --- refused files: the format message, False, nothing changed ---

    void garbledFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QuestionnaireBuilder b = sampleBuilder();
        const QByteArray good = b.build();
        // The count follows two strings: 2 + 28 bytes of magic text and 2 + 3 bytes of version put
        // it at offset 35. The check below fails if that layout changes, before the wrong bytes
        // are patched.
        const int countAt = 2 + 28 + 2 + 3;
        QCOMPARE(good.mid(countAt, 2), le16(6));

        // Cuts begin at 36 so that magic and version stay whole and the format check is reached.
        // 36 splits the two bytes of the count, 37 ends right after it, and the last one lacks
        // just the final byte.
        for (const int cut :
             {36, 37, 200, 2000, int(good.size() / 2), int(good.size() - 30), int(good.size() - 1)})
            QTest::addRow("truncated at %d", cut) << good.left(cut);
        QTest::newRow("negative question count")
            << good.left(countAt) + le16(-1) + good.mid(countAt + 2);
        QTest::newRow("question count beyond the file")
            << good.left(countAt) + le16(32767) + good.mid(countAt + 2);

        {
            // Bounds of 7 to 7 and a distinctive name give a byte sequence that can be found in
            // the file. The patches then change only the bounds: first 7 to 6, then -32768 to
            // 32767, which is 65536 elements.
            QuestionnaireBuilder m = sampleBuilder();
            m.questionnaire.CustomFields.reset(7, 7);
            m.questionnaire.CustomFields[7].Name = QStringLiteral("MARKER");
            const QByteArray marked = m.build();
            const QByteArray at = le16(7) + le16(7) + cs("MARKER");
            QTest::newRow("upper bound below the lower bound")
                << replacedOnce(marked, at, le16(7) + le16(6) + cs("MARKER"));
            QTest::newRow("bounds of 65536 elements in a small file")
                << replacedOnce(marked, at, le16(-32768) + le16(32767) + cs("MARKER"));
        }
        {
            QuestionnaireBuilder m = sampleBuilder();
            m.questionnaire.EvaluationRanges.reset(9, 9, 8, 8);
            m.questionnaire.EvaluationRanges(9, 8).Name = QStringLiteral("RANGEMARK");
            const QByteArray marked = m.build();
            // For two dimensions the file holds lower and upper bound of the first, then of the
            // second, 8 bytes in all.
            const QByteArray head = le16(9) + le16(9) + le16(8) + le16(8);
            const int at = int(marked.indexOf(head));
            QVERIFY(at > 0);
            QByteArray huge = marked;
            // Each dimension spans 65536 indexes, so the product is 2^32. Multiplied in 32 bits it
            // would wrap to 0 and look harmless, so the size check needs a wider type.
            huge.replace(at, 8, le16(-32768) + le16(32767) + le16(-32768) + le16(32767));
            QTest::newRow("two dimensions of 4 G elements") << huge;
            QByteArray inverted = marked;
            inverted.replace(at, 8, le16(9) + le16(9) + le16(8) + le16(7));
            QTest::newRow("second dimension inverted") << inverted;
        }
        {
            QuestionnaireBuilder m = sampleBuilder();
            m.questionnaire.QuestionnaireHeader.Properties.reset(9, 9);
            m.questionnaire.QuestionnaireHeader.Properties[9].Name = QStringLiteral("PROPMARK");
            const QByteArray marked = m.build();
            // A dynamic array starts with a 16-bit dimension count, then a 32-bit element count
            // and a 32-bit lower bound. Each of the four rows spoils one of these and keeps the
            // others valid.
            const QByteArray at = le16(1) + le32(1) + le32(9) + cs("PROPMARK");
            QTest::newRow("dynamic array of two dimensions")
                << replacedOnce(marked, at, le16(2) + le32(1) + le32(9) + cs("PROPMARK"));
            QTest::newRow("dynamic array count beyond the file")
                << replacedOnce(marked, at, le16(1) + le32(0x7FFFFFFF) + le32(9) + cs("PROPMARK"));
            QTest::newRow("dynamic array negative count")
                << replacedOnce(marked, at, le16(1) + le32(-3) + le32(9) + cs("PROPMARK"));
            QTest::newRow("dynamic array bounds beyond the index range")
                << replacedOnce(marked, at, le16(1) + le32(1) + le32(0x7FFFFFFF) + cs("PROPMARK"));
        }
        {
            QuestionnaireBuilder m = sampleBuilder();
            // Still four elements, but -4 is missing. The load writes use counts to -4 through -1,
            // so the bounds must cover that whole range, not just have the right size.
            m.questionnaire.FunctionProtection.reset(-3, 0);
            QTest::newRow("command protection not covering -4") << m.build();
            m.questionnaire.FunctionProtection.reset(-4, -2);
            QTest::newRow("command protection not covering -1") << m.build();
        }
        {
            QuestionnaireBuilder m = sampleBuilder();
            // Makes the builder write the lengths as given here and not the real block sizes. The
            // loop therefore enters the correct ones first, leaving question 4 as the only wrong
            // record in each row.
            m.keepTextLengths = true;
            for (int i = 1; i <= 6; ++i)
                m.questionnaire.Questions[i].TextLength = qint32(m.textBlocks.at(i - 1).size());
            m.questionnaire.Questions[4].TextLength = -5;
            QTest::newRow("negative text length") << m.build();
            m.questionnaire.Questions[4].TextLength = 1000000000;
            QTest::newRow("text length beyond the file") << m.build();
            // Thirty bytes too many for question 4 move the reading of the later blocks, so the
            // blocks together run into the part kept for the trailer. The length itself is far
            // smaller than in the row before.
            m.questionnaire.Questions[4].TextLength = qint32(m.textBlocks.at(3).size() + 30);
            QTest::newRow("text blocks leave no room for the trailer") << m.build();
        }
    }
    void garbledFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // The questionnaire that was open before stays as it was.
        QuestionnaireBuilder b = sampleBuilder();
        Questionnaire q = opened();
        // A good file is loaded first, so the refusal is tested against a filled questionnaire and
        // not an empty one.
        QVERIFY(LoadQuestionnaireData(write(b.build()), q));
        const Questionnaire before = q;
        const QStringList filesBefore = tempFiles();
        // The good load's text files are removed here, so what the folder holds at the end can
        // only come from the refused load.
        for (const QString &name : filesBefore)
            QFile::remove(JoinPath(TempFolder(), name));

        const QString path = write(bytes);
        ScriptedMessages messages;
        m_band.model.setValue(0, 42);
        QVERIFY(!LoadQuestionnaireData(path, q));
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il formato del file %1 non è valido.").arg(path)});
        QCOMPARE(messages->shown.first().request.buttons, MessageButtons::Ok);
        QVERIFY(q == before);
        // Unlike a refusal for magic or version, this one resets the bar from 42 to 0 and puts the
        // standard caption back.
        QCOMPARE(m_band.model.value(0), 0);
        QCOMPARE(m_band.model.caption(0), QStringLiteral(" Quorilo Player 2000"));
        QCOMPARE(tempFiles(), QStringList());
    }

    void missingFileIsReported()
    {
        ScriptedMessages messages;
        Questionnaire q = opened();
        const QString path = m_dir.filePath(QStringLiteral("assente.qop"));
        QVERIFY(!LoadQuestionnaireData(path, q));
        QCOMPARE(messages->texts(),
                 QStringList {QStringLiteral("Il file %1 non è stato trovato.").arg(path)});
        // The comparison uses a fresh opened(), so the failed call must not have altered the
        // questionnaire it was given.
        QVERIFY(q == opened());
    }

    void retryRunsTheFailedStepAgain()
    {
        WITH_FILE_PERMISSIONS();
        QuestionnaireBuilder b = sampleBuilder();
        const QString path = write(b.build());
        // Without write permission the folder can be listed, but no text file can be created in
        // it, so the load fails at that step and asks.
        QFile::setPermissions(TempFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        auto service = std::make_unique<CallbackMessages>();
        // The plain pointer stays usable after the move because the object itself is not copied;
        // it lives as long as some unique_ptr owns it.
        CallbackMessages *messages = service.get();
        // Repairs the cause while the box is up and then answers Retry, so the repeated step can
        // succeed.
        messages->onAsk = [](const MessageRequest &) {
            QFile::setPermissions(TempFolder(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
            return MessageAnswer::Retry;
        };
        auto previous = setMessageService(std::move(service));
        Questionnaire q = opened();
        const bool loaded = LoadQuestionnaireData(path, q);
        const auto restored = setMessageService(std::move(previous)); // keeps ours alive
        QVERIFY(loaded);
        // Exactly one box: the failed step ran again and the load carried on from there without a
        // further error.
        QCOMPARE(messages->texts.size(), 1);
        QFile text(q.Questions[1].TextFile);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), b.textBlocks.at(0));
    }

    void cancelledRetryLeavesNothingBehind()
    {
        WITH_FILE_PERMISSIONS();
        QuestionnaireBuilder b = sampleBuilder();
        const QString path = write(b.build());
        QFile::setPermissions(TempFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ScriptedMessages messages;
        // The answer is queued before the load, which asks during the call.
        messages->answers.enqueue(MessageAnswer::Cancel);
        Questionnaire q = opened();
        const bool loaded = LoadQuestionnaireData(path, q);
        // Write permission returns before the first check, because a failing check leaves the
        // function at once and init() could not clear the folder for the next test.
        QFile::setPermissions(
            TempFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!loaded);
        QCOMPARE(messages->shown.size(), 1);
        // A failed write offers Retry, whereas a garbled file offers only OK, since reading it
        // again would not help.
        QCOMPARE(messages->shown.first().request.buttons, MessageButtons::RetryCancel);
        QVERIFY(q == opened());
        QCOMPARE(tempFiles(), QStringList());
        QCOMPARE(m_band.model.caption(0), QStringLiteral(" Quorilo Player 2000"));
    }

    // --- question text file names ---

    void questionTextFileNames_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::newRow("four digits") << 12 << QStringLiteral("test0012.qst");
        QTest::newRow("one") << 1 << QStringLiteral("test0001.qst");
        // Four digits are the minimum width, not a limit: 12 is padded to 0012 while 10000 keeps
        // its five digits.
        QTest::newRow("five digits from 10000") << 10000 << QStringLiteral("test10000.qst");
    }
    void questionTextFileNames()
    {
        QFETCH(int, number);
        QFETCH(QString, title);
        QCOMPARE(QuestionTextFileName(number), JoinPath(TempFolder(), title));
    }

    // The second argument decides about a name already in use: true tries to delete the old file
    // and reuse its number, false passes over it.
    void tempNameDeletesTheOldFileOrTakesTheNextFree()
    {
        QFile old(QuestionTextFileName(12));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QCOMPARE(GetTempQuestionFileName(12, true), QuestionTextFileName(12));
        QVERIFY(!QFile::exists(QuestionTextFileName(12)));

        // A name that cannot be deleted (here a folder) is skipped.
        QVERIFY(QDir().mkpath(QuestionTextFileName(12) + QStringLiteral("/dentro")));
        QCOMPARE(GetTempQuestionFileName(12, true), QuestionTextFileName(13));
        QFile taken(QuestionTextFileName(13));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        // 12 is still the folder and 13 is now a file that may not be deleted, so the search ends
        // at 14.
        QCOMPARE(GetTempQuestionFileName(12, false), QuestionTextFileName(14));
    }

    void aLockedTextFileNameGivesTheNextNumber()
    {
        // A folder under the name meant for question 2 shifts the numbering: question 2 gets 3 and
        // question 3 gets 4. Later code must therefore take the path from TextFile and not work it
        // out from the question number.
        QVERIFY(QDir().mkpath(QuestionTextFileName(2) + QStringLiteral("/dentro")));
        QuestionnaireBuilder b = sampleBuilder();
        Questionnaire q = opened();
        QVERIFY(LoadQuestionnaireData(write(b.build()), q));
        QCOMPARE(q.Questions[1].TextFile, QuestionTextFileName(1));
        QCOMPARE(q.Questions[2].TextFile, QuestionTextFileName(3));
        // Question 3 deletes the file question 2 just wrote under its number and moves on.
        QCOMPARE(q.Questions[3].TextFile, QuestionTextFileName(4));
        // Question 2's file has to survive question 3's search for a name, so its content is read
        // back after the whole load.
        QFile text(q.Questions[2].TextFile);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), b.textBlocks.at(1));
    }

    // --- the program's document ---

    void theDocumentIsReplacedOnlyOnSuccess()
    {
        // This document is shared by the whole program, so the test clears it at the end.
        QuestionnaireDocument &doc = AppQuestionnaire();
        doc.data().QuestionnairePath = QStringLiteral("/percorso/esempio.qrl");
        QSignalSpy replaced(&doc, &QuestionnaireDocument::replaced);
        QuestionnaireBuilder b = sampleBuilder();
        // Without a questionnaire argument the load fills the program's document. Its path was set
        // beforehand and must be kept.
        QVERIFY(LoadQuestionnaireData(write(b.build())));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(doc.data().QuestionCount, qint16(6));
        QCOMPARE(doc.data().QuestionnairePath, QStringLiteral("/percorso/esempio.qrl"));

        ScriptedMessages messages;
        // 500 bytes keep the magic text and version but break off later. The document must stay as
        // it was and send no signal, so views are not refreshed for a failed load.
        QVERIFY(!LoadQuestionnaireData(write(b.build().left(500))));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(doc.data().QuestionCount, qint16(6));
        doc.clear();
        // clear() counts as a replacement too and sends the second signal.
        QCOMPARE(replaced.size(), 2);
        QCOMPARE(doc.data().QuestionCount, qint16(0));
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
