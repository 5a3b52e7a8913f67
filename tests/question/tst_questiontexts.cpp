/*
 * Checks how a question's text file is read into rich text controls and how answers move to their
 * display positions. A helper writes a real file with one wording and three answers, and
 * LoadQuestionTexts fills the controls named in QuestionTextTargets. The question type decides
 * where the answer blocks go: into the answer controls, into the returned list of accepted texts,
 * or nowhere. The last test checks the position arithmetic by itself.
 */
#include "question/QuestionTexts.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include "Platform/RichTextDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestQuestionTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A question of the type whose text file holds the wording and three answers.
    QuestionRecord question(QuestionType type, bool shuffle = false)
    {
        // The same path is used on each call and WriteOnly empties the file first, so a test
        // always starts from a whole file, even after another one has cut it.
        const QString path = m_dir.filePath(QStringLiteral("q0001.qst"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the text file");
        file.write(QuestionnaireBuilder::questionBlock(
            QStringLiteral("Capitale d'Italia?"),
            {QStringLiteral("Roma"), QStringLiteral("Milano"), QStringLiteral("Napoli")},
            {QStringLiteral("Prima")}));
        QuestionRecord q;
        q.QuestionType = type;
        q.AnswerCount = 3;
        q.ShuffleAnswers = shuffle ? -1 : 0;
        q.TextFile = path;
        return q;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    // The author's answer i stands at its display position when the answers are shuffled;
    // matching items are never shuffled.
    void answersByDisplayPosition_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("choice in order")
            << int(QuestionType::MultipleChoice) << false
            << QStringList {QStringLiteral("Roma"), QStringLiteral("Milano"),
                            QStringLiteral("Napoli")};
        // The order {3, 1, 2} gives the display position of each answer, counted from 1: Roma goes
        // third, Milano first, Napoli second. Read the other way round it would give Napoli, Roma,
        // Milano.
        QTest::newRow("choice shuffled")
            << int(QuestionType::MultipleChoice) << true
            << QStringList {QStringLiteral("Milano"), QStringLiteral("Napoli"),
                            QStringLiteral("Roma")};
        QTest::newRow("true/false shuffled")
            << int(QuestionType::TrueFalse) << true
            << QStringList {QStringLiteral("Milano"), QStringLiteral("Napoli"),
                            QStringLiteral("Roma")};
        // The record asks for shuffling and an order is passed, yet the type alone keeps the
        // file's order.
        QTest::newRow("matching never shuffled")
            << int(QuestionType::Matching) << true
            << QStringList {QStringLiteral("Roma"), QStringLiteral("Milano"),
                            QStringLiteral("Napoli")};
    }
    void answersByDisplayPosition()
    {
        QFETCH(int, type);
        QFETCH(bool, shuffle);
        QFETCH(QStringList, shown);
        ScriptedMessages messages;
        RichTextDocument text;
        std::array<RichTextDocument, 3> answers;
        QuestionTextTargets targets;
        targets.question = &text;
        for (RichTextDocument &a : answers)
            targets.answers << &a;
        const QStringList accepted
            = LoadQuestionTexts(question(QuestionType(type), shuffle),
                                shuffle ? QList<int> {3, 1, 2} : QList<int>(), targets);
        // Choice, true/false and matching questions have no accepted texts; their blocks go to the
        // answer controls only.
        QVERIFY(accepted.isEmpty());
        QCOMPARE(text.Text(), QStringLiteral("Capitale d'Italia?"));
        QStringList got;
        for (RichTextDocument &a : answers)
            got << a.Text();
        QCOMPARE(got, shown);
    }

    // An open answer's blocks are its accepted texts, through the scratch control.
    void openAnswerAcceptedTexts()
    {
        ScriptedMessages messages;
        RichTextDocument text;
        RichTextDocument scratch;
        QuestionTextTargets targets;
        targets.question = &text;
        // No answer controls are given. The blocks pass through the scratch control one after
        // another, and their plain texts come back as the list.
        targets.scratch = &scratch;
        const QStringList accepted
            = LoadQuestionTexts(question(QuestionType::OpenAnswer), {}, targets);
        QCOMPARE(accepted,
                 (QStringList {QStringLiteral("Roma"), QStringLiteral("Milano"),
                               QStringLiteral("Napoli")}));
        QCOMPARE(text.Text(), QStringLiteral("Capitale d'Italia?"));
    }

    void clozeAndImageReadTheQuestionTextOnly()
    {
        ScriptedMessages messages;
        RichTextDocument text;
        RichTextDocument answer;
        // The text set beforehand shows that the control is left alone: an emptied one would fail
        // too, not only one filled from the file.
        answer.SetText(QStringLiteral("prima"));
        QuestionTextTargets targets;
        targets.question = &text;
        targets.answers << &answer;
        QVERIFY(LoadQuestionTexts(question(QuestionType::Cloze), {}, targets).isEmpty());
        QCOMPARE(text.Text(), QStringLiteral("Capitale d'Italia?"));
        QCOMPARE(answer.Text(), QStringLiteral("prima"));
    }

    // A file cut inside the second answer: the first answer stands, the rest stay empty and the
    // failure is reported once.
    void brokenBlockStopsTheReading()
    {
        QuestionRecord q = question(QuestionType::MultipleChoice);
        QFile file(q.TextFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // The question block and the first answer, then a few bytes of the second.
        file.resize(0);
        // The cut lies 40 bytes before the word Milano, inside the formatting that leads to it, so
        // the second block begins but can't be read to its end.
        file.write(whole.left(whole.indexOf("Milano") - 40));
        file.close();

        ScriptedMessages messages;
        RichTextDocument text;
        std::array<RichTextDocument, 3> answers;
        answers[2].SetText(QStringLiteral("vecchio"));
        QuestionTextTargets targets;
        targets.question = &text;
        for (RichTextDocument &a : answers)
            targets.answers << &a;
        LoadQuestionTexts(q, {}, targets);
        QCOMPARE(answers[0].Text(), QStringLiteral("Roma"));
        QCOMPARE(answers[1].Text(), QString());
        // Reading stops at the broken block, so the third control keeps its old text. Controls
        // that are not reached are not cleared; a caller that reuses them must do that itself.
        QCOMPARE(answers[2].Text(), QStringLiteral("vecchio"));
        QCOMPARE(messages->shown.size(), 1);
    }

    void displayedAnswers()
    {
        // The index and the result count from 0, the order from 1: entry 0 is 3, which gives 2. An
        // empty order leaves the answer where it is.
        QCOMPARE(DisplayedAnswer(0, 3, {3, 1, 2}), 2);
        QCOMPARE(DisplayedAnswer(2, 3, {3, 1, 2}), 1);
        QCOMPARE(DisplayedAnswer(1, 3, {}), 1);
        QCOMPARE(DisplayedAnswer(1, 3, {3, 0, 2}), 1); // no valid entry: its own place
    }
};

QTEST_GUILESS_MAIN(TestQuestionTexts)
#include "tst_questiontexts.moc"
