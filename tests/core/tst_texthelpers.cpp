/*
 * Pins down, row by row, how the sorting, text and lookup helpers behave at their edges. Qt Test
 * calls the private slots in turn; a slot with a partner ending in _data runs once per row of the
 * table that partner fills, and fetches the row's columns by name. The expected results stand in
 * the rows, so a new case is usually a new row. The slots share no state: each builds its own
 * input and compares what the helper returns or leaves behind.
 */
#include "core/Questionnaire.h"
#include "core/TextHelpers.h"

#include <QList>
#include <QTest>

// Q_OBJECT in a .cpp file is why the generated tst_texthelpers.moc is included at the end; without
// it the class's meta-object would be missing at link time.
class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Column names and types have to match the QFETCH lines in sort(): a mismatch is not seen by
    // the compiler and stops the test only when it runs.
    void sort_data()
    {
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<QList<float>>("sorted");
        QTest::newRow("scores") << QList<float> {1.5f, 0.5f, 2} << QList<float> {0.5f, 1.5f, 2};
        QTest::newRow("one") << QList<float> {3} << QList<float> {3};
        QTest::newRow("empty") << QList<float> {} << QList<float> {};
        // Each pair is out of order here (2 > 0 > -1.25 > -3, six inversions), so a sort that ends
        // a pass too early leaves a visible error.
        QTest::newRow("reversed with negatives")
            << QList<float> {2, 0, -1.25f, -3} << QList<float> {-3, -1.25f, 0, 2};
        // Duplicates both have to survive: {1, 1, 0} becomes {0, 1, 1}.
        QTest::newRow("equal values") << QList<float> {1, 1, 0} << QList<float> {0, 1, 1};
    }
    void sort()
    {
        QFETCH(QList<float>, values);
        QFETCH(QList<float>, sorted);
        // The sort works in place, so values itself is what gets compared afterwards.
        BubbleSortArray(values);
        QCOMPARE(values, sorted);
    }

    // An array that starts at 1 must be sorted from its own lower bound, not from 0: {2, 0.25, 1}
    // at 1..3 becomes {0.25, 1, 2} at the same indexes.
    void sortKeepsBounds()
    {
        BoundedArray<float> values(1, 3);
        values[1] = 2;
        values[2] = 0.25f;
        values[3] = 1;
        BubbleSortArray(values);
        QCOMPARE(values.lower(), 1);
        QCOMPARE(values[1], 0.25f);
        QCOMPARE(values[2], 1.0f);
        QCOMPARE(values[3], 2.0f);
    }

    void insertScore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("none") << QStringLiteral("Bravo!") << QStringLiteral("Bravo!");
        // Only the first placeholder is filled; the second stays in the text as it was written.
        QTest::newRow("twice, first only")
            << QStringLiteral("<SCORE> e <SCORE>") << QStringLiteral("7,5 e <SCORE>");
        QTest::newRow("mixed case")
            << QStringLiteral("Punti: <Score>.") << QStringLiteral("Punti: 7,5.");
        QTest::newRow("at end") << QStringLiteral("Punti <score>") << QStringLiteral("Punti 7,5");
    }
    void insertScore()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(InsertScore(text, QStringLiteral("7,5")), result);
    }

    // Taken together the rows fix an order: blanks go from both ends first, then punctuation and
    // quotes, and a blank that this second step uncovers stays.
    void trimAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("only blanks and punctuation") << QStringLiteral("  .,;:\"'\t ") << QString();
        QTest::newRow("quoted word with full stop")
            << QStringLiteral("\"Roma\".") << QStringLiteral("Roma");
        QTest::newRow("tab inside stays") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
        // The text starts with a comma, so the first step finds no blank to drop; removing the
        // comma then leaves " Roma" with its blank.
        QTest::newRow("blank uncovered stays")
            << QStringLiteral(", Roma") << QStringLiteral(" Roma");
        QTest::newRow("surrounding blanks") << QStringLiteral("  Roma  ") << QStringLiteral("Roma");
        QTest::newRow("line ends") << QStringLiteral("Roma\r\n") << QStringLiteral("Roma");
        // The full stop and the comma go from their ends, and the blank between them stops both
        // sides.
        QTest::newRow("blank between punctuation stays")
            << QStringLiteral(". ,") << QStringLiteral(" ");
        // A leading point is punctuation like any other, so ".5" turns into "5", while the point
        // of "3.5" is not at an end and stays.
        QTest::newRow("leading point of a number") << QStringLiteral(".5") << QStringLiteral("5");
        QTest::newRow("inner punctuation") << QStringLiteral("3.5") << QStringLiteral("3.5");
        QTest::newRow("empty") << QString() << QString();
    }
    void trimAnswer()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(TrimAnswerText(text), result);
    }

    // Below one hour the form is mm:ss, from 3600 on hh:mm:ss: 3725 = 1 * 3600 + 2 * 60 + 5 gives
    // 01:02:05. The hours are padded to two digits but not cut to them, and a negative time shows
    // as zero.
    void elapsed_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        // The cast gives the literal the column's type; a plain int would not match a qint64
        // column.
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
        QTest::newRow("75") << qint64(75) << QStringLiteral("01:15");
        QTest::newRow("3599") << qint64(3599) << QStringLiteral("59:59");
        QTest::newRow("3600") << qint64(3600) << QStringLiteral("01:00:00");
        QTest::newRow("3725") << qint64(3725) << QStringLiteral("01:02:05");
        QTest::newRow("100 hours") << qint64(360000) << QStringLiteral("100:00:00");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("00:00");
    }
    void elapsed()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        QCOMPARE(FormatElapsedTime(seconds), shown);
    }

    void replaceCharacter_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("absent") << QStringLiteral("\t") << QStringLiteral("abc")
                                << QStringLiteral("abc");
        QTest::newRow("at end") << QStringLiteral(")") << QStringLiteral("a)b)")
                                << QStringLiteral("ab");
        QTest::newRow("line feeds")
            << QStringLiteral("\n") << QStringLiteral("\na\n\nb") << QStringLiteral("ab");
        // An empty search text could be found at every position; the helper has to hand the text
        // back unchanged.
        QTest::newRow("empty find") << QString() << QStringLiteral("ab") << QStringLiteral("ab");
    }
    void replaceCharacter()
    {
        QFETCH(QString, find);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(ReplaceCharacter(find, text, QString()), result);
    }

    // The replacement may be longer than the one character it stands for.
    void replaceWithText()
    {
        QCOMPARE(ReplaceCharacter(QStringLiteral(";"), QStringLiteral("a;b"), QStringLiteral(", ")),
                 QStringLiteral("a, b"));
    }

    void questionnaireProperty()
    {
        Questionnaire q;
        QCOMPARE(GetQuestionnaireProperty(q, QStringLiteral("Titolo")), QString());
        // Both bounds belong to the array, so this makes the three places 0, 1 and 2.
        q.QuestionnaireHeader.Properties.reset(0, 2);
        q.QuestionnaireHeader.Properties[0]
            = {QStringLiteral("Argomento"), QStringLiteral("Storia")};
        q.QuestionnaireHeader.Properties[1]
            = {QStringLiteral("TITOLO"), QStringLiteral("Verifica")};
        q.QuestionnaireHeader.Properties[2] = {QStringLiteral("Titolo"), QStringLiteral("Seconda")};
        // Case is ignored and the lowest index wins: "titolo" meets "TITOLO" at 1 before "Titolo"
        // at 2.
        QCOMPARE(GetQuestionnaireProperty(q, QStringLiteral("titolo")), QStringLiteral("Verifica"));
        QCOMPARE(GetQuestionnaireProperty(q, QStringLiteral("Argomento")),
                 QStringLiteral("Storia"));
        QCOMPARE(GetQuestionnaireProperty(q, QStringLiteral("Autore")), QString());
    }

    // The result is 0 when some position holds "1" in both strings, else 1. "0100" and "0110"
    // share their second position. A "9" is not a "1", so "9999" overlaps with nothing, and
    // positions past the end of the shorter string count as not set.
    void flagsDisjoint_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("shared") << QStringLiteral("0100") << QStringLiteral("0110") << 0;
        QTest::newRow("apart") << QStringLiteral("1000") << QStringLiteral("0110") << 1;
        QTest::newRow("timed out") << QStringLiteral("9999") << QStringLiteral("0100") << 1;
        QTest::newRow("b shorter") << QStringLiteral("0001") << QStringLiteral("01") << 1;
        QTest::newRow("empty") << QString() << QStringLiteral("1") << 1;
    }
    void flagsDisjoint()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(FlagStringsDisjoint(a, b), result);
    }

    void userFieldPlaceholder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("label") << QStringLiteral(".Cognome.") << QStringLiteral("Rossi");
        QTest::newRow("other case") << QStringLiteral(".COGNOME.") << QStringLiteral("Rossi");
        // A known field without a value gives an empty text, whereas an unknown label gives back
        // the text itself.
        QTest::newRow("empty value") << QStringLiteral(".Classe.") << QString();
        QTest::newRow("unknown label") << QStringLiteral(".Età.") << QStringLiteral(".Età.");
        // The placeholder has to be the whole text; inside a longer one it is not replaced.
        QTest::newRow("inside a longer name")
            << QStringLiteral("r.Cognome..txt") << QStringLiteral("r.Cognome..txt");
        QTest::newRow("no full stops") << QStringLiteral("Cognome") << QStringLiteral("Cognome");
    }
    void userFieldPlaceholder()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        // Fields and values belong together by index. The second value is left unset on purpose
        // for the ".Classe." row.
        BoundedArray<UserDataField> fields(1, 2);
        fields[1].Name = QStringLiteral("Cognome");
        fields[2].Name = QStringLiteral("Classe");
        BoundedArray<QString> values(1, 2);
        values[1] = QStringLiteral("Rossi");
        QCOMPARE(ResolveUserFieldPlaceholder(text, fields, values), result);
    }
};

// The helpers need no application object or event loop, so the test runs without one.
QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
