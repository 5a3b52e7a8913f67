// The answer-input rules that need no window: the typed answer's key filter, the cloze field
// data, and the geometry of picture markers.

#include "question/AnswerInput.h"

#include <QTest>

// Qt Test runs each slot once per row of the table filled by its _data partner. The functions
// under test take plain values, so no state passes from slot to slot.
class TestAnswerInput : public QObject
{
    Q_OBJECT

private slots:
    // The kinds are 0 free text, 1 decimal, 2 whole number and 3 letters; a kind with no rule of
    // its own, such as 9, counts as free. The code is the character's number, with 13 for Enter
    // and 8 for backspace.
    void keyFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        const QString none;
        const QString two = QStringLiteral("uno\r\ndue");
        // Holds two line breaks and so three lines, the full number for a limit of 3. Enter is
        // accepted after one line and after two, and refused here because it would open a fourth.
        const QString three = QStringLiteral("uno\r\ndue\r\ntre");
        struct Row
        {
            const char *name;
            int kind;
            int lines;
            QString text;
            int code;
            bool accepted;
        };
        // A line limit of 0 lets Enter through for free text but not for the number and letter
        // kinds, while a limit of 1 refuses it even in an empty box. Backspace must pass at a full
        // line count too, or a typed answer could not be corrected.
        const QList<Row> rows {
            {"whole: minus", 2, 0, none, '-', true},
            {"whole: digit after minus", 2, 0, QStringLiteral("-1"), '2', true},
            {"whole: plus", 2, 0, none, '+', true},
            {"whole: full stop", 2, 0, none, '.', false},
            {"whole: comma", 2, 0, none, ',', false},
            {"decimal: comma", 1, 0, QStringLiteral("1"), ',', true},
            {"decimal: full stop", 1, 0, QStringLiteral("1"), '.', true},
            {"decimal: letter", 1, 0, none, 'e', false},
            {"letters: a", 3, 0, none, 'a', true},
            {"letters: Z", 3, 0, none, 'Z', true},
            {"letters: semicolon, colon, space", 3, 0, none, ';', true},
            {"letters: colon", 3, 0, none, ':', true},
            {"letters: space", 3, 0, none, ' ', true},
            {"letters: a grave", 3, 0, none, 0xE0, false},
            {"letters: e grave", 3, 0, none, 0xE8, false},
            {"letters: digit", 3, 0, none, '7', false},
            {"letters: question mark", 3, 0, none, '?', false},
            {"free: e grave", 0, 0, none, 0xE8, true},
            {"unknown kind is free", 9, 0, none, '?', true},
            {"three lines: first enter", 0, 3, QStringLiteral("uno"), 13, true},
            {"three lines: second enter", 0, 3, two, 13, true},
            {"three lines: third enter", 0, 3, three, 13, false},
            {"three lines, letters: third enter", 3, 3, three, 13, false},
            {"one line: enter", 0, 1, none, 13, false},
            {"no lines, free: enter", 0, 0, two, 13, true},
            {"no lines, decimal: enter", 1, 0, none, 13, false},
            {"no lines, whole: enter", 2, 0, none, 13, false},
            {"no lines, letters: enter", 3, 0, none, 13, false},
            {"backspace, whole", 2, 3, three, 8, true},
            {"backspace, letters", 3, 0, none, 8, true},
        };
        for (const Row &r : rows)
            QTest::newRow(r.name) << r.kind << r.lines << r.text << r.code << r.accepted;
    }
    void keyFilter()
    {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(bool, accepted);
        // The key code comes first in the call though it is the fourth column; code, kind and
        // lines are all int, so a swapped pair would still compile.
        QCOMPARE(TypedKeyAccepted(code, kind, lines, text), accepted);
    }

    // The data starts with a three-letter mark and the placeholder is what follows it, for a link
    // as for a gap: "CLZ__07__" gives "__07__" and gap 7. Gap 0 stands for no number, whether the
    // field is not a gap or has no digits.
    void clozeFieldData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("cloze");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("gap 7") << QStringLiteral("CLZ__07__") << true << 7
                               << QStringLiteral("__07__");
        QTest::newRow("gap 12") << QStringLiteral("CLZ__12__") << true << 12
                                << QStringLiteral("__12__");
        QTest::newRow("no number")
            << QStringLiteral("CLZ____") << true << 0 << QStringLiteral("____");
        QTest::newRow("cut short") << QStringLiteral("CLZ") << true << 0 << QString();
        QTest::newRow("link") << QStringLiteral("WWWhttps://example.org") << false << 0
                              << QStringLiteral("https://example.org");
    }
    void clozeFieldData()
    {
        QFETCH(QString, data);
        QFETCH(bool, cloze);
        QFETCH(int, gap);
        QFETCH(QString, placeholder);
        QCOMPARE(IsClozeField(data), cloze);
        QCOMPARE(ClozeGapNumber(data), gap);
        QCOMPARE(ClozePlaceholder(data), placeholder);
    }

    void placing()
    {
        // The centre lies on the click; an odd size loses its half twip to the left and top.
        QCOMPARE(PlacedMarkerOrigin(1500, 750, 240, 240), QPoint(1380, 630));
        // In whole numbers half of 255 is 127 and half of 225 is 112, which gives 1500 - 127 =
        // 1373 and 750 - 112 = 638.
        QCOMPARE(PlacedMarkerOrigin(1500, 750, 255, 225), QPoint(1373, 638));
        QVERIFY(InsidePicture(0, 0, 3000, 1500));
        QVERIFY(InsidePicture(3000, 1500, 3000, 1500)); // the right and bottom edges count
        QVERIFY(!InsidePicture(3001, 10, 3000, 1500));
        QVERIFY(!InsidePicture(10, 1501, 3000, 1500));
        QVERIFY(!InsidePicture(-1, 10, 3000, 1500));
    }

    // The new origin is the old one plus the pointer less half the marker: for "follows", 1000 +
    // 420 - 120 = 1300 and 500 + 20 - 120 = 400. It is then held so that the centre stays on the
    // picture, between -120 and 3000 - 120 = 2880 across, and between -120 and 1500 - 120 = 1380
    // down.
    void dragging_data()
    {
        // A 240-twip marker at (1000, 500) on a 3000 x 1500 picture; the pointer is relative to
        // the marker, so (120, 120) is its centre.
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("centre stays") << QPoint(120, 120) << QPoint(1000, 500);
        QTest::newRow("follows") << QPoint(420, 20) << QPoint(1300, 400);
        QTest::newRow("left edge") << QPoint(-5000, 120) << QPoint(-120, 500);
        QTest::newRow("top edge") << QPoint(120, -5000) << QPoint(1000, -120);
        QTest::newRow("right edge") << QPoint(9000, 120) << QPoint(2880, 500);
        QTest::newRow("bottom edge") << QPoint(120, 9000) << QPoint(1000, 1380);
        QTest::newRow("corner") << QPoint(9000, 9000) << QPoint(2880, 1380);
    }
    void dragging()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, origin);
        QCOMPARE(DraggedMarkerOrigin(1000, 500, pointer.x(), pointer.y(), 240, 240, 3000, 1500),
                 origin);
    }

    // Twips are divided by the twips per pixel and the fraction is dropped: 1500 / 15 = 100, while
    // 750 / 20 = 37.5 becomes 37.
    void pointerCoordinates()
    {
        QCOMPARE(PointerCoordinatesText(PointerPixels(1500, 750, 15, 15)),
                 QStringLiteral("100 x 50"));
        // Each axis by its own ratio.
        QCOMPARE(PointerPixels(1500, 750, 15, 20), QPoint(100, 37));
        QCOMPARE(PointerPixels(1500, 750, 12, 15), QPoint(125, 50));
        // Digits without grouping.
        QCOMPARE(PointerCoordinatesText(QPoint(12345, 0)), QStringLiteral("12345 x 0"));
    }
};

QTEST_GUILESS_MAIN(TestAnswerInput)
#include "tst_answerinput.moc"
