// What the typed cells of a data grid accept and how they show it.

#include "Platform/GridCells.h"
#include "support/TestEnvironment.h"

#include <QTest>

// Lets a whole cell type be stored in a test table column and fetched again by the test function.
Q_DECLARE_METATYPE(GridCellType)

class tst_GridCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // Each row asks two questions of the same text: whether it could be the beginning of a fitting
    // entry, and whether it is already a complete one. A text that fits whole must also fit as a
    // prefix.
    void mask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<bool>("whole");
        QTest::newRow("digits") << QStringLiteral("##/##") << QStringLiteral("12/34") << true
                                << true;
        // The entry stops after the literal, so typing may go on but the cell cannot be accepted
        // yet.
        QTest::newRow("partial") << QStringLiteral("##/##") << QStringLiteral("12/") << true
                                 << false;
        QTest::newRow("letter in a digit")
            << QStringLiteral("##") << QStringLiteral("1a") << false << false;
        QTest::newRow("wrong literal")
            << QStringLiteral("##/##") << QStringLiteral("12-") << false << false;
        // Text beyond the end of the mask fails even as a prefix, because no further typing could
        // repair it.
        QTest::newRow("too long") << QStringLiteral("##") << QStringLiteral("123") << false
                                  << false;
        // The letter class takes accented letters and both cases.
        QTest::newRow("letter") << QStringLiteral("??") << QStringLiteral("àB") << true << true;
        QTest::newRow("digit in a letter")
            << QStringLiteral("?") << QStringLiteral("1") << false << false;
        QTest::newRow("alphanumeric")
            << QStringLiteral("AA") << QStringLiteral("a1") << true << true;
        QTest::newRow("no punctuation in A")
            << QStringLiteral("A") << QStringLiteral("-") << false << false;
        QTest::newRow("any") << QStringLiteral("&&") << QStringLiteral("-%") << true << true;
        // The C++ literal "\\##" is the mask \##: a literal # followed by one digit, so "#5" fits.
        QTest::newRow("escaped literal")
            << QStringLiteral("\\##") << QStringLiteral("#5") << true << true;
        // The first 5 meets the escaped #, which accepts only itself.
        QTest::newRow("escaped is not a class")
            << QStringLiteral("\\##") << QStringLiteral("55") << false << false;
        // The class that takes "-" and "%" still refuses a tab.
        QTest::newRow("control character")
            << QStringLiteral("&") << QStringLiteral("\t") << false << false;
    }
    void mask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(bool, prefix);
        QFETCH(bool, whole);
        QCOMPARE(MaskFitsPrefix(mask, text), prefix);
        QCOMPARE(MaskFitsWhole(mask, text), whole);
    }

    void literalsFollowTyping()
    {
        // After two digits the next mask position is the slash, which is added at once; the user
        // goes on with the third digit.
        QCOMPARE(MaskWithLiterals(QStringLiteral("##/##"), QStringLiteral("12")),
                 QStringLiteral("12/"));
        // Consecutive literals are added together: the closing bracket and the blank both follow
        // "(055".
        QCOMPARE(MaskWithLiterals(QStringLiteral("(###) ###"), QStringLiteral("(055")),
                 QStringLiteral("(055) "));
        // Nothing typed yet: the literals wait for the first character.
        QCOMPARE(MaskWithLiterals(QStringLiteral("(###)"), QString()), QString());
    }

    // asDisplayText chooses the path a row takes: true reads the text as a user would type it,
    // false reads it as a stored value. Both paths end in the same displayed form.
    void defaults_data()
    {
        QTest::addColumn<GridCellType>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asDisplayText");
        QTest::addColumn<QString>("shown"); // "<none>": refused
        const QString none = QStringLiteral("<none>");
        const GridCellType integer = GridCellType::integer(-9999999, 9999999);
        QTest::newRow("integer") << integer << QStringLiteral("42") << false
                                 << QStringLiteral("42");
        // One more than the upper limit of 9999999, so it is refused rather than clamped.
        QTest::newRow("integer beyond") << integer << QStringLiteral("10000000") << false << none;
        QTest::newRow("integer not a number") << integer << QStringLiteral("abc") << false << none;
        QTest::newRow("integer limits")
            << GridCellType::integer(18, 99) << QStringLiteral("17") << false << none;
        // A stored value has a decimal point and is shown with a comma; the next row starts from
        // the comma form and must arrive at the same text.
        QTest::newRow("decimal value")
            << GridCellType::decimal() << QStringLiteral("3.5") << false << QStringLiteral("3,5");
        QTest::newRow("decimal locale")
            << GridCellType::decimal() << QStringLiteral("3,5") << true << QStringLiteral("3,5");
        // 1e400 is beyond the range of a double, whose largest value is about 1.8e308, so it is
        // refused instead of being shown as infinity.
        QTest::newRow("decimal huge")
            << GridCellType::decimal() << QStringLiteral("1e400") << false << none;
        QTest::newRow("text") << GridCellType::text(3) << QStringLiteral("abc") << false
                              << QStringLiteral("abc");
        QTest::newRow("text too long")
            << GridCellType::text(3) << QStringLiteral("abcd") << false << none;
        const QString long300 = QString(300, u'x');
        // A length of 0 means no limit, not that only empty text fits.
        QTest::newRow("text without a limit")
            << GridCellType::text(0) << long300 << false << long300;
        QTest::newRow("mask") << GridCellType::masked(QStringLiteral("##-##"))
                              << QStringLiteral("12-34") << true << QStringLiteral("12-34");
        QTest::newRow("mask misfit") << GridCellType::masked(QStringLiteral("##-##"))
                                     << QStringLiteral("1234") << true << none;
        const GridCellType date = GridCellType::date(QDate(1900, 1, 1));
        QTest::newRow("date") << date << QStringLiteral("05/03/2001") << true
                              << QStringLiteral("05/03/2001");
        // The day just before the type's lower limit of 1 January 1900.
        QTest::newRow("date before 1900") << date << QStringLiteral("31/12/1899") << true << none;
        QTest::newRow("date nonsense") << date << QStringLiteral("31/02/2001") << true << none;
        // The accepted time is rewritten in its full form, with 9 padded to 09.
        QTest::newRow("time") << GridCellType::time() << QStringLiteral("9:05:00") << true
                              << QStringLiteral("09:05:00");
        QTest::newRow("time 25h") << GridCellType::time() << QStringLiteral("25:00:00") << true
                                  << none;
        // The list only offers choices: a typed text that is not among them is kept.
        QTest::newRow("list typed") << GridCellType::list({QString(), QStringLiteral("a")})
                                    << QStringLiteral("zeta") << false << QStringLiteral("zeta");
        QTest::newRow("default cell")
            << GridCellType() << QStringLiteral("x") << false << QStringLiteral("x");
        // Empty text is accepted even where a date with a lower limit is expected, and yields an
        // empty string rather than a refusal.
        QTest::newRow("empty fits") << date << QString() << true << QString();
    }
    void defaults()
    {
        QFETCH(GridCellType, type);
        QFETCH(QString, value);
        QFETCH(bool, asDisplayText);
        QFETCH(QString, shown);
        const std::optional<QString> result = asDisplayText ? GridCellDisplayFromText(type, value)
                                                            : GridCellDisplayFromValue(type, value);
        QCOMPARE(result.value_or(QStringLiteral("<none>")), shown);
    }
};

QTEST_GUILESS_MAIN(tst_GridCells)
#include "tst_gridcells.moc"
