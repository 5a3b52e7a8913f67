/*
 * Checks which messages and section introductions open a window during a run, and how the
 * true/false captions are drawn and centred. A MessageRun sets up five positions with different
 * section situations and message texts, some of them without visible text. The message functions
 * reach the fake dialogs through the services, and the tests compare the recorded window texts.
 * The caption tests pass a fake window directly or call the origin calculation alone.
 */
#include "EngineFakes.h"

#include "engine/QuestionMessages.h"

#include <QTest>

namespace {

// Positions 1 and 2 share section 1, position 3 has a section whose introduction is only markup,
// position 4 has none, and position 5 names section 7, outside the bounds 1 to 2. The services
// point into the object, so it must not be copied.
struct MessageRun
{
    Questionnaire questionnaire;
    RunState run;
    FakeDialogs dialogs;
    FakeTextBlocks texts;
    EngineServices services;

    MessageRun()
    {
        QuestionRecord inSection = makeQuestion(QuestionType::TrueFalse, 2);
        inSection.SectionIndex = 1;
        inSection.ChoiceLabels = {QStringLiteral("Vero?"), QStringLiteral("V"),
                                  QStringLiteral("Falso?"), QStringLiteral("F")};
        QuestionRecord emptySection = makeQuestion(QuestionType::MultipleChoice, 2);
        emptySection.SectionIndex = 2;
        QuestionRecord noSection = makeQuestion(QuestionType::MultipleChoice, 2);
        QuestionRecord foreignSection = makeQuestion(QuestionType::MultipleChoice, 2);
        foreignSection.SectionIndex = 7;
        questionnaire
            = makeQuestionnaire({inSection, inSection, emptySection, noSection, foreignSection});
        questionnaire.Sections.reset(1, 2);
        questionnaire.Sections[1].IntroText = QStringLiteral("{\\rtf1 Sezione uno}");
        // Markup without visible text: the string is not empty, so testing for emptiness alone
        // would open a blank window.
        questionnaire.Sections[2].IntroText = QStringLiteral("{\\rtf1}");
        questionnaire.QuestionnaireTexts.Messages[3] = QStringLiteral("Benvenuti");
        questionnaire.QuestionnaireTexts.Messages[5] = QStringLiteral("{\\rtf1}");
        run.QuestionStates.resize(6);
        run.QuestionOrder = {0, 1, 2, 3, 4, 5};
        run.RunQuestionCount = 5;
        // Indexed by section number, so two sections need three entries and entry 0 goes unused.
        run.SectionIntroShown = QList<bool>(3, false);
        // The first index is the question, the second the message number.
        texts.messageBlocks[2][1] = QStringLiteral("Prima di rispondere");
        texts.messageBlocks[2][5] = QStringLiteral("   ");
        services.dialogs = &dialogs;
        services.texts = &texts;
    }
};

} // namespace

class TestQuestionMessages : public QObject
{
    Q_OBJECT

private slots:
    void messagesWithVisibleTextOnly_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("shown");
        // Position -1 selects the questionnaire's own messages; a position from 1 selects the
        // blocks of the question there. Numbers or positions out of range show nothing.
        QTest::newRow("opening message") << -1 << 3 << QStringList {QStringLiteral("Benvenuti")};
        QTest::newRow("final message only formatting") << -1 << 5 << QStringList {};
        QTest::newRow("message number outside") << -1 << 6 << QStringList {};
        QTest::newRow("question block 1")
            << 2 << 1 << QStringList {QStringLiteral("Prima di rispondere")};
        QTest::newRow("question block of blanks") << 2 << 5 << QStringList {};
        QTest::newRow("question block missing") << 1 << 2 << QStringList {};
        QTest::newRow("position outside the run") << 9 << 1 << QStringList {};
    }
    void messagesWithVisibleTextOnly()
    {
        QFETCH(int, position);
        QFETCH(int, number);
        QFETCH(QStringList, shown);
        MessageRun r;
        ShowQuestionnaireMessage(r.questionnaire, r.run, r.services, position, number);
        QCOMPARE(r.dialogs.messageWindows, shown);
    }

    void sectionIntroOncePerRun()
    {
        MessageRun r;
        // The first call opens the window and sets the section's flag; the second finds it set and
        // does nothing. The text reaches the window with its markup.
        ShowSectionIntro(r.questionnaire, r.run, r.services, 1);
        ShowSectionIntro(r.questionnaire, r.run, r.services, 2); // same section
        QCOMPARE(r.dialogs.messageWindows, QStringList {QStringLiteral("{\\rtf1 Sezione uno}")});
        QCOMPARE(r.run.SectionIntroShown, (QList<bool> {false, true, false}));
    }

    void sectionIntroNeverForEmptyOrMissingSections()
    {
        MessageRun r;
        for (int position : {3, 4, 5})
            ShowSectionIntro(r.questionnaire, r.run, r.services, position);
        QVERIFY(r.dialogs.messageWindows.isEmpty());
        // A section with nothing to show is not marked as shown either, and the section number 7
        // must not reach past the end of the list.
        QCOMPARE(r.run.SectionIntroShown, (QList<bool> {false, false, false}));
    }

    void trueFalseCaptions_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("calls");
        // The question's labels hold the text before the letter, while the recorded call has the
        // letter first.
        const QString trueBox = QStringLiteral("caption 1 0 V Vero?");
        const QString falseBox = QStringLiteral("caption 1 1 F Falso?");
        // 0 draws the true caption, 1 the false one, and 2 both, true first.
        QTest::newRow("both") << 2 << QStringList {trueBox, falseBox};
        QTest::newRow("true only") << 0 << QStringList {trueBox};
        QTest::newRow("false only") << 1 << QStringList {falseBox};
    }
    void trueFalseCaptions()
    {
        QFETCH(int, which);
        QFETCH(QStringList, calls);
        MessageRun r;
        FakeQuestionWindow window;
        DrawTrueFalseButtons(r.questionnaire, r.run, window, 1, which, 1);
        QCOMPARE(window.calls, calls);
    }

    void captionOrigin_data()
    {
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<QPoint>("origin");
        // Half of the room left on each axis: (375 - 75) / 2 = 150 and (375 - 195) / 2 = 90. A
        // room of 275 gives 137.5, which is cut to 137.
        QTest::newRow("centred") << 75.0 << 195.0 << QPoint(150, 90);
        QTest::newRow("odd room drops the half") << 100.0 << 100.0 << QPoint(137, 137);
        QTest::newRow("sizes rounded halves to even") << 100.5 << 0.0 << QPoint(137, 187);
    }
    void captionOrigin()
    {
        QFETCH(double, textWidth);
        QFETCH(double, textHeight);
        QFETCH(QPoint, origin);
        QCOMPARE(TrueFalseCaptionOrigin(375, 375, textWidth, textHeight), origin);
    }
};

QTEST_GUILESS_MAIN(TestQuestionMessages)
#include "tst_questionmessages.moc"
