/*
 * Runs text fields inside real rich text documents: evaluating the current field as a click does,
 * opening a link, and refreshing the fields of a page being printed. Clock and questionnaire are
 * shared by the whole program, so they are set once before the tests and reset after them. A test
 * loads a small document, makes a field current where one is to be evaluated, and creates the
 * recorders for message boxes and opened addresses before the call they observe. The returned
 * value, the recorded effects and the document text are then compared.
 */
#include "Platform/RichTextDocument.h"
#include "core/Questionnaire.h"
#include "core/TextFields.h"

#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// Builds one RTF field: the instruction group carries QFIELD and the data string, the result group
// the text the reader sees. Both strings go in unescaped, so they must hold no braces or
// backslashes, which would upset the nesting of the groups.
QString field(const QString &data, const QString &text)
{
    return QStringLiteral("{\\field{\\*\\fldinst QFIELD ") + data + QStringLiteral("}{\\fldrslt ")
        + text + QStringLiteral("}}");
}

} // namespace

class TestTextFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        // A set moment makes the date and time rows repeatable. The day has one digit, so
        // "02/03/2026" also checks the leading zero.
        setTextFieldClock([] { return QDateTime(QDate(2026, 3, 2), QTime(14, 30, 15)); });
        Questionnaire q;
        // The list is numbered from 1 to 3, and these bounds must be set before the entries are
        // assigned. The first and third names differ only in case, so that a lookup for "docente"
        // has two candidates.
        q.CustomFields.reset(1, 3);
        q.CustomFields[1] = {QStringLiteral("Docente"), QStringLiteral("Prof. Bianchi")};
        q.CustomFields[2] = {QStringLiteral("Materia"), QStringLiteral("Storia")};
        q.CustomFields[3] = {QStringLiteral("DOCENTE"), QStringLiteral("Prof.ssa Verdi")};
        // The evaluating functions receive only the control and the page numbers, so the custom
        // fields must reach them through the application's questionnaire.
        AppQuestionnaire().replace(q);
    }
    // Passes an empty clock function and clears the questionnaire, so neither test setting
    // outlives the slots.
    void cleanupTestCase()
    {
        setTextFieldClock({});
        AppQuestionnaire().clear();
    }

    void click_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("boxText"); // empty: no box
        QTest::addColumn<QString>("boxTitle");
        QTest::newRow("date") << "QOE.DATE."
                              << "gg/mm/aaaa"
                              << "02/03/2026"
                              << "02/03/2026"
                              << ".DATE.";
        QTest::newRow("small letters: titled as written") << "qoe.time2."
                                                          << "ora"
                                                          << "14:30:15"
                                                          << "14:30:15"
                                                          << ".time2.";
        QTest::newRow("long date") << "QOE.DATE2."
                                   << "data"
                                   << "lunedì, 02 marzo 2026"
                                   << "lunedì, 02 marzo 2026"
                                   << ".DATE2.";
        // The message writes the name in capitals although the data are in small letters, and this
        // box has no title, unlike the others.
        QTest::newRow("page outside printing")
            << "QOE.curpage."
            << "1"
            << ""
            << "Il valore del campo .CURPAGE. non può essere visualizzato poichè non è definito "
               "nel contesto corrente."
            << "";
        // A known field with an empty value still shows a box, recognisable here only by its
        // title.
        QTest::newRow("author: an empty box") << "QOE.AUTHOR."
                                              << "autore"
                                              << ""
                                              << ""
                                              << ".AUTHOR.";
        QTest::newRow("unknown built-in")
            << "QOE.VERSIONE."
            << "v"
            << ""
            << "Impossibile trovare il campo .VERSIONE. nell'elenco dei campi di Quorilo Player."
            << ".VERSIONE.";
        QTest::newRow("custom, the last entry wins") << "CST.docente."
                                                     << "nome"
                                                     << "Prof.ssa Verdi"
                                                     << "Prof.ssa Verdi"
                                                     << "docente";
        QTest::newRow("custom not listed")
            << "CST.Aula."
            << "aula"
            << ""
            << "Impossibile trovare il campo Aula nell'elenco dei campi personalizzati."
            << "Aula";
        // Without the second dot no name is parsed, so the message falls back on the data after
        // the kind, dot included: "CST.Materia" gives ".Materia". It is reported as not found
        // although Materia is in the list.
        QTest::newRow("custom without a second dot")
            << "CST.Materia"
            << "m"
            << ""
            << "Impossibile trovare il campo .Materia nell'elenco dei campi personalizzati."
            << ".Materia";
        // Kinds that carry no value return an empty string and stay silent, rather than reporting
        // a field that can't be found.
        QTest::newRow("cloze gap: nothing") << "CLZ__01__"
                                            << "__01__"
                                            << ""
                                            << ""
                                            << "";
        QTest::newRow("unknown kind: nothing") << "ZZZ.DATE."
                                               << "x"
                                               << ""
                                               << ""
                                               << "";
        QTest::newRow("empty data: nothing") << ""
                                             << "x"
                                             << ""
                                             << ""
                                             << "";
    }
    void click()
    {
        QFETCH(QString, data);
        QFETCH(QString, visible);
        QFETCH(QString, value);
        QFETCH(QString, boxText);
        QFETCH(QString, boxTitle);
        // Text or title alone is enough to expect a box: the author row has only a title, the page
        // row only a text. Testing the text alone would miss the empty box.
        const bool box = !boxText.isEmpty() || !boxTitle.isEmpty();
        RichTextDocument control;
        QVERIFY(control.SetRTFText(QStringLiteral("{\\rtf1 Campo: ") + field(data, visible)
                                   + QStringLiteral("\\par }")));
        // Evaluation works on the current field, so it must be selected after loading. The search
        // starts at 0 because "Campo: " precedes the field.
        QVERIFY(control.SetFieldCurrent(control.FieldNext(0)));
        ScriptedMessages messages;
        RecordedDesktop desktop;

        // The last argument suppresses the box but not the value. This silent call comes first,
        // while the recorder is empty; the single box counted further down can then belong only to
        // the second call.
        QCOMPARE(EvaluateTextField(control, -1, -1, true), value);
        QVERIFY(messages->shown.isEmpty());

        QCOMPARE(EvaluateTextField(control, -1, -1, false), value);
        QCOMPARE(messages->shown.size(), box ? 1 : 0);
        if (box) {
            QCOMPARE(messages->shown.at(0).request.text, boxText);
            QCOMPARE(messages->shown.at(0).request.title, boxTitle);
            QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        }
        QVERIFY(desktop->urls.isEmpty());
        // Evaluating never changes the field.
        QCOMPARE(control.FieldText(), visible);
    }

    // The address opened may differ from the text: a mail address gains "mailto:", a web address
    // is passed on as it stands.
    void linkOpensItsText_data()
    {
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("url");
        QTest::newRow("web address") << "https://www.example.org/pagina"
                                     << "https://www.example.org/pagina";
        QTest::newRow("mail address") << "docente@scuola.example"
                                      << "mailto:docente@scuola.example";
    }
    void linkOpensItsText()
    {
        QFETCH(QString, visible);
        QFETCH(QString, url);
        RichTextDocument control;
        QVERIFY(control.SetRTFText(QStringLiteral("{\\rtf1 ")
                                   + field(QStringLiteral("WWW"), visible)
                                   + QStringLiteral("\\par }")));
        // The document holds a single field, so its number is given directly instead of being
        // searched for.
        control.SetFieldCurrent(1);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        // The silent call returns the visible text without opening anything; only the second call
        // may add the one recorded address. The returned value stays the visible text, even where
        // the opened address has the mail prefix.
        QCOMPARE(EvaluateTextField(control, -1, -1, true), visible);
        QVERIFY(desktop->urls.isEmpty());
        QCOMPARE(EvaluateTextField(control, -1, -1, false), visible);
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(desktop->urls.at(0).toString(), url);
        QVERIFY(messages->shown.isEmpty());
    }

    void updateWhilePrinting_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("text");
        const QString stored
            = QStringLiteral("Pag. # di ## - gg/mm/aaaa - docente - aula - __01__");
        QTest::newRow("page 3 of 10")
            << 3 << 10 << "Pag. 3 di 10 - 02/03/2026 - Prof.ssa Verdi - aula - __01__";
        // Page 0 is a defined number and replaces the placeholder, as any page number from 0 up
        // does.
        QTest::newRow("page 0 of 0")
            << 0 << 0 << "Pag. 0 di 0 - 02/03/2026 - Prof.ssa Verdi - aula - __01__";
        // Negative numbers leave "#" and "##" as they were, while the date and the listed custom
        // field are still refreshed. A field without a usable value thus keeps its text instead of
        // being blanked.
        QTest::newRow("outside printing")
            << -1 << -1 << "Pag. # di ## - 02/03/2026 - Prof.ssa Verdi - aula - __01__";
    }
    void updateWhilePrinting()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(QString, text);
        RichTextDocument control;
        // One line mixes fields that get a value with two that never do: Aula is not in the
        // questionnaire, and a cloze gap has no value. In the rows above, "aula" and "__01__"
        // therefore stay unchanged.
        QVERIFY(control.SetRTFText(
            QStringLiteral("{\\rtf1 Pag. ")
            + field(QStringLiteral("QOE.CURPAGE."), QStringLiteral("#")) + QStringLiteral(" di ")
            + field(QStringLiteral("QOE.TOTALPAGES."), QStringLiteral("##")) + QStringLiteral(" - ")
            + field(QStringLiteral("QOE.DATE."), QStringLiteral("gg/mm/aaaa"))
            + QStringLiteral(" - ")
            + field(QStringLiteral("CST.Docente."), QStringLiteral("docente"))
            + QStringLiteral(" - ") + field(QStringLiteral("CST.Aula."), QStringLiteral("aula"))
            + QStringLiteral(" - ") + field(QStringLiteral("CLZ__01__"), QStringLiteral("__01__"))
            + QStringLiteral("\\par }")));
        QCOMPARE(control.FieldCount(), 6);
        ScriptedMessages messages;
        UpdateTextFields(control, page, pages);
        QCOMPARE(control.Text(), text);
        // Only the visible text is replaced; the fields themselves survive, so the same document
        // can be refreshed again with other page numbers.
        QCOMPARE(control.FieldCount(), 6);
        // Updating is silent even for the fields that would raise a message box when clicked, such
        // as the unlisted Aula.
        QVERIFY(messages->shown.isEmpty());
    }

    void updateWithoutFieldsChangesNothing()
    {
        RichTextDocument control;
        QVERIFY(control.SetRTFText(QStringLiteral("{\\rtf1 Intestazione {\\b fissa}\\par }")));
        // The reference is read back from the control, because the RTF it writes need not match
        // the string it was given. Comparing RTF rather than plain text also catches a change to
        // the bold run.
        const QString before = control.RTFText();
        UpdateTextFields(control, 1, 1);
        QCOMPARE(control.RTFText(), before);
    }
};

// Creates a GUI application object before the slots run, which Qt's font classes need; the guiless
// variant would start only a core application.
QTEST_MAIN(TestTextFields)
#include "tst_textfields.moc"
