/*
 * Checks how a typed answer is compared with the accepted ones: the wildcard matcher alone, then
 * the whole comparison under a question's options, then the splitting of a text into alternatives.
 * The first two are driven by tables, one call for each row, and the rows share no state. Matching
 * by pattern is case-sensitive in itself; ignoring capitals belongs to the comparison above it.
 */
#include "EngineFakes.h"

#include "engine/TextMatching.h"

#include <QTest>

// Lets a whole QuestionRecord travel in a column of a test table.
Q_DECLARE_METATYPE(QuestionRecord)

class TestTextMatching : public QObject
{
    Q_OBJECT

private slots:
    void wildcards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        auto row = [](const char *name, const char *text, const char *pattern, bool matches) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(pattern) << matches;
        };
        row("question mark", "ROMA", "R?MA", true);
        row("question mark needs a character", "RMA", "R?MA", false);
        row("asterisk matches none", "ROMA", "ROMA*", true);
        row("asterisk in the middle", "ROMANIA", "R*IA", true);
        row("asterisk alone matches empty", "", "*", true);
        row("digit", "R0MA", "R#MA", true);
        row("digit refuses a letter", "ROMA", "R#MA", false);
        row("list", "b", "[abc]", true);
        row("range", "m", "[a-z]", true);
        row("range is case-sensitive", "M", "[a-z]", false);
        row("negated list", "x", "[!abc]", true);
        row("negated list refuses", "a", "[!abc]", false);
        row("literal question mark in brackets", "?", "[?]", true);
        row("bracketed question mark is no wildcard", "a", "[?]", false);
        row("literal asterisk in brackets", "5*3", "5[*]3", true);
        // With no closing bracket there is no list, so the bracket is compared as an ordinary
        // character.
        row("unclosed bracket is itself", "[a", "[a", true);
        row("whole text must match", "ROMA!", "R?MA", false);
        // The text has no c, so the match must fail. A matcher that retries every way of sharing
        // the letters among the asterisks would need a huge number of attempts before giving up.
        row("many asterisks stay fast", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
            "*a*a*a*a*a*a*a*a*a*a*a*a*c", false);
    }
    void wildcards()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(WildcardMatch(text, pattern), matches);
    }

    void matchingOptions_data()
    {
        QTest::addColumn<QuestionRecord>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("matches");
        // MatchOptions holds case-sensitive, exact and wildcards in that order; index 2 is set on
        // its own further down.
        auto options = [](bool caseSensitive, bool exact, bool wildcards) {
            QuestionRecord q = makeQuestion(QuestionType::OpenAnswer, 1);
            q.MatchOptions = {caseSensitive, exact, wildcards};
            return q;
        };
        QTest::newRow("capitals and full stop")
            << options(false, false, false) << QStringLiteral("roma.") << QStringLiteral("Roma")
            << true;
        QTest::newRow("case-sensitive") << options(true, false, false) << QStringLiteral("roma")
                                        << QStringLiteral("Roma") << false;
        QTest::newRow("exact keeps a leading blank")
            << options(true, true, false) << QStringLiteral(" Roma") << QStringLiteral("Roma")
            << false;
        QTest::newRow("quotes trimmed")
            << options(false, false, false) << QStringLiteral("\"Roma\".") << QStringLiteral("roma")
            << true;
        QTest::newRow("pattern after capitals")
            << options(false, false, true) << QStringLiteral("roma") << QStringLiteral("r?ma")
            << true;
        // The third limit is the tolerance. An answer of 4 against 3.5 differs by exactly 0.5 and
        // is accepted, so the bound itself counts as inside.
        QuestionRecord tolerance = options(false, false, false);
        tolerance.InputKind = 1;
        tolerance.ValidateInput = 1;
        tolerance.InputLimits = {0, 0, 0.5f};
        QTest::newRow("tolerance bound")
            << tolerance << QStringLiteral("4") << QStringLiteral("3.5") << true;
        QTest::newRow("tolerance leading point")
            << tolerance << QStringLiteral(".5") << QStringLiteral("0.9") << true;
        QTest::newRow("tolerance with a unit")
            << tolerance << QStringLiteral("3.6 kg") << QStringLiteral("3.5") << true;
        // The same pair as in the bound row, 4 and 3.5, now fails: the tolerance applies only
        // while ValidateInput is on.
        QuestionRecord noValidation = tolerance;
        noValidation.ValidateInput = 0;
        QTest::newRow("tolerance needs validation")
            << noValidation << QStringLiteral("4") << QStringLiteral("3.5") << false;
        // With wildcards on, 3.5 is taken as a pattern, which the text 4 does not fit, and the
        // tolerance is not tried afterwards.
        QuestionRecord wildcardsFirst = tolerance;
        wildcardsFirst.MatchOptions[2] = true;
        QTest::newRow("wildcards come before tolerance")
            << wildcardsFirst << QStringLiteral("4") << QStringLiteral("3.5") << false;
    }
    void matchingOptions()
    {
        QFETCH(QuestionRecord, question);
        QFETCH(QString, text);
        QFETCH(QString, accepted);
        QFETCH(bool, matches);
        QCOMPARE(MatchTextAnswer(question, text, accepted), matches);
    }

    void alternativesDropTheCarriageReturn()
    {
        // The line break at the end leaves a last, empty alternative, so two lines of text give
        // three entries.
        QCOMPARE(SplitAlternatives(QStringLiteral("alfa\r\nbeta\r\n")),
                 (QStringList {QStringLiteral("alfa"), QStringLiteral("beta"), QString()}));
        QCOMPARE(SplitAlternatives(QStringLiteral("gamma\ndelta")),
                 (QStringList {QStringLiteral("gamma"), QStringLiteral("delta")}));
        // An empty text gives no alternatives at all, where a plain QString::split would give one
        // empty string.
        QVERIFY(SplitAlternatives(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextMatching)
#include "tst_textmatching.moc"
