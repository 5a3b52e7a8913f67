/*
 * Checks how an answered question becomes the texts of its given and right answers, and which
 * questions an answer filter lets through. Each row of items_data carries an ItemCase: questionOf
 * makes the question record from it, items() fills the run's state from the same case, and
 * BuildAnswerItems and JoinAnswerItems turn both into two strings to compare. The expected strings
 * are therefore joined lists, whose separator depends on the variant. The filter test stands apart
 * and runs four fixed questions through AnswerFilterAdmits for each filter value.
 */
#include "reports/AnswerFilter.h"
#include "reports/AnswerTexts.h"

#include "core/QuestionRecord.h"
#include "engine/RunState.h"

#include <QTest>

namespace {

// The rows fill this struct by position, and the last three fields have defaults so that a
// question type without them can stop early. A row that needs a later field must pass QString()
// for those before it. A new field belongs at the end, since one put among the strings would shift
// the rows without a compile error.
struct ItemCase
{
    QuestionType type;
    // The form follows the type: one digit per answer for choice and true/false, two digits per
    // item for matching, Tab-separated texts for cloze. The image rows leave it empty, because
    // their answer is in the markers.
    QString answer;
    // One digit per answer for choice, true/false and image questions, two digits per item for
    // matching and cloze. The open question rows leave it empty, as every text counts as right
    // there.
    QString key;
    QStringList texts;
    QString typeData = {};
    // One digit per cloze gap: with 1 the key picks one line of the gap's text, with 0 every line
    // is an accepted typed answer.
    QString mask = {};
    QString markers = {};
};

// The answer texts themselves do not go into the record, only their count does; items() hands them
// to BuildAnswerItems separately.
QuestionRecord questionOf(const ItemCase &c)
{
    QuestionRecord question;
    question.QuestionType = c.type;
    // Counted from the texts, so the record and the list passed beside it always agree, even where
    // a row makes the answer or the key too short.
    question.AnswerCount = qint16(c.texts.size());
    question.AnswerKey = c.key;
    question.TypeData = c.typeData;
    question.ClozeChoiceMask = c.mask;
    // Marks and captions alternate, so the captions for the digits 1 and 2 of a true/false answer
    // stand at indexes 1 and 3.
    question.ChoiceLabels = {QStringLiteral("v"), QStringLiteral("Vero"), QStringLiteral("f"),
                             QStringLiteral("Falso")};
    return question;
}

// Type data of an image question: picture path, size, the last area's index, the names and
// (unless cut) their point lists.
QString imageTypeData(const QStringList &names, bool withPoints = true)
{
    const QString path = QStringLiteral("C:\\img\\foto.bmp");
    // Numbers are four decimal digits with leading zeros, and a text follows its own length: the
    // 15-character path starts the data as 0015. Two names give 0001 as the last index.
    QString data = QStringLiteral("%1").arg(path.size(), 4, 10, QLatin1Char('0')) + path
        + QStringLiteral("0320") + QStringLiteral("0240")
        + QStringLiteral("%1").arg(names.size() - 1, 4, 10, QLatin1Char('0'));
    for (const QString &name : names)
        data += QStringLiteral("%1").arg(name.size(), 4, 10, QLatin1Char('0')) + name;
    if (withPoints) {
        // All point lists come after all the names, so without them the data ends with the last
        // name. The row with cut names relies on this when it chops characters off the end.
        for (qsizetype i = 0; i < names.size(); ++i)
            data += QStringLiteral("0003000000000010000000100010");
    }
    return data;
}

// One 17-character marker group: number, visible flag, area number + 1, left, top.
QString marker(int number, bool visible, int areaPlusOne)
{
    // Each arg() call fills the lowest placeholder left, so the calls must stay in field order.
    // marker(1, true, 2) gives 0001, 1, 0002, 0120, 0240. The flag has no padding and must remain
    // one character, or the group would not be 17 long.
    return QStringLiteral("%1%2%3%4%5")
        .arg(number, 4, 10, QLatin1Char('0'))
        .arg(visible ? 1 : 0)
        .arg(areaPlusOne, 4, 10, QLatin1Char('0'))
        .arg(120, 4, 10, QLatin1Char('0'))
        .arg(240, 4, 10, QLatin1Char('0'));
}

const QString tab = QStringLiteral("\t");

} // namespace

// The given and right answers of the six question types in the three variants, as the table,
// the printed detail and the HTML row show them.
class TestAnswerTexts : public QObject
{
    Q_OBJECT

private slots:
    void items_data()
    {
        QTest::addColumn<ItemCase>("input");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("right");

        // The variants travel as int because the column is declared as int, and QTest wants each
        // streamed value to have exactly its column's type.
        const int table = int(AnswerTextVariant::Table);
        const int printed = int(AnswerTextVariant::PrintedDetail);
        const int html = int(AnswerTextVariant::HtmlRow);
        const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

        // Digit i of the answer and of the key stands for text i, so 010 picks B on both sides.
        QTest::newRow("choice, one right: plain right cell")
            << ItemCase {QuestionType::MultipleChoice, QStringLiteral("010"), QStringLiteral("010"),
                         abc}
            << table << QStringLiteral("B") << QStringLiteral("B");
        QTest::newRow("choice, two right: a list of two")
            << ItemCase {QuestionType::MultipleChoice, QStringLiteral("100"), QStringLiteral("101"),
                         abc}
            << table << QStringLiteral("A") << QStringLiteral("A\tC");
        QTest::newRow("choice, nothing marked: empty given")
            << ItemCase {QuestionType::MultipleChoice, QStringLiteral("000"), QStringLiteral("001"),
                         abc}
            << table << QString() << QStringLiteral("C");
        QTest::newRow("choice, printed: comma separated")
            << ItemCase {QuestionType::MultipleChoice, QStringLiteral("110"), QStringLiteral("101"),
                         abc}
            << printed << QStringLiteral("A, B") << QStringLiteral("A, C");
        // The missing third digit counts as not marked, and an empty key gives no right answer at
        // all.
        QTest::newRow("choice, answer shorter than the answers")
            << ItemCase {QuestionType::MultipleChoice, QStringLiteral("01"), QString(), abc}
            << table << QStringLiteral("B") << QString();

        // The right side lists both texts although the key is empty.
        QTest::newRow("open: the typed text, every accepted answer")
            << ItemCase {QuestionType::OpenAnswer,
                         QStringLiteral("Roma"),
                         QString(),
                         {QStringLiteral("Roma"), QStringLiteral("roma")}}
            << table << QStringLiteral("Roma") << QStringLiteral("Roma\troma");
        QTest::newRow("open, html")
            << ItemCase {QuestionType::OpenAnswer,
                         QStringLiteral("Roma"),
                         QString(),
                         {QStringLiteral("Roma"), QStringLiteral("roma")}}
            << html << QStringLiteral("Roma") << QStringLiteral("Roma, roma");

        // Digit 1 reads Vero and 2 reads Falso. The 0 of the third answer has no caption: three
        // blanks come before C, two in place of the caption and the usual one before the text.
        QTest::newRow("true/false: captions of the marks, two blanks for none")
            << ItemCase {QuestionType::TrueFalse, QStringLiteral("120"), QStringLiteral("122"), abc}
            << table << QStringLiteral("Vero) A\tFalso) B\t   C")
            << QStringLiteral("Vero) A\tFalso) B\tFalso) C");

        // The targets are counted from 0: Nessuno is 0, Roma 1 and Parigi 2.
        const QString targets = QStringLiteral("Nessuno\tRoma\tParigi");
        // The two sides use different offsets for the same target: values 03 and 04 give 3 - 2 = 1
        // and 4 - 2 = 2, keys 02 and 03 give 2 - 1 = 1 and 3 - 1 = 2. Both sides thus read Roma
        // and Parigi.
        QTest::newRow("matching: values name target v - 2, keys target k - 1")
            << ItemCase {QuestionType::Matching,
                         QStringLiteral("0304"),
                         QStringLiteral("0203"),
                         {QStringLiteral("Italia"), QStringLiteral("Francia")},
                         targets}
            << table << QStringLiteral("Roma - Italia\tParigi - Francia")
            << QStringLiteral("Roma - Italia\tParigi - Francia");
        // Value 01 and key 00 both lead to target -1, and value 99 to 97; none of them may be used
        // as an index.
        QTest::newRow("matching: unmatched items read ? - ")
            << ItemCase {QuestionType::Matching,
                         QStringLiteral("0199"),
                         QStringLiteral("0000"),
                         {QStringLiteral("Italia"), QStringLiteral("Francia")},
                         targets}
            << table << QStringLiteral("? - Italia\t? - Francia")
            << QStringLiteral("? - Italia\t? - Francia");
        // The first index past the three targets is 3, reached here by value 05 (5 - 2) and key 04
        // (4 - 1). Key 17 lies far beyond, and value 00 falls below zero.
        QTest::newRow("matching: value and key past the targets read ? - ")
            << ItemCase {QuestionType::Matching,
                         QStringLiteral("0500"),
                         QStringLiteral("0417"),
                         {QStringLiteral("Italia"), QStringLiteral("Francia")},
                         targets}
            << table << QStringLiteral("? - Italia\t? - Francia")
            << QStringLiteral("? - Italia\t? - Francia");

        // The lines of a gap are its accepted answers or, where the mask says 1, the choices
        // offered. With the mask 001 only the third gap is a choice.
        const QStringList gaps = {QStringLiteral("gatto"), QStringLiteral("A\r\nB"),
                                  QStringLiteral("uno\r\ndue\r\ntre")};
        // The key is read in pairs, 00 00 02, and lines count from 1, so the third gap's right
        // answer is its second line, due. The typed second gap shows both its lines as "A, B". The
        // given list ends in a Tab because of its empty last entry.
        QTest::newRow("cloze, table: the answers and an empty last entry, numbered gaps")
            << ItemCase {QuestionType::Cloze,
                         QStringLiteral("gatto\tA\tdue"),
                         QStringLiteral("000002"),
                         gaps,
                         QString(),
                         QStringLiteral("001")}
            << table << QStringLiteral("gatto\tA\tdue\t")
            << QStringLiteral("1. gatto\t2. A, B\t3. due");
        // Unlike a choice question with one right answer, which gives a plain cell, a single gap
        // keeps its number and the empty last entry.
        QTest::newRow("cloze, table: one gap is still a list")
            << ItemCase {QuestionType::Cloze,
                         QStringLiteral("gatto"),
                         QStringLiteral("00"),
                         {QStringLiteral("gatto")}}
            << table << QStringLiteral("gatto\t") << QStringLiteral("1. gatto");
        // In print the gaps lose their numbers and the given list its empty last entry, while the
        // line break inside the second gap's text survives.
        QTest::newRow("cloze, printed: gaps apart, typed texts on their own lines")
            << ItemCase {QuestionType::Cloze,
                         QStringLiteral("gatto\tA\tdue"),
                         QStringLiteral("000002"),
                         gaps,
                         QString(),
                         QStringLiteral("001")}
            << printed << QStringLiteral("gatto, A, due") << QStringLiteral("gatto, A\r\nB, due");
        // Only the line feed goes; the carriage return between A and B stays.
        QTest::newRow("cloze, html: typed block without line feeds")
            << ItemCase {QuestionType::Cloze,
                         QStringLiteral("gatto\tA\tdue"),
                         QStringLiteral("000002"),
                         gaps,
                         QString(),
                         QStringLiteral("001")}
            << html << QStringLiteral("gatto, A, due") << QStringLiteral("gatto, A\rB, due");
        // Key 00 picks no line. The item still appears, as its number followed by one extra blank,
        // so the gap keeps its place in the list.
        QTest::newRow("cloze, choice gap without a key: a blank in the table")
            << ItemCase {QuestionType::Cloze,          QStringLiteral("x"), QStringLiteral("00"),
                         {QStringLiteral("uno\ndue")}, QString(),           QStringLiteral("1")}
            << table << QStringLiteral("x\t") << QStringLiteral("1.  ");
        // The gap has two lines and the key asks for the seventh, which reads the same as no key.
        QTest::newRow("cloze, choice gap key past its lines: the empty item (table)")
            << ItemCase {QuestionType::Cloze,          QStringLiteral("x"), QStringLiteral("07"),
                         {QStringLiteral("uno\ndue")}, QString(),           QStringLiteral("1")}
            << table << QStringLiteral("x\t") << QStringLiteral("1.  ");
        // The first gap's empty text is still joined, hence the separator at the start; dropping
        // it would make "tre" look like the answer to the first gap.
        QTest::newRow("cloze, choice gap key past its lines: the empty item (printed)")
            << ItemCase {QuestionType::Cloze,
                         QStringLiteral("x\ty"),
                         QStringLiteral("0701"),
                         {QStringLiteral("uno\ndue"), QStringLiteral("tre")},
                         QString(),
                         QStringLiteral("11")}
            << printed << QStringLiteral("x, y") << QStringLiteral(", tre");

        // Area 1 is Testa and area 2 is Coda, which are the numbers the markers below refer to.
        const QString areas = imageTypeData({QStringLiteral("Testa"), QStringLiteral("Coda")});
        // The marker on area 2 gives Coda, the hidden one is skipped, and the visible one with
        // number 0 lies on no area. The right side takes the question's own texts by key digit,
        // not the area names.
        QTest::newRow("image: visible markers name their areas, hidden ones nothing")
            << ItemCase {QuestionType::ImageAreas,
                         QString(),
                         QStringLiteral("10"),
                         {QStringLiteral("La testa"), QStringLiteral("La coda")},
                         areas,
                         QString(),
                         marker(1, true, 2) + marker(2, false, 1) + marker(3, true, 0)}
            << table << QStringLiteral("Coda\t(Area non definita)") << QStringLiteral("La testa");
        QTest::newRow("image: an area past the names")
            << ItemCase {QuestionType::ImageAreas,
                         QString(),
                         QStringLiteral("01"),
                         {QStringLiteral("La testa"), QStringLiteral("La coda")},
                         areas,
                         QString(),
                         marker(1, true, 9)}
            << printed << QStringLiteral("(Area non definita)") << QStringLiteral("La coda");
        // The data is 17 + 8 = 25 characters long, so only the first marker is read and Coda never
        // appears.
        QTest::newRow("image: marker data cut inside a group reads whole groups only")
            << ItemCase {QuestionType::ImageAreas,
                         QString(),
                         QStringLiteral("10"),
                         {QStringLiteral("La testa"), QStringLiteral("La coda")},
                         areas,
                         QString(),
                         marker(1, true, 1) + marker(2, true, 2).left(8)}
            << table << QStringLiteral("Testa") << QStringLiteral("La testa");
        // The area the data announces exists; its name, cut off, is empty.
        QTest::newRow("image: type data cut inside the names")
            << ItemCase {QuestionType::ImageAreas,
                         QString(),
                         QStringLiteral("10"),
                         {QStringLiteral("La testa"), QStringLiteral("La coda")},
                         imageTypeData({QStringLiteral("Testa"), QStringLiteral("Coda")}, false)
                             .chopped(8),
                         QString(),
                         marker(1, true, 1) + marker(2, true, 2)}
            << table << QStringLiteral("Testa\t") << QStringLiteral("La testa");

        // The answer and key look like a valid choice, so the empty result comes from the type
        // alone.
        QTest::newRow("unknown type: no items")
            << ItemCase {QuestionType(9), QStringLiteral("1"), QStringLiteral("1"), abc} << table
            << QString() << QString();
    }

    // One call builds both lists, and each is joined with the same variant it was built for, since
    // the layout of the items and the separator both depend on it.
    void items()
    {
        QFETCH(ItemCase, input);
        QFETCH(int, variant);
        QFETCH(QString, given);
        QFETCH(QString, right);
        QuestionState state;
        state.Answer = input.answer;
        state.MarkerData = input.markers;
        const auto v = AnswerTextVariant(variant);
        const AnswerItems items = BuildAnswerItems(questionOf(input), state, input.texts, v);
        QCOMPARE(JoinAnswerItems(items.given, v), given);
        QCOMPARE(JoinAnswerItems(items.right, v), right);
    }

    // The filter is a sum of bits, so 3 is 1 + 2. The letters in each expected string must follow
    // the order of the subjects in filter().
    void filter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("admitted"); // one letter per question: R W N U(nchecked)

        QTest::newRow("0 admits all") << 0 << QStringLiteral("RWNU");
        QTest::newRow("15 admits all") << 15 << QStringLiteral("RWNU");
        QTest::newRow("1 right") << 1 << QStringLiteral("R");
        QTest::newRow("2 wrong") << 2 << QStringLiteral("W");
        QTest::newRow("4 null") << 4 << QStringLiteral("N");
        QTest::newRow("8 not checked") << 8 << QStringLiteral("U");
        QTest::newRow("3 right or wrong") << 3 << QStringLiteral("RW");
        // 16 is not 0, so the rule that 0 admits everything does not apply, and no known bit is
        // set to admit anything.
        QTest::newRow("16 none of the bits") << 16 << QString();
    }

    void filter()
    {
        QFETCH(int, filter);
        QFETCH(QString, admitted);
        struct Subject
        {
            QChar letter;
            // The right and the wrong question carry modes 0 and 1, to show that both are judged
            // by their result; mode 2 marks the unchecked one.
            qint16 checkMode;
            ResultClass result;
        };
        // The unchecked question has a wrong class: bit 8 admits it all the same, bit 2 not.
        const Subject subjects[] = {{QLatin1Char('R'), 0, ResultClass::Correct},
                                    {QLatin1Char('W'), 1, ResultClass::Wrong},
                                    {QLatin1Char('N'), 0, ResultClass::Null},
                                    {QLatin1Char('U'), 2, ResultClass::Wrong}};
        QString got;
        // Collecting letters instead of checking question by question lets one failed comparison
        // show the whole set that was admitted.
        for (const Subject &s : subjects) {
            QuestionRecord question;
            question.CheckMode = s.checkMode;
            if (AnswerFilterAdmits(filter, question, s.result))
                got += s.letter;
        }
        QCOMPARE(got, admitted);
    }
};

// No application object is created, so a test added here cannot count on an event loop or on
// widgets.
QTEST_APPLESS_MAIN(TestAnswerTexts)
#include "tst_answertexts.moc"
