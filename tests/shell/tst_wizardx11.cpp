// The start wizard on a real X11 display: a private Xvfb server with a window manager
// (openbox), both started by the test. Every page is shown framed, with every text whole, the
// side picture's border on every side and the button row as far from either side, at 96 dpi and
// again, in a process of its own, at 120 dpi; with QUORILO_SCREENSHOTS naming a folder, a picture
// of each page and of the open calendar is kept there (those at 120 dpi in its folder "120dpi").
// A list field and a date field are then answered with the keyboard alone.

#include "Platform/Units.h"
#include "Platform/forms/PictureButton.h"
#include "Platform/forms/RichTextControl.h"
#include "Platform/forms/TypedGrid.h"
#include "engine/ReportOutputs.h"
#include "shell/WizardBeginTestFrm.h"
#include "support/LayoutOnScreen.h"
#include "support/PrivateDisplay.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// The least room, in pixels, between a button and the edge of its window.
constexpr int edgeMargin = 6;

const QString startMessage = QStringLiteral(
    "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Benvenuto} al questionario di prova.\\par "
    "Prima di iniziare compila i tuoi dati e scegli le opzioni.\\par }");

UserDataField field(const QString &name, qint16 type, const QString &defaultValue = {})
{
    UserDataField f;
    f.Name = name;
    f.FieldType = type;
    f.DefaultValue = defaultValue;
    f.MaxLength = 30;
    return f;
}

// Every field type, every option, every report kind.
Questionnaire fixture()
{
    Questionnaire q;
    q.QuestionnairePath = QStringLiteral("/home/prova/Questionari/Prova.qrl");
    q.QuestionCount = 30;
    q.QuestionnaireTexts.Messages[StartMessageIndex] = startMessage;
    q.UserDataFields.reset(1, 9);
    q.UserDataFields[1] = field(QStringLiteral("Cognome"), 2);
    q.UserDataFields[2] = field(QStringLiteral("Età"), 0, QStringLiteral("42"));
    q.UserDataFields[3] = field(QStringLiteral("Altezza"), 1, QStringLiteral("1.75"));
    q.UserDataFields[4] = field(QStringLiteral("Note"), 3);
    q.UserDataFields[5] = field(QStringLiteral("Codice"), 4);
    q.UserDataFields[5].MaskOrItems = QStringLiteral("##-??");
    q.UserDataFields[6] = field(QStringLiteral("Nato il"), 5, QStringLiteral("05/03/2001"));
    q.UserDataFields[7] = field(QStringLiteral("Ora"), 6, QStringLiteral("09:30:00"));
    q.UserDataFields[8] = field(QStringLiteral("Classe"), 7, QStringLiteral("b"));
    q.UserDataFields[8].MaskOrItems = QStringLiteral("a;b;c");
    q.UserDataFields[9] = field(QStringLiteral("Altro:"), 9, QStringLiteral("libero"));
    q.QuestionnaireOptions.QuestionsToPresent = -2;
    q.QuestionnaireOptions.MaxErrors = -2;
    q.QuestionnaireOptions.MaxHints = -2;
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        q.ReportSettings.ReportKindEnabled[std::size_t(kind)] = 1;
        ReportKindSettings &settings = q.ReportSettings.KindSettings[std::size_t(kind)];
        settings.AllowSkip = true;
        settings.FolderEditable = kind != 1;
        settings.NameEditable = true;
    }
    return q;
}

// The wizard on its data page alone, shown; it goes with this object.
class DataPageWizard
{
public:
    DataPageWizard()
    {
        BuildReportOutputList(m_questionnaire, m_reports);
        m_wizard = new WizardBeginTestFrm(m_questionnaire, m_reports);
        StartWizardPages pages;
        pages.ShowUserData = true;
        m_wizard->setPages(pages);
        m_wizard->show();
    }
    ~DataPageWizard() { delete m_wizard.data(); }
    DataPageWizard(const DataPageWizard &) = delete;
    DataPageWizard &operator=(const DataPageWizard &) = delete;

    WizardBeginTestFrm *window() const { return m_wizard.data(); }
    WizardBeginTestFrm *operator->() const { return m_wizard.data(); }

private:
    const Questionnaire m_questionnaire = fixture();
    ReportOutputList m_reports;
    QPointer<WizardBeginTestFrm> m_wizard;
};

// The keys of a row, written as QKeySequence names them and parted by blanks.
QStringList keyList(const char *text)
{
    return QString::fromLatin1(text).split(u' ');
}

// Sends a key named as QKeySequence names it ("Alt+Down", "Return") to target.
void sendKey(QWidget *target, const QString &key)
{
    const QKeyCombination combination = QKeySequence::fromString(key)[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

// The data page active, the keyboard in its grid, on the value of the field in row.
void goToField(const DataPageWizard &wizard, int row, const QString &shown)
{
    QVERIFY(QTest::qWaitForWindowActive(wizard.window(), 20000));
    TypedGrid *grid = wizard->fpSpread1;
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    grid->setCurrentCell(row, 1);
    QCOMPARE(grid->cellText(row, 1), shown);
}

// After the keys: nothing open, the value in the field in row, the keyboard back in the grid,
// on the next field after a last Enter, else on this one.
void checkBackInTheGrid(TypedGrid *grid, int row, const QStringList &keys, const QString &value)
{
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!grid->openEditor());
    QCOMPARE(grid->cellText(row, 1), value);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->currentRow(), keys.last() == QLatin1String("Return") ? row + 1 : row);
}

// The message page: the text box meets its frame and the title band at its top-left
// corner, and the copy and print button has the font of the buttons beside it.
void checkMessagePage(const WizardBeginTestFrm *wizard, const QImage &client)
{
    const RichTextControl *text = wizard->TXTextControl1;
    const QRect box
        = onScreen(QRect(text->mapTo(wizard, QPoint(0, 0)), text->size()), client, wizard);
    const QString gap = frameCornerGap(client, box);
    QVERIFY2(gap.isEmpty(), qPrintable(gap));
    // Below the band's bottom-left corner the screen shows the box, not the window.
    const QRect band = onScreen(wizard->Picture2->geometry(), client, wizard);
    const QColor below = client.pixelColor(band.left() + 1, band.bottom() + 1);
    QVERIFY2(below != wizard->palette().color(QPalette::Window),
             qPrintable(QStringLiteral("the band ends above the box at (%1, %2)")
                            .arg(band.left() + 1)
                            .arg(band.bottom() + 1)));
    const QFontInfo copy(wizard->CSCmdBtn1->font());
    const QFontInfo forward(wizard->Command1->font());
    QCOMPARE(copy.family(), forward.family());
    QCOMPARE(copy.pixelSize(), forward.pixelSize());
    QCOMPARE(copy.weight(), forward.weight());
}

} // namespace

class TestWizardX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!PrivateDisplay::unavailable().isEmpty())
            QSKIP(qPrintable(PrivateDisplay::unavailable()));
        prepareTestEnvironment();
        setTwipsPerPixel(0);
        QVERIFY2(waitForWindowManager(), "openbox manages no window");
    }

    // Every page in turn, framed by the window manager, and the calendar of the date cell.
    void everyPage()
    {
        ScriptedMessages messages;
        const Questionnaire questionnaire = fixture();
        ReportOutputList reports;
        BuildReportOutputList(questionnaire, reports);
        QPointer<WizardBeginTestFrm> wizard = new WizardBeginTestFrm(questionnaire, reports);
        StartWizardPages pages;
        pages.ShowMessage = pages.ShowUserData = pages.ShowOptions = true;
        pages.ShowReportDefault = pages.ShowReportText = pages.ShowReportTabText = true;
        pages.ShowReportHtml = true;
        wizard->setPages(pages);
        wizard->show();
        QVERIFY(framedByManager(wizard));
        QVERIFY(QTest::qWaitForWindowActive(wizard, 20000));
        const QStringList names {
            QStringLiteral("0-message.png"),     QStringLiteral("1-data.png"),
            QStringLiteral("2-options.png"),     QStringLiteral("3-report.png"),
            QStringLiteral("4-report-text.png"), QStringLiteral("5-report-delimited.png"),
            QStringLiteral("6-report-html.png"), QStringLiteral("7-ready.png")};
        for (int page = 0; page < 8; ++page) {
            QCOMPARE(wizard->CurrentPage(), page);
            settleEvents();
            // The page is inside the window: nothing of it is cut off by the frame.
            QVERIFY(wizard->fpTabProADO1->geometry().bottom() < wizard->Command1->y());
            QVERIFY(wizard->Command1->geometry().right() < wizard->width());
            if (page == 2)
                wizard->Combo1[2]->setFocus(); // its explanation, the longest, shown below
            settleEvents();
            const QStringList cut = CutOffTexts(wizard);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
            keepScreenshot(grabScreenArea(frameOnScreen(wizard)), names.at(page));
            const QImage client = grabClientArea(wizard);
            if (page == 0) {
                checkMessagePage(wizard, client);
                if (QTest::currentTestFailed())
                    return;
            }
            // The side picture shows its border whole, as in the result windows.
            const QStringList border = missingBorderLines(client, wizard->Picture1);
            QVERIFY2(border.isEmpty(), qPrintable(border.join(QStringLiteral(", "))));
            // The button row stands as far from the right side as from the left.
            const RowMargins margins = buttonRowMargins(wizard, client);
            QVERIFY2(margins.left > 0 && qAbs(margins.left - margins.right) <= 1,
                     qPrintable(QStringLiteral("left %1, right %2 screen pixels")
                                    .arg(margins.left)
                                    .arg(margins.right)));
            const QStringList near = ButtonsAtTheEdge(wizard, edgeMargin);
            QVERIFY2(near.isEmpty(), qPrintable(near.join(QStringLiteral(", "))));
            if (page == 1) {
                // The calendar of the date cell, open over the grid.
                TypedGrid *grid = wizard->fpSpread1;
                grid->setCurrentCell(5, 1);
                grid->editItem(grid->item(5, 1));
                auto *date = qobject_cast<GridDateEditor *>(grid->openEditor());
                QVERIFY(date);
                QTimer::singleShot(300, [wizard] {
                    auto *popup = QApplication::activePopupWidget()
                        ? qobject_cast<GridCalendarPopup *>(QApplication::activePopupWidget())
                        : nullptr;
                    QWidget *shown
                        = popup ? static_cast<QWidget *>(popup) : QApplication::activeModalWidget();
                    if (shown) {
                        const QRect both = frameOnScreen(wizard).united(frameOnScreen(shown));
                        keepScreenshot(grabScreenArea(both), QStringLiteral("1-calendar.png"));
                        shown->close();
                    }
                });
                date->openCalendar();
                grid->commitOpenEditor();
                QCOMPARE(grid->cellText(5, 1), QStringLiteral("05/03/2001"));
                grid->setFocus();
            }
            if (page < 7)
                QTest::mouseClick(wizard->Command1, Qt::LeftButton);
        }
        QVERIFY(messages->shown.isEmpty());
        delete wizard;
    }

    // The same pages at 120 dpi, where Qt scales them by 1.25.
    void at120Dpi()
    {
        const QString failed = runScaled(QStringLiteral("1.25"), {QStringLiteral("everyPage")},
                                         QStringLiteral("120dpi"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // The list field "Classe" with the keyboard alone: the keys of any editable drop-down open
    // its list and step through its entries, a typed text stays, Escape keeps what was there.
    void listFieldFromTheKeyboard_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("listOpened");
        QTest::addColumn<QString>("value");
        QTest::newRow("Alt+Down opens the list, Down steps, Enter picks and Enter moves on")
            << keyList("Alt+Down Down Return Return") << true << QStringLiteral("c");
        QTest::newRow("F4 opens the list, Up steps")
            << keyList("F4 Up Return Return") << true << QStringLiteral("a");
        QTest::newRow("in the open editor Down and Up step from the value shown")
            << keyList("F2 Down Up Up Return") << false << QStringLiteral("a");
        QTest::newRow("Alt+Down in the open editor opens the list")
            << keyList("F2 Alt+Down Down Return Return") << true << QStringLiteral("c");
        QTest::newRow("a typed text replaces the value and stays")
            << keyList("typed:4D Return") << false << QStringLiteral("4D");
        QTest::newRow("Escape closes the list and the editor, keeping the value")
            << keyList("Alt+Down Down Escape Escape") << true << QStringLiteral("b");
    }
    void listFieldFromTheKeyboard()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, listOpened);
        QFETCH(QString, value);
        ScriptedMessages messages;
        const DataPageWizard wizard;
        constexpr int classRow = 7;
        goToField(wizard, classRow, QStringLiteral("b"));
        if (QTest::currentTestFailed())
            return;
        TypedGrid *grid = wizard->fpSpread1;
        bool opened = false;
        // Where the window system sends a key: the open list, else the focus.
        const auto target = [] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup ? popup->focusWidget() : QApplication::focusWidget();
        };
        for (const QString &key : std::as_const(keys)) {
            QVERIFY2(target(), qPrintable(key));
            if (key.startsWith(QLatin1String("typed:"))) {
                for (const QChar c : key.mid(6))
                    QTest::keyClicks(target(), QString(c));
            } else {
                sendKey(target(), key);
            }
            settleEvents();
            if (QWidget *popup = QApplication::activePopupWidget()) {
                opened = true;
                // The list has the keyboard, on the entry the field shows.
                QVERIFY(popup->isAncestorOf(QApplication::focusWidget()));
            }
        }
        QCOMPARE(opened, listOpened);
        checkBackInTheGrid(grid, classRow, keys, value);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(messages->shown.isEmpty());
    }

    // The date field "Nato il" with the keyboard alone: F4 and Alt+Down open the calendar with
    // the keyboard on its days, the arrows and Page Up/Down move the date (across months),
    // Enter confirms it and Escape keeps the one there was.
    void dateFieldFromTheKeyboard_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("value");
        QTest::newRow("F4 opens the calendar, Right moves a day, Enter confirms and moves on")
            << keyList("F4 Right Return Return") << QStringLiteral("06/03/2001");
        QTest::newRow("Alt+Down in the open editor, Down a week, Page Down a month")
            << keyList("F2 Alt+Down Down PgDown Return Return") << QStringLiteral("12/04/2001");
        QTest::newRow("Left from the first day goes to the month before")
            << keyList("Alt+Down Home Left Return Return") << QStringLiteral("28/02/2001");
        QTest::newRow("Up a week, End to the month's last day, Page Up a month")
            << keyList("F4 Up End PgUp Return Return") << QStringLiteral("28/01/2001");
        QTest::newRow("Escape closes the calendar keeping the date, then the editor")
            << keyList("F4 Right Right Escape Escape") << QStringLiteral("05/03/2001");
        QTest::newRow("the editor closed while its calendar is open")
            << keyList("F2 Alt+Down Right editor:Escape") << QStringLiteral("05/03/2001");
    }
    void dateFieldFromTheKeyboard()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, value);
        ScriptedMessages messages;
        const DataPageWizard wizard;
        constexpr int dateRow = 5;
        goToField(wizard, dateRow, QStringLiteral("05/03/2001"));
        if (QTest::currentTestFailed())
            return;
        TypedGrid *grid = wizard->fpSpread1;

        // The calendar runs a loop of its own: the keys are sent from a timer, one at a time,
        // each where the window system would send it (the open calendar, else the focus).
        bool opened = false;
        bool leftOpen = false;
        QStringList focusInCalendar;
        qsizetype next = 0;
        // After a key that opens or closes the calendar the next waits until it has (a few
        // seconds at most), however slowly a loaded machine shows it.
        std::optional<bool> calendarAwaited;
        int waits = 0;
        QTimer driver;
        driver.setInterval(100);
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            if (calendarAwaited && *calendarAwaited != (popup != nullptr) && ++waits < 50)
                return;
            calendarAwaited.reset();
            waits = 0;
            if (popup) {
                opened = true;
                QWidget *focus = QApplication::focusWidget();
                focusInCalendar << (focus ? focus->objectName() : QStringLiteral("(none)"));
            }
            if (next == keys.size()) {
                // A calendar the keys left open is closed, so that the test goes on to fail.
                leftOpen = popup != nullptr;
                if (popup)
                    popup->close();
                driver.stop();
                return;
            }
            // Sent once this tick is over, as the window system's keys come: a key that
            // opens the calendar runs its loop there, and the ticks go on.
            const QString key = keys.at(next++);
            if (key == QLatin1String("F4") || key.startsWith(QLatin1String("Alt+")))
                calendarAwaited = true;
            else if (popup && (key == QLatin1String("Return") || key == QLatin1String("Escape")))
                calendarAwaited = false;
            else if (key.startsWith(QLatin1String("editor:")))
                calendarAwaited = false;
            QTimer::singleShot(0, this, [grid, key] {
                QWidget *shown = QApplication::activePopupWidget();
                if (key.startsWith(QLatin1String("editor:"))) {
                    auto *date = qobject_cast<GridDateEditor *>(grid->openEditor());
                    QVERIFY(date);
                    QTest::keyClick(date->edit(), Qt::Key_Escape);
                    return;
                }
                QWidget *target = shown ? shown->focusWidget() : QApplication::focusWidget();
                QVERIFY2(target, qPrintable(key));
                sendKey(target, key);
            });
        });
        driver.start();
        QTRY_VERIFY_WITH_TIMEOUT(!driver.isActive(), 20000);
        settleEvents();

        QVERIFY(opened);
        QVERIFY(!leftOpen);
        // While it was open, the keyboard was on its days.
        QCOMPARE(focusInCalendar, QStringList(focusInCalendar.size(), QStringLiteral("Days")));
        checkBackInTheGrid(grid, dateRow, keys, value);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(messages->shown.isEmpty());
    }
};

int main(int argc, char **argv)
{
    PrivateDisplay display(PrivateDisplay::WithWindowManager);
    QApplication app(argc, argv);
    TestWizardX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wizardx11.moc"
