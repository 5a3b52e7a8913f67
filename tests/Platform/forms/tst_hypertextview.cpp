/*
 * Checks how HyperTextView turns marked-up text into a shown document with bold runs and links. In
 * the markup, \J and \j enclose a link, \K and \k the key inside it, and \B and \b bold text. The
 * table tests compare the shown text and the lists of keys and link texts; the others show the
 * view and test clicks, pixels or the scroll position. Positions count characters of the shown
 * text, from which the marks are already gone.
 */
#include "Platform/forms/HyperTextView.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

class TestHyperTextView : public QObject
{
    Q_OBJECT

private:
    static QStringList list(std::initializer_list<const char *> items)
    {
        QStringList result;
        for (const char *item : items)
            result.append(QString::fromUtf8(item));
        return result;
    }

    // Clicks the middle of the first character of the shown text at position.
    static void clickAt(HyperTextView &view, int position)
    {
        // The character at position must have its right edge on the same line, since the point
        // lies halfway between the cursor places before and after it. cursorRect gives viewport
        // coordinates, which is why the click goes to the viewport and not to the view.
        QTextCursor cursor(view.document());
        cursor.setPosition(position);
        const QRect before = view.cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = view.cursorRect(cursor);
        const QPoint point((before.left() + after.left()) / 2, before.center().y());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    }

private slots:
    void markup_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("plain lines") << "Riga uno\r\n\r\nRiga tre"
                                     << "Riga uno\n\nRiga tre" << QStringList() << QStringList();
        // Key and text differ here, so a mix-up of the two lists would show; the key itself is not
        // part of the shown text.
        QTest::newRow("link with a key")
            << "Creato con \\J\\Khttps://a.example/go\\ka.example\\j"
            << "Creato con a.example" << list({"https://a.example/go"}) << list({"a.example"});
        QTest::newRow("link without a key reports its text")
            << "\\JRitorna\\j"
            << "Ritorna" << list({"Ritorna"}) << list({"Ritorna"});
        QTest::newRow("two links in order")
            << "\\J\\K1\\kuno\\j e \\J\\K2\\kdue\\j"
            << "uno e due" << list({"1", "2"}) << list({"uno", "due"});
        QTest::newRow("bold marks are not shown")
            << "\\BGrassetto\\b normale"
            << "Grassetto normale" << QStringList() << QStringList();
        // A single CR LF starts the next line and a double one leaves a blank line between. The
        // key "01" keeps its leading zero, as keys are strings.
        QTest::newRow("bullet items on consecutive lines")
            << QString::fromUtf8("Moduli:\r\n\r\n• \\J\\K01\\kuno\\j\r\n• \\Bdue\\b")
            << QString::fromUtf8("Moduli:\n\n• uno\n• due") << list({"01"}) << list({"uno"});
        // Tags and entities come through letter by letter, so text from outside cannot make a link
        // or formatting by way of HTML.
        QTest::newRow("html is shown as text")
            << "<b>x</b> &amp; <a href=\"file:///etc/passwd\">y</a>"
            << "<b>x</b> &amp; <a href=\"file:///etc/passwd\">y</a>" << QStringList()
            << QStringList();
        // A backslash before a letter that is no mark, or at the very end, is shown as it stands.
        QTest::newRow("unknown marks stay") << "C:\\temp\\x \\"
                                            << "C:\\temp\\x \\" << QStringList() << QStringList();
        QTest::newRow("unclosed link ends with the text")
            << "vai \\J\\Kchiave\\kqui"
            << "vai qui" << list({"chiave"}) << list({"qui"});
        // The line feed alone breaks the line; a carriage return without one is dropped, which
        // joins b and c.
        QTest::newRow("lone line feed and carriage return")
            << "a\nb\rc"
            << "a\nbc" << QStringList() << QStringList();
    }
    void markup()
    {
        QFETCH(QString, markup);
        QFETCH(QString, plain);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        HyperTextView view;
        view.setText(markup);
        // The source is returned unchanged, marks and carriage returns included, while
        // toPlainText() gives what is shown.
        QCOMPARE(view.text(), markup);
        QCOMPARE(view.toPlainText(), plain);
        // Keys and texts run in parallel: entry n of both lists belongs to the same link, in the
        // order of the text.
        QCOMPARE(view.jumpKeys(), keys);
        QCOMPARE(view.jumpTexts(), texts);
    }

    void boldIsBold()
    {
        HyperTextView view;
        view.setText(QStringLiteral("a\\Bb\\bc"));
        QTextCursor cursor(view.document());
        // charFormat() describes the character before the cursor. In the shown "abc", position 2
        // therefore asks about b and position 3 about c.
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        cursor.setPosition(3);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    }

    void clickReportsTheKeyOfTheLinkClicked()
    {
        HyperTextView view;
        view.resize(400, 200);
        view.setText(QStringLiteral("Testo \\J\\Kprimo\\kuno\\j e \\J\\Ksecondo\\kdue\\j"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy jumps(&view, &HyperTextView::Jump);

        // The second link is clicked first, so a view that reported the first key for every click
        // would fail. The shown text is "Testo uno e due", where "due" starts at 12; adding 1 aims
        // at its second letter, well inside the link.
        clickAt(view, int(view.toPlainText().indexOf(QLatin1String("due"))) + 1);
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.at(0).at(0).toString(), QStringLiteral("secondo"));

        // Position 1 is in "Testo", outside both links, so no jump may be added.
        clickAt(view, 1);
        QCOMPARE(jumps.size(), 1);

        clickAt(view, int(view.toPlainText().indexOf(QLatin1String("uno"))) + 1);
        QCOMPARE(jumps.size(), 2);
        QCOMPARE(jumps.at(1).at(0).toString(), QStringLiteral("primo"));
    }

    // A link's underline begins under its first character, not in a pixel the blank before it
    // covers.
    void theUnderlineStartsWithTheLink_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("as in the about box") << 12;
        QTest::newRow("large") << 40;
    }
    void theUnderlineStartsWithTheLink()
    {
        QFETCH(int, pixelSize);
        HyperTextView view;
        QFont font = view.font();
        font.setPixelSize(pixelSize);
        view.setFont(font);
        // The view grows with the font, so both rows have the same room in proportion to their
        // letters: 480 by 48 pixels at size 12, 1600 by 160 at size 40.
        view.resize(40 * pixelSize, 4 * pixelSize);
        view.setText(QStringLiteral("Creato con \\J\\Ksito\\khttps://www.quorilo.example\\j"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Where the link's first character begins, in the viewport's pixels.
        const int start = int(view.toPlainText().indexOf(u'h'));
        // The layout counts from the start of its block, so the block's position is taken off
        // before asking for the x of the link's first character.
        const QTextBlock block = view.document()->findBlock(start);
        const QTextLine line = block.layout()->lineForTextPosition(start - block.position());
        const qreal linkLeft
            = block.layout()->position().x() + line.cursorToX(start - block.position());

        // The underline: the first run of link-coloured pixels ten characters long.
        const QImage shown = view.viewport()->grab().toImage();
        const QColor link = view.palette().color(QPalette::Link);
        int underline = -1;
        for (int y = 0; y < shown.height() && underline < 0; ++y) {
            int run = 0;
            for (int x = 0; x < shown.width(); ++x) {
                // Any pixel of another colour starts the count again, so the strokes of single
                // letters stay too short to be taken for the underline.
                run = QColor(shown.pixel(x, y)) == link ? run + 1 : 0;
                if (run == 10 * pixelSize) {
                    // Steps back from the last pixel of the run to its first: at size 12, a run of
                    // 120 that ends at x = 200 began at 200 - 120 + 1 = 81.
                    underline = x - run + 1;
                    break;
                }
            }
        }
        QVERIFY(underline >= 0);
        QVERIFY2(
            underline >= linkLeft - 0.01,
            qPrintable(
                QStringLiteral("underline from %1, link from %2").arg(underline).arg(linkLeft)));
    }

    void newTextReplacesTheLinks()
    {
        HyperTextView view;
        view.setText(QStringLiteral("\\J\\Ka\\kuno\\j"));
        // The second text has no links, so keys left over from the first would show up in
        // jumpKeys().
        view.setText(QStringLiteral("solo testo"));
        QVERIFY(view.jumpKeys().isEmpty());
        QCOMPARE(view.toPlainText(), QStringLiteral("solo testo"));
        QCOMPARE(view.document()->blockCount(), 1);
    }

    // A page longer than the view is read from its start: it opens at the top, and getting the
    // focus does not carry it to the end.
    void aLongPageOpensAtItsTop()
    {
        HyperTextView view;
        view.resize(200, 60);
        QStringList paragraphs;
        for (int i = 1; i <= 20; ++i)
            paragraphs << QStringLiteral("Paragrafo %1").arg(i);
        view.setText(paragraphs.join(QStringLiteral("\r\n")));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        // Lets the focus event, and any scrolling it causes, happen before the position is read.
        QCoreApplication::processEvents();
        // Makes sure that there is something to scroll; with a page that fits, a value of 0 would
        // prove nothing.
        QVERIFY(view.verticalScrollBar()->maximum() > 0);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        QCOMPARE(view.textCursor().position(), 0);
    }
};

QTEST_MAIN(TestHyperTextView)
#include "tst_hypertextview.moc"
