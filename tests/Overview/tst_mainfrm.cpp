/*
 * Drives the overview program's window with simulated clicks, keys and mouse moves, and compares
 * what it shows with literal Italian texts, pixel positions and page numbers. Pages are read back
 * from the view's document, so the rendered result is checked as well as the markup handed to it.
 * Tests create a MainFrm of their own, left hidden where its state is enough and shown through
 * shownWindow() where clicks, focus or visibility count. The test of the program's end instead
 * runs OverviewMain, which blocks, and works on its window from a timer.
 */
#include "Overview/IntroPages.h"
#include "Overview/MainFrm.h"
#include "Overview/OverviewMain.h"

#include "Platform/forms/HyperTextView.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace {

// The literals hold accented letters and bullets, so they are decoded as UTF-8 before being
// compared with the shown text.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// The shown blocks of a page view, one per line.
QStringList blocks(const HyperTextView &view)
{
    QStringList result;
    // A text document has at least one block even when nothing is in it, so an empty page gives a
    // list of one empty string and not an empty list.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

// The runs shown in bold, in order.
QStringList boldRuns(const HyperTextView &view)
{
    QStringList result;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        // A fragment is a stretch of text with one character format. Bold words with plain text
        // between them therefore come out as separate entries, and a bold phrase of one format as
        // a single entry.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().fontWeight() == QFont::Bold)
                result.append(fragment.text());
        }
    }
    return result;
}

// Clicks the middle of the character at position of the shown text, scrolled into view.
void clickAt(HyperTextView *view, int position)
{
    // The middle of a character is found from two caret positions, the one before it and the one
    // after it, so position + 1 must still lie in the document and both carets on the same line.
    // With carets at x 40 and x 48 the click lands at x 44.
    QTextCursor cursor(view->document());
    cursor.setPosition(position + 1);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    // Both rectangles are in viewport coordinates, which scrolling shifts, so they are measured
    // only once the view has stopped at its final place.
    const QRect after = view->cursorRect(cursor);
    cursor.setPosition(position);
    const QRect before = view->cursorRect(cursor);
    const QPoint point((before.left() + after.left()) / 2, before.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
}

void clickLink(HyperTextView *view, const QString &shown)
{
    // An offset in the plain text serves as a document position because a block break counts as
    // one character in both. The first occurrence is taken, so the link must come before any other
    // use of the same words.
    const qsizetype at = view->toPlainText().indexOf(shown);
    QVERIFY2(at >= 0, qPrintable(shown));
    // One character further in, the click falls inside the link and not on its edge.
    clickAt(view, int(at) + 1);
}

// Colours are compared with the application's palette, not with fixed values, so the check holds
// under whatever theme the test runs with.
bool lit(const QLabel *label)
{
    const QPalette system = QApplication::palette();
    return label->palette().color(QPalette::Window) == system.color(QPalette::Dark)
        && label->palette().color(QPalette::WindowText) == system.color(QPalette::Light)
        && label->font().bold();
}

// This is not the opposite of lit(): a label with only some of the highlight undone, such as one
// still in bold, satisfies neither.
bool normal(const QLabel *label)
{
    const QPalette system = QApplication::palette();
    return label->palette().color(QPalette::Window) == system.color(QPalette::Button)
        && label->palette().color(QPalette::WindowText) == system.color(QPalette::WindowText)
        && !label->font().bold();
}

// Counts the palette changes a widget receives.
class PaletteChanges : public QObject
{
public:
    // Counting starts here, so changes made before the object was created are not included. The
    // widget is watched, not owned.
    explicit PaletteChanges(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++count;
        // False lets the event go on to the widget, which still has to react to its new palette.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// slot it is named after, which then runs once per row and fetches the columns by name and type.
class TestMainFrm : public QObject
{
    Q_OBJECT

private:
    // The caller owns the window, which is destroyed when its test returns. QVERIFY cannot be used
    // here since it leaves with a plain return, so a window that fails to appear ends the whole
    // run.
    std::unique_ptr<MainFrm> shownWindow()
    {
        auto window = std::make_unique<MainFrm>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window was not shown");
        return window;
    }

    // Both prefixes are seven characters long, so "Image1_3" leaves "3" and gives Image1[3]. Other
    // names are looked up as object names and yield null when no child has them.
    QWidget *control(MainFrm &window, const QString &name)
    {
        if (name.startsWith(u"Label1_"))
            return window.Label1[name.mid(7).toInt()];
        if (name.startsWith(u"Image1_"))
            return window.Image1[name.mid(7).toInt()];
        return window.findChild<QWidget *>(name);
    }

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void pages_data()
    {
        // Each expected block is the start of the shown line; an empty one is an empty line.
        QTest::addColumn<int>("index");
        // The number of lines has to match exactly, although each text is given only up to a
        // chosen point. A blank line between paragraphs needs its own empty entry.
        QTest::addColumn<QStringList>("lines");
        // These are the keys carried by the links, in page order; a page without links has an
        // empty list.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("bold");
        QTest::newRow("suite: list of three links")
            << 0
            << list({"Quorilo 2000 è un software per la creazione, la gestione, l'analisi di "
                     "questionari e sondaggi multimediali.",
                     "",
                     "Lo svolgimento dei questionari può essere effettuato a video, su carta "
                     "oppure tramite Internet.",
                     "", "Quorilo 2000 è composto da tre moduli principali:", "",
                     "• Quorilo Editor", "• Quorilo Player", "• Quorilo Analysis"})
            << list({"01", "02", "03"})
            << list({"Quorilo 2000", "video", "carta", "Internet", "tre"});
        QTest::newRow("work phases: links inside the items")
            << 1
            << list({"L'utilizzo di un questionario implica la gestione di tre distinte fasi "
                     "lavoro:",
                     "",
                     "• La creazione del questionario viene svolta con semplicità dal programma "
                     "Quorilo Editor.",
                     "",
                     "• La distribuzione del questionario può essere effettuata in modi differenti",
                     "", "• La raccolta delle risposte"})
            << list({"01", "02", "03"})
            << list({"creazione del questionario", "distribuzione del questionario",
                     "raccolta delle risposte"});
        QTest::newRow("editor: four items on consecutive lines")
            << 2
            << list({"Quorilo Editor è il programma principale che permette la creazione, la "
                     "gestione e la stampa dei questionari.",
                     "", "E' utilizzato dall'autore del questionario (ad esempio, il docente)", "",
                     "Con Quorilo Editor è possibile:", "",
                     "• Compilare il questionario per svolgerlo a video",
                     "• Stampare il questionario per svolgerlo su carta",
                     "• Salvare in HTML il questionario per svolgerlo in Internet",
                     "• Esportare il questionario in altre applicazioni"})
            << QStringList()
            << list({"Quorilo Editor", "autore del questionario", "Compilare", "Stampare",
                     "Salvare in HTML", "Esportare"});
        QTest::newRow("player")
            << 3
            << list({"Quorilo Player è il programma che permette lo svolgimento direttamente a "
                     "video dei questionari.",
                     "", "E' utilizzato da chi deve completare i questionari", "",
                     "Quorilo Player può essere distribuito gratuitamente insieme ai questionari "
                     "realizzati."})
            << QStringList()
            << list({"Quorilo Player", "chi deve completare i questionari", "gratuitamente"});
        QTest::newRow("analysis: the last three in bold")
            << 4
            << list({"Quorilo Analysis è il programma che permette di raccogliere le risposte e "
                     "visualizzare i risultati.",
                     "", "E' utilizzato dall'autore del questionario per analizzare", "",
                     "Quorilo Analysis è in grado di creare automaticamente dei rapporti finali"})
            << QStringList()
            << list({"Quorilo Analysis", "autore del questionario", "stampati", "esportati",
                     "condivisi tramite Internet"});
        // Valid pages run from 0 to 4, so -1 and 5 are the nearest values outside. Both must leave
        // the single empty block of an empty document.
        QTest::newRow("below the first page is empty")
            << -1 << list({""}) << QStringList() << QStringList();
        QTest::newRow("past the last page is empty")
            << 5 << list({""}) << QStringList() << QStringList();
    }
    void pages()
    {
        QFETCH(int, index);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, bold);
        MainFrm window;
        window.ShowIntroPage(index);
        // text() is the markup given to the view; the checks below look at what the view made of
        // it.
        QCOMPARE(window.csHyperText1->text(), IntroPageMarkup(index));
        const QStringList shown = blocks(*window.csHyperText1);
        // Comparing the sizes first keeps the indexing in the loop within range.
        QCOMPARE(shown.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            // Every string starts with the empty string, so startsWith() would accept any text
            // here. Blank lines need a check of their own.
            if (lines.at(i).isEmpty())
                QVERIFY2(shown.at(i).isEmpty(), qPrintable(shown.at(i)));
            else
                QVERIFY2(shown.at(i).startsWith(lines.at(i)), qPrintable(shown.at(i)));
        }
        QCOMPARE(window.csHyperText1->jumpKeys(), keys);
        QCOMPARE(boldRuns(*window.csHyperText1), bold);
        // No mark of the markup is left in what is shown.
        QVERIFY(!window.csHyperText1->toPlainText().contains(u'\\'));
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // Positions are relative to the parent widget. The rows of the menu are 40 pixels apart:
        // the first label is at y 56, the exit label at 56 + 5 * 40 = 256, and the icon with index
        // 2 at 56 + 2 * 40 = 136.
        QTest::newRow("title band") << "Label2" << QRect(8, 8, 449, 33);
        QTest::newRow("picture") << "Picture1" << QRect(8, 52, 151, 234);
        QTest::newRow("first label") << "Label1_0" << QRect(208, 56, 249, 33);
        QTest::newRow("exit label") << "Label1_5" << QRect(208, 256, 249, 33);
        QTest::newRow("editor icon") << "Image1_2" << QRect(168, 136, 32, 32);
        QTest::newRow("analysis icon") << "Image1_4" << QRect(168, 216, 32, 32);
        QTest::newRow("page") << "csHyperText1" << QRect(168, 56, 289, 233);
        QTest::newRow("close link") << "csHyperText2" << QRect(408, 276, 57, 17);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        // The window is not shown, so the layout has to be complete once it is constructed.
        MainFrm window;
        QWidget *widget = control(window, name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), pixels);
    }

    void windowIsFixedAndCentred()
    {
        auto window = shownWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quorilo 2000"));
        QCOMPARE(window->size(), QSize(464, 296));
        // Equal minimum and maximum sizes are what prevent resizing.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QRect screen = window->screen()->geometry();
        const QRect frame = window->frameGeometry();
        // Centring counts the frame, title bar included, against the whole screen. A frame 464
        // wide on a screen 1024 wide starts (1024 - 464) / 2 = 280 pixels from its left edge.
        QCOMPARE(frame.x(), screen.x() + (screen.width() - frame.width()) / 2);
        QCOMPARE(frame.y(), screen.y() + (screen.height() - frame.height()) / 2);
        QCOMPARE(window->Label2->text(), QStringLiteral(" Quorilo 2000"));
        QVERIFY(!window->csHyperText1->isVisible());
        QVERIFY(!window->csHyperText2->isVisible());
        QCOMPARE(window->csHyperText2->toPlainText(), QStringLiteral("Ritorna"));
    }

    void clickShowsItsPage_data()
    {
        // An icon leads to the same page as the label with its index. The exit label has no row
        // because a click on it ends the program, which theProgramEnds() covers.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        QTest::newRow("Introduzione") << "Label1_0" << 0;
        QTest::newRow("Fasi di lavoro") << "Label1_1" << 1;
        QTest::newRow("Editor label") << "Label1_2" << 2;
        QTest::newRow("Player label") << "Label1_3" << 3;
        QTest::newRow("Analysis label") << "Label1_4" << 4;
        QTest::newRow("Editor icon") << "Image1_2" << 2;
        QTest::newRow("Player icon") << "Image1_3" << 3;
        QTest::newRow("Analysis icon") << "Image1_4" << 4;
    }
    void clickShowsItsPage()
    {
        QFETCH(QString, name);
        QFETCH(int, page);
        auto window = shownWindow();
        QTest::mouseClick(control(*window, name), Qt::LeftButton);
        QVERIFY(window->pageShown());
        QVERIFY(window->csHyperText1->isVisible());
        QVERIFY(window->csHyperText2->isVisible());
        QCOMPARE(window->csHyperText1->text(), IntroPageMarkup(page));
        QCOMPARE(window->Label2->text(), window->Label1[page]->text());
        // The close link is above the page it overlaps.
        const QPoint link = window->csHyperText2->geometry().center();
        // The centre of the link is (436, 284), which also lies inside the page's rectangle, so
        // childAt() tells which of the two is on top. It returns the viewport because that is the
        // child widget covering the view's inside.
        QCOMPARE(window->childAt(link), window->csHyperText2->viewport());
    }

    void workPhaseLinksLeadToThePrograms_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("page");
        QTest::newRow("phases to editor") << 1 << "Quorilo Editor" << 2;
        QTest::newRow("phases to player") << 1 << "Quorilo Player" << 3;
        QTest::newRow("phases to analysis") << 1 << "Quorilo Analysis" << 4;
        QTest::newRow("suite to analysis") << 0 << "Quorilo Analysis" << 4;
    }
    void workPhaseLinksLeadToThePrograms()
    {
        QFETCH(int, from);
        QFETCH(QString, link);
        QFETCH(int, page);
        auto window = shownWindow();
        // The starting page is set directly, so that only the click on the link is under test.
        window->ShowIntroPage(from);
        clickLink(window->csHyperText1, link);
        QCOMPARE(window->csHyperText1->text(), IntroPageMarkup(page));
        QCOMPARE(window->Label2->text(), window->Label1[page]->text());
    }

    void jumpKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        // The page is the key's number plus one: "01" gives 2 and "3" gives 4. Only 1 to 3 are
        // accepted, and anything else gives -1.
        QTest::newRow("01") << "01" << 2;
        QTest::newRow("3 without a leading zero") << "3" << 4;
        QTest::newRow("00 is outside") << "00" << -1;
        QTest::newRow("04 is outside") << "04" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number") << "Ritorna" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void jumpKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, page);
        QCOMPARE(IntroPageForKey(key), page);
        MainFrm window;
        window.ShowIntroPage(1);
        // Emitting the signal directly lets keys be tried that no link on the page carries, and
        // needs no visible window.
        emit window.csHyperText1->Jump(key);
        // A refused key must leave page 1 in place, with its title, instead of blanking or closing
        // it.
        const int shown = page < 0 ? 1 : page;
        QCOMPARE(window.csHyperText1->text(), IntroPageMarkup(shown));
        QCOMPARE(window.Label2->text(), window.Label1[shown]->text());
        QVERIFY(window.pageShown());
    }

    void closeLinkReturnsToTheMenu()
    {
        auto window = shownWindow();
        QTest::mouseClick(window->Label1[1], Qt::LeftButton);
        QCOMPARE(window->Label2->text(), QStringLiteral(" Fasi di lavoro"));
        clickLink(window->csHyperText1, QStringLiteral("Quorilo Player"));
        QCOMPARE(window->Label2->text(), QStringLiteral(" Quorilo Player"));

        // Two pages have been opened by now, the second through a link. The close link goes
        // straight to the menu, not back to the page before.
        clickLink(window->csHyperText2, QStringLiteral("Ritorna"));
        QVERIFY(!window->pageShown());
        QVERIFY(!window->csHyperText1->isVisible());
        QVERIFY(!window->csHyperText2->isVisible());
        QCOMPARE(window->Label2->text(), QStringLiteral(" Quorilo 2000"));
        // Label 1 lies under the page's area, so finding it at its own centre shows that the
        // hidden page no longer covers the menu.
        QCOMPARE(window->childAt(window->Label1[1]->geometry().center()), window->Label1[1]);
        QVERIFY(window->isVisible());
    }

    void escapeOnAPageReturnsToTheMenu()
    {
        auto window = shownWindow();
        QTest::mouseClick(window->Label1[1], Qt::LeftButton);
        // With the focus in the page view the key is sent to that view, so this checks that Escape
        // has its effect from there and not only when the window itself receives it.
        window->csHyperText1->setFocus();
        QTest::keyClick(window->csHyperText1, Qt::Key_Escape);
        QVERIFY(!window->pageShown());
        QCOMPARE(window->Label2->text(), QStringLiteral(" Quorilo 2000"));
        QVERIFY(window->isVisible());

        // Other keys do nothing, on a page or in the menu.
        QTest::mouseClick(window->Label1[3], Qt::LeftButton);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTest::keyClick(window.get(), Qt::Key_A);
        QVERIFY(window->pageShown());
        // Escape closes the page and leaves the window open. A second Escape here would end the
        // program, so only Backspace is tried in the menu.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        QVERIFY(!window->pageShown());
        QVERIFY(window->isVisible());
    }

    void theProgramEnds_data()
    {
        // The text selects the branch in the timer's function below. A value matching none of the
        // first three falls through to closing the window.
        QTest::addColumn<QString>("how");
        QTest::newRow("Esci") << "exit label";
        QTest::newRow("Esc in the menu") << "escape";
        QTest::newRow("Esc on a page, then Esc again") << "page escape escape";
        QTest::newRow("the close box") << "close";
    }
    void theProgramEnds()
    {
        QFETCH(QString, how);
        const QString folder = QDir::currentPath();
        bool pageWasShown = false;
        bool stillOpen = false;
        // OverviewMain() does not return until the program ends, so the actions are queued
        // beforehand and run inside its event loop. The locals captured by reference outlive that
        // call.
        QTimer::singleShot(0, this, [&] {
            MainFrm *window = nullptr;
            // OverviewMain() gives no access to its window, so it is looked for among the visible
            // top-level widgets.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *frm = qobject_cast<MainFrm *>(widget); frm && frm->isVisible())
                    window = frm;
            if (!window || !QTest::qWaitForWindowExposed(window)) {
                // Leaving with 1 makes the comparison with 0 below fail, where a plain return
                // would keep the event loop waiting.
                QCoreApplication::exit(1);
                return;
            }
            if (how == u"exit label") {
                QTest::mouseClick(window->Label1[MainFrm::kExitIndex], Qt::LeftButton);
            } else if (how == u"escape") {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == u"page escape escape") {
                QTest::mouseClick(window->Image1[4], Qt::LeftButton);
                // The results are kept in flags and checked after the program has ended. A failed
                // QVERIFY here would leave only this function, with the window still open and the
                // loop running.
                pageWasShown = window->pageShown();
                QTest::keyClick(window, Qt::Key_Escape);
                // The first Escape must close just the page; the second one, sent to the menu,
                // ends the program.
                stillOpen = window->isVisible() && !window->pageShown();
                QTest::keyClick(window, Qt::Key_Escape);
            } else {
                window->close();
            }
        });
        QCOMPARE(OverviewMain(*qApp), 0);
        if (how == u"page escape escape") {
            QVERIFY(pageWasShown);
            QVERIFY(stillOpen);
        }
        // The program changes no folder.
        QCOMPARE(QDir::currentPath(), folder);
    }

    void hoverHighlightsItsLabel_data()
    {
        QTest::addColumn<QString>("onto");
        // Hovering over an icon lights the label with the same index, not the icon itself.
        QTest::addColumn<int>("litIndex");
        QTest::addColumn<QString>("away");
        QTest::newRow("player icon, then the picture") << "Image1_3" << 3 << "Picture1";
        QTest::newRow("analysis icon, then the title band") << "Image1_4" << 4 << "Label2";
        QTest::newRow("first label, then the picture") << "Label1_0" << 0 << "Picture1";
        QTest::newRow("exit label, then the title band") << "Label1_5" << 5 << "Label2";
    }
    void hoverHighlightsItsLabel()
    {
        QFETCH(QString, onto);
        QFETCH(int, litIndex);
        QFETCH(QString, away);
        auto window = shownWindow();
        QWidget *target = control(*window, onto);
        QTest::mouseMove(target, target->rect().center());
        // The highlight may follow the mouse event with a delay, so the condition is polled until
        // it holds or times out.
        QTRY_VERIFY(lit(window->Label1[litIndex]));
        for (int i = 0; i < MainFrm::kMenuCount; ++i)
            if (i != litIndex)
                QVERIFY2(normal(window->Label1[i]), qPrintable(QString::number(i)));

        // Moving again over the same control changes no colour.
        std::vector<std::unique_ptr<PaletteChanges>> changes;
        // The counters are attached only now, after the first highlight, so they start from zero
        // for the second move.
        for (QLabel *label : window->Label1)
            changes.push_back(std::make_unique<PaletteChanges>(label));
        // The pointer shifts by one pixel so that there is a real movement within the same
        // control. Setting the same colours again would cause needless repainting.
        QTest::mouseMove(target, target->rect().center() + QPoint(1, 1));
        QVERIFY(lit(window->Label1[litIndex]));
        for (const auto &change : changes)
            QCOMPARE(change->count, 0);

        // The picture and the title band are controls themselves, so this covers leaving a label
        // for another widget; the next test covers the bare window.
        QWidget *elsewhere = control(*window, away);
        QTest::mouseMove(elsewhere, elsewhere->rect().center());
        QTRY_VERIFY(normal(window->Label1[litIndex]));
        for (QLabel *label : window->Label1)
            QVERIFY(normal(label));
    }

    void movingOverTheWindowClearsTheHighlight()
    {
        auto window = shownWindow();
        QTest::mouseMove(window->Label1[2], window->Label1[2]->rect().center());
        QTRY_VERIFY(lit(window->Label1[2]));
        // Between the icons and the labels nothing is placed but the window itself.
        QTest::mouseMove(window.get(), QPoint(204, 150));
        // The point's x of 204 falls in the gap: the icons end at 168 + 32 = 200 and the labels
        // begin at 208.
        QTRY_VERIFY(normal(window->Label1[2]));
    }
};

// Supplies main() with a QApplication, the one handed to OverviewMain() through qApp. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
