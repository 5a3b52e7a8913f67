/*
 * Checks how the data string of a text field is split into a kind and a name, and which value and
 * status that name yields. The parsing tests look at the split alone; the value test sends its
 * string through the same parser and hands the result to ComputeTextFieldValue, so a parsing error
 * shows up there too. Clock, user, computer and custom fields come from a context built in the
 * test, which keeps the results independent of the machine and the day.
 */
#include "core/TextFieldCode.h"

#include "support/TestEnvironment.h"

#include <QTest>

// Both types are used as table columns and so must be known to QVariant; the alias below names the
// same type and needs no declaration of its own.
Q_DECLARE_METATYPE(TextFieldKind)
Q_DECLARE_METATYPE(TextFieldValue::Status)

using Status = TextFieldValue::Status;

class TestTextFieldCode : public QObject
{
    Q_OBJECT

private:
    // Returns a new context by value, so the page numbers one row sets can't reach the next. The
    // page numbers are not set here; the caller supplies them.
    static TextFieldContext context()
    {
        TextFieldContext c;
        // Hour, minute and second have one digit each, so a format that forgets the leading zero
        // fails: the expected time is "09:05:07", not "9:5:7".
        c.now = QDateTime(QDate(2026, 12, 19), QTime(9, 5, 7));
        c.userName = QStringLiteral("mrossi");
        c.machineName = QStringLiteral("aula3");
        // Two names differ only in case, to show which one a lookup that ignores case returns. The
        // entry with a null value separates a field that is listed but empty from one that is not
        // listed.
        c.customFields = {{QStringLiteral("Scuola"), QStringLiteral("Liceo Volta")},
                          {QStringLiteral("Classe"), QStringLiteral("3B")},
                          {QStringLiteral("SCUOLA"), QStringLiteral("ITIS Galilei")},
                          {QStringLiteral("Vuoto"), QString()}};
        return c;
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // A built-in name keeps its two dots, a custom name loses them. The hasName column is needed
    // because an empty name alone can't tell "CST..", where a name is present but empty, from
    // "CST.", where the second dot is absent.
    void parse_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<TextFieldKind>("kind");
        QTest::addColumn<bool>("hasName");
        QTest::addColumn<QString>("name");
        QTest::newRow("built-in") << "QOE.DATE." << TextFieldKind::BuiltIn << true << ".DATE.";
        // The first three characters give the kind, the text up to the first dot is skipped, and
        // the name runs to the second dot: "campo" and "resto" are both dropped and ".TIME2."
        // remains.
        QTest::newRow("built-in, text before the dot ignored")
            << "QOEcampo.TIME2.resto" << TextFieldKind::BuiltIn << true << ".TIME2.";
        QTest::newRow("built-in in small letters keeps its case")
            << "qoe.curpage." << TextFieldKind::BuiltIn << true << ".curpage.";
        QTest::newRow("custom, dots excluded")
            << "CST.Scuola." << TextFieldKind::Custom << true << "Scuola";
        QTest::newRow("custom, only the first two dots count")
            << "cst.a.b.c" << TextFieldKind::Custom << true << "a";
        QTest::newRow("custom, empty name") << "CST.." << TextFieldKind::Custom << true << "";
        QTest::newRow("built-in, one dot") << "QOE.DATE" << TextFieldKind::BuiltIn << false << "";
        QTest::newRow("custom, no dot") << "CSTScuola" << TextFieldKind::Custom << false << "";
        QTest::newRow("kind alone") << "QOE" << TextFieldKind::BuiltIn << false << "";
        // A link is not searched for a name, even when its data hold two dots.
        QTest::newRow("link") << "WWW.qualcosa." << TextFieldKind::Link << false << "";
        QTest::newRow("link in small letters") << "www" << TextFieldKind::Link << false << "";
        QTest::newRow("unknown kind") << "XYZ.DATE." << TextFieldKind::Unknown << false << "";
        QTest::newRow("shorter than a kind") << "QO" << TextFieldKind::Unknown << false << "";
        QTest::newRow("empty") << "" << TextFieldKind::Unknown << false << "";
    }
    void parse()
    {
        QFETCH(QString, data);
        QFETCH(TextFieldKind, kind);
        QFETCH(bool, hasName);
        QFETCH(QString, name);
        const TextFieldCode code = TextFieldCode::parse(data);
        QCOMPARE(code.kind, kind);
        QCOMPARE(code.hasName, hasName);
        QCOMPARE(code.name, name);
        // The data string is kept as it was given, in its own case, whatever the kind.
        QCOMPARE(code.data, data);
    }

    // The blank is everything after the three letters of the kind, and the number is read from the
    // digits behind its two leading underscores: "__07__" gives 7 and "__3___" gives 3. Without
    // digits, or with the text cut short, the number is 0 and parsing still reports a cloze.
    void cloze_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("blank");
        QTest::newRow("two digits") << "CLZ__07__" << 7 << "__07__";
        QTest::newRow("two-digit number") << "clz__12__" << 12 << "__12__";
        QTest::newRow("digit then underscore") << "CLZ__3___" << 3 << "__3___";
        QTest::newRow("no digits") << "CLZ__ab__" << 0 << "__ab__";
        QTest::newRow("truncated") << "CLZ_" << 0 << "_";
        QTest::newRow("kind alone") << "CLZ" << 0 << "";
    }
    void cloze()
    {
        QFETCH(QString, data);
        QFETCH(int, number);
        QFETCH(QString, blank);
        const TextFieldCode code = TextFieldCode::parse(data);
        QCOMPARE(code.kind, TextFieldKind::Cloze);
        QCOMPARE(code.clozeNumber, number);
        QCOMPARE(code.clozeBlankText, blank);
    }

    // A negative page number stands for "not printing". Rows that don't depend on pages pass -1
    // for both, which also proves that their value is available outside printing.
    void value_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("curPage");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("value");
        QTest::newRow("date") << "QOE.DATE." << -1 << -1 << Status::Found << "19/12/2026";
        QTest::newRow("date in small letters")
            << "qoe.date." << -1 << -1 << Status::Found << "19/12/2026";
        QTest::newRow("long date in Italian")
            << "QOE.DATE2." << -1 << -1 << Status::Found << "sabato, 19 dicembre 2026";
        QTest::newRow("time without seconds")
            << "QOE.TIME." << -1 << -1 << Status::Found << "09:05";
        QTest::newRow("time with seconds")
            << "QOE.TIME2." << -1 << -1 << Status::Found << "09:05:07";
        QTest::newRow("page while printing") << "QOE.CURPAGE." << 3 << 10 << Status::Found << "3";
        QTest::newRow("page count while printing")
            << "QOE.TOTALPAGES." << 3 << 10 << Status::Found << "10";
        // Zero must count as a defined number; a test for "greater than zero" would break this
        // row.
        QTest::newRow("page zero is a page") << "QOE.CURPAGE." << 0 << 0 << Status::Found << "0";
        QTest::newRow("page outside printing")
            << "QOE.CURPAGE." << -1 << -1 << Status::NotDefined << "";
        // Each page field looks at its own number: the current page is 2 here, yet the count of -5
        // leaves the total undefined. The row also shows that negative numbers other than -1 count
        // as undefined.
        QTest::newRow("page count outside printing")
            << "QOE.TOTALPAGES." << 2 << -5 << Status::NotDefined << "";
        QTest::newRow("user") << "QOE.USERNAME." << -1 << -1 << Status::Found << "mrossi";
        QTest::newRow("computer") << "QOE.COMPUTERNAME." << -1 << -1 << Status::Found << "aula3";
        // Found with an empty value is a result of its own, distinct from the NotFound of an
        // unknown name.
        QTest::newRow("author is known and empty")
            << "QOE.AUTHOR." << -1 << -1 << Status::Found << "";
        QTest::newRow("creator is known and empty")
            << "QOE.Creator." << -1 << -1 << Status::Found << "";
        QTest::newRow("unknown built-in") << "QOE.PIPPO." << -1 << -1 << Status::NotFound << "";
        // The parser finds no name without the second dot, so the lookup fails although DATE
        // itself is known.
        QTest::newRow("built-in without a second dot")
            << "QOE.DATE" << -1 << -1 << Status::NotFound << "";
        QTest::newRow("custom") << "CST.Classe." << -1 << -1 << Status::Found << "3B";
        QTest::newRow("custom in other case") << "CST.classe." << -1 << -1 << Status::Found << "3B";
        // "scuola" matches the first and the third entry of the context; the search must go on
        // past the first match, or return from the end, to give the third.
        QTest::newRow("custom, the last match wins")
            << "CST.scuola." << -1 << -1 << Status::Found << "ITIS Galilei";
        QTest::newRow("custom with an empty value")
            << "CST.Vuoto." << -1 << -1 << Status::Found << "";
        QTest::newRow("custom not listed") << "CST.Sede." << -1 << -1 << Status::NotFound << "";
        QTest::newRow("custom without a second dot")
            << "CST.Classe" << -1 << -1 << Status::NotFound << "";
        QTest::newRow("link has no value") << "WWW" << -1 << -1 << Status::NoValue << "";
        QTest::newRow("cloze has no value") << "CLZ__01__" << -1 << -1 << Status::NoValue << "";
        // The name would be valid for a built-in field, but the kind decides first, so the status
        // is NoValue and not NotFound.
        QTest::newRow("unknown kind has no value")
            << "ABC.DATE." << -1 << -1 << Status::NoValue << "";
    }
    void value()
    {
        QFETCH(QString, data);
        QFETCH(int, curPage);
        QFETCH(int, totalPages);
        QFETCH(Status, status);
        QFETCH(QString, value);
        TextFieldContext c = context();
        c.curPage = curPage;
        c.totalPages = totalPages;
        const TextFieldValue result = ComputeTextFieldValue(TextFieldCode::parse(data), c);
        // The status is compared before the value, since an empty value occurs with all four
        // statuses.
        QCOMPARE(result.status, status);
        QCOMPARE(result.value, value);
    }
};

QTEST_GUILESS_MAIN(TestTextFieldCode)
#include "tst_textfieldcode.moc"
