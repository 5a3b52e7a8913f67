/*
 * Checks the strips, lines and object buttons drawn above a question. A HeaderFixture holds a run
 * of one question and a fake view that records what is drawn. Its draw() runs DrawSectionHeader
 * and then LayoutQuestionHeader, and the tests compare the recorded coordinates. Some tests first
 * leave a strip visible, as from the question before, because the view is reused and drawing has
 * to hide what no longer applies.
 */
#include "engine/QuestionHeader.h"

#include "EngineFakes.h"
#include "RunFakes.h"

#include <QTest>

namespace {

// Tests pass placement 5 for an object that belongs in the header; with placement 0 it gets no
// button.
MediaObject object(int kind, int placement, const QString &file, const QString &caption = QString())
{
    MediaObject o;
    o.ObjectKind = qint16(kind);
    o.Placement = qint16(placement);
    o.FileName = file;
    o.Caption = caption;
    return o;
}

struct HeaderFixture
{
    Questionnaire qn;
    RunState run;
    FakeHeaderView view;

    explicit HeaderFixture(QuestionRecord question)
    {
        qn = makeQuestionnaire({question});
        // The bounds are inclusive, giving entries 0 and 1. Section 1 is the real one, and a
        // question with index 0 has no section.
        qn.Sections.reset(0, 1);
        qn.Sections[1].Title = QStringLiteral("Storia");
        run.RunQuestionCount = 1;
        run.QuestionOrder = {0, 1};
        run.QuestionStates.resize(2);
    }
    // The section goes first, as the object strip lies below it when there is one. The expected
    // line lists depend on this order too.
    void draw()
    {
        DrawSectionHeader(qn, run, view, 1);
        LayoutQuestionHeader(qn, run, view, 1);
    }
};

QuestionRecord withObjects(int section, const QList<MediaObject> &objects)
{
    QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2);
    q.SectionIndex = qint16(section);
    // An empty list gives the bounds 0 and -1, an array without entries.
    q.Objects.reset(0, int(objects.size()) - 1);
    for (int i = 0; i < objects.size(); ++i)
        q.Objects[i] = objects.at(i);
    return q;
}

// Keeps the drawing order and repeats, so a line drawn twice appears twice.
QList<int> lineHeights(const QList<HeaderLine> &lines)
{
    QList<int> ys;
    for (const HeaderLine &line : lines)
        ys << line.from.y();
    return ys;
}

} // namespace

class TestQuestionHeader : public QObject
{
    Q_OBJECT

private slots:
    void tags_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tag");
        // The object's number and its kind, each padded to three digits: 12 and 8 give "012008".
        QTest::newRow("object 2 of kind 3") << 2 << 3 << "002003";
        QTest::newRow("object 0 picture") << 0 << 0 << "000000";
        QTest::newRow("object 12 launch") << 12 << 8 << "012008";
    }
    void tags()
    {
        QFETCH(int, number);
        QFETCH(int, kind);
        QFETCH(QString, tag);
        QCOMPARE(objectButtonTag(number, kind), tag);
    }

    void noSectionNoObjects()
    {
        HeaderFixture f(withObjects(0, {}));
        f.view.strips[0].visible = true; // left from the question before
        f.view.strips[1].visible = true;
        f.draw();
        QVERIFY(!f.view.strips[0].visible);
        QVERIFY(!f.view.strips[1].visible);
        // Without strips only the top edge remains: a line at 0 and a white one at 15 below it.
        QCOMPARE(lineHeights(f.view.windowLines), (QList<int> {0, 15}));
        QCOMPARE(f.view.windowLines.at(1).white, true);
        QCOMPARE(f.view.windowLines.at(0).to.x(), 9000);
    }

    void sectionWithObjects()
    {
        HeaderFixture f(
            withObjects(1, {object(3, 5, QStringLiteral("v.avi"), QStringLiteral("Video"))}));
        f.draw();
        const FakeHeaderView::Strip &section = f.view.strips[0];
        QVERIFY(section.visible);
        QCOMPARE(section.top, 30);
        QCOMPARE(section.width, 9000);
        QCOMPARE(section.title, QStringLiteral("Storia"));
        QCOMPARE(section.lines.size(), 8); // two grip bars of four lines, drawn over the band
        // The four lines of a bar are 15 apart, at 60, 75, 90 and 105, and the second bar starts
        // at 120.
        QCOMPARE(section.lines.at(0).from, QPoint(60, 40));
        QCOMPARE(section.lines.at(0).to, QPoint(60, 380));
        QCOMPARE(section.lines.at(3).to, QPoint(105, 380));
        QCOMPARE(section.lines.at(4).from, QPoint(120, 40));
        const FakeHeaderView::Strip &objects = f.view.strips[1];
        QVERIFY(objects.visible);
        // A section strip pushes the object strip down by 450, from 30 to 480, and the lines under
        // it from 450 and 465 to 900 and 915.
        QCOMPARE(objects.top, 480);
        QVERIFY(objects.banded);
        QVERIFY(objects.title.isEmpty());
        // Under the section strip, top edge, under the object strip, above it (on the first).
        QCOMPARE(lineHeights(f.view.windowLines),
                 (QList<int> {450, 465, 0, 15, 900, 915, 450, 465}));
    }

    void objectStripAloneAtTheTop()
    {
        HeaderFixture f(withObjects(0, {object(0, 5, QStringLiteral("p.png"))}));
        f.draw();
        QCOMPARE(f.view.strips[1].top, 30);
        // Top edge first, then the pair under the object strip, then the pair above it, which
        // falls on the top edge when there is no section.
        QCOMPARE(lineHeights(f.view.windowLines), (QList<int> {0, 15, 450, 465, 0, 15}));
    }

    void onlyHeaderObjectsGetButtons()
    {
        HeaderFixture f(
            withObjects(0,
                        {object(0, 0, QStringLiteral("after-right.png")),
                         object(3, 5, QStringLiteral("v.avi"), QStringLiteral("Filmato"))}));
        f.draw();
        QCOMPARE(f.view.buttons.size(), 1);
        const HeaderButton button = f.view.buttons.value(0);
        QCOMPARE(button.left, 300);
        QCOMPARE(button.top, 50);
        QCOMPARE(button.caption, QStringLiteral("Filmato"));
        QCOMPARE(button.iconKind, 3);
        // The skipped object still counts in the tag: this is the first button, but its object has
        // index 1.
        QCOMPARE(button.tag, QStringLiteral("001003"));
    }

    void emptyFileNameBetweenHeaderObjects()
    {
        // The middle object has no file, so it gets no button and leaves no gap: buttons are
        // numbered 0 and 1 while the tags keep the object indexes 0 and 2.
        HeaderFixture f(withObjects(0,
                                    {object(1, 5, QStringLiteral("a.wav")), object(0, 5, QString()),
                                     object(4, 5, QStringLiteral("d.pdf"))}));
        f.draw();
        QCOMPARE(f.view.buttons.size(), 2);
        QCOMPARE(f.view.buttons.value(0).tag, QStringLiteral("000001"));
        QCOMPARE(f.view.buttons.value(1).tag, QStringLiteral("002004"));
    }

    void buttonsInARow()
    {
        HeaderFixture f(
            withObjects(0,
                        {object(0, 5, QStringLiteral("1")), object(0, 5, QStringLiteral("2")),
                         object(0, 5, QStringLiteral("3"))}));
        f.draw();
        QCOMPARE(f.view.buttons.value(0).left, 300);
        // Each button starts 1410 + 120 = 1530 after the one before: 300, 1830, 3360.
        QCOMPARE(f.view.buttons.value(1).left, 300 + 1410 + 120);
        QCOMPARE(f.view.buttons.value(2).left, 300 + 2 * 1410 + 240);
    }

    void suppressedObjectsGiveNoStrip_data()
    {
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<bool>("noHeader");
        QTest::newRow("objects suppressed") << true << false;
        QTest::newRow("no header objects") << false << true;
    }
    void suppressedObjectsGiveNoStrip()
    {
        QFETCH(bool, suppress);
        QFETCH(bool, noHeader);
        // The object would get a button otherwise, so a missing strip can only come from the flag
        // the row sets.
        QuestionRecord q = withObjects(1, {object(0, 5, QStringLiteral("p.png"))});
        q.ObjectPrompt.SuppressObjects = suppress ? 1 : 0;
        q.ObjectPrompt.NoHeaderObjects = noHeader ? 1 : 0;
        HeaderFixture f(q);
        f.view.strips[1].visible = true; // the previous question's strip
        f.draw();
        QVERIFY(!f.view.strips[1].visible);
        QVERIFY(f.view.buttons.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuestionHeader)
#include "tst_questionheader.moc"
