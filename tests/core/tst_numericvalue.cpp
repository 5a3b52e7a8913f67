/*
 * Checks the conversion of the number at the start of a text, as a double and as a rounded whole
 * number. Reading stops at the first character that does not fit, and text without a number gives
 * zero. Only overflow is reported as out of range.
 */
#include "core/NumericValue.h"

#include <QTest>

#include <cmath>

class TestNumericValue : public QObject
{
    Q_OBJECT

private slots:
    void leadingValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("inRange");
        auto row = [](const char *name, const char *text, double value, bool inRange = true) {
            QTest::newRow(name) << QString::fromUtf8(text) << value << inRange;
        };
        row("decimal with unit", "3.5 kg", 3.5);
        row("comma is no separator", "3,5", 3);
        // Blanks between digits are skipped, so the two groups join into 1000.
        row("blank inside digits", "1 000", 1000);
        row("no number", "abc", 0);
        row("empty", "", 0);
        row("leading blanks tabs line feeds", " \t\n42", 42);
        // Spaces, tabs and line feeds may precede the number, but a carriage return ends the
        // reading at once.
        row("carriage return stops", "\r42", 0);
        row("plus sign", "+7", 7);
        row("minus sign", "-2.25", -2.25);
        row("blank after sign", "- 5", -5);
        row("two signs", "+-5", 0);
        row("sign alone", "-", 0);
        row("minus zero is zero", "-0", 0);
        row("leading point", ".5", 0.5);
        row("trailing point", "5.", 5);
        row("second point stops", "1.2.3", 1.2);
        row("point alone", ".", 0);
        row("exponent", "1.5E3", 1500);
        row("small e", "2e2", 200);
        // D works like E: 1 times 10 to the power 2 is 100.
        row("D exponent", "1D2", 100);
        row("negative exponent", "25e-1", 2.5);
        row("plus exponent", "1e+2", 100);
        // An exponent letter without digits is dropped, and the 4 already read stands.
        row("exponent without digits", "4e", 4);
        row("exponent sign without digits", "4e-x", 4);
        row("blank in exponent", "1 e 2", 100);
        row("leading zeros", "0350", 350);
        row("number then letters", "350abc", 350);
        // 1F is 16 + 15 = 31; the octal 17 further down is 8 + 7 = 15.
        row("hexadecimal", "&H1F", 31);
        row("hexadecimal small letters", "&hff", 255);
        row("hexadecimal stops", "&H1G", 1);
        row("hexadecimal without digits", "&Hzz", 0);
        row("octal", "&O17", 15);
        row("octal stops at 8", "&O78", 7);
        row("ampersand alone", "&", 0);
        row("ampersand other letter", "&X1", 0);
        // Overflow gives zero rather than infinity, so the flag is what distinguishes it from a
        // real zero.
        row("overflow", "1e400", 0, false);
        row("negative overflow", "-1e400", 0, false);
        row("many digits overflow", QByteArray(400, '9').constData(), 0, false);
        row("underflow is zero", "1e-400", 0);
        // The value is 1e-324, less than half the smallest double, so it rounds to zero. Underflow
        // still counts as in range.
        row("fraction underflow is zero", "0.0001e-320", 0);
        row("zero with huge exponent", "0e99999", 0);
        row("largest double", "1.7976931348623157e308", 1.7976931348623157e308);
        // A double could hold this magnitude, yet a hexadecimal number this long is reported as
        // overflow.
        row("hexadecimal overflow", "&H1FFFFFFFFFFFFFFFF", 0, false);
        row("infinity word", "inf", 0);
        row("nan word", "nan", 0);
        // Reading takes the 0 and stops at x, since hexadecimal is introduced by &H.
        row("hex prefix of C", "0x10", 0);
    }
    void leadingValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, inRange);
        // Starts as the opposite of the expected flag, so the test fails if the function leaves it
        // unset.
        bool ok = !inRange;
        const double read = LeadingNumericValue(text, &ok);
        QCOMPARE(read, value);
        QCOMPARE(ok, inRange);
        // QCOMPARE treats -0 and 0 as equal, so the sign bit is needed to reject a negative zero.
        QVERIFY(!std::signbit(read) || read != 0);
    }

    void sameInEveryLocale()
    {
        const QLocale saved;
        // Italian writes decimals with a comma, so a parser following the default locale would
        // read "3,5" as 3.5 instead of stopping at 3.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(LeadingNumericValue(u"3.5"), 3.5);
        QCOMPARE(LeadingNumericValue(u"3,5"), 3.0);
        QLocale::setDefault(saved);
    }

    void wholeValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up
        // would give 3 and 4.
        QTest::newRow("half to even down") << QStringLiteral("2.5") << qint64(2);
        QTest::newRow("half to even up") << QStringLiteral("3.5") << qint64(4);
        QTest::newRow("negative half") << QStringLiteral("-2.5") << qint64(-2);
        QTest::newRow("show command") << QStringLiteral("3") << qint64(3);
        QTest::newRow("overflow gives zero") << QStringLiteral("1e400") << qint64(0);
    }
    void wholeValue()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(LeadingWholeValue(text), value);
    }
};

QTEST_APPLESS_MAIN(TestNumericValue)
#include "tst_numericvalue.moc"
