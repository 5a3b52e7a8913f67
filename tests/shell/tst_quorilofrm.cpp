/*
 * Builds the player's main window inside the test process and checks its menus, tool bands, status
 * band and reactions. Each test makes its own QuoriloFrm and calls Load() before looking at
 * anything, mostly with an empty command line. While the window lives, MainWindow() returns it and
 * AppStatusBar() writes to its labels and bars; once it is destroyed both let go of it, so the
 * window is a local of each test. Where message boxes matter, a ScriptedMessages is declared
 * before the window; it records the boxes and supplies the answers queued in it.
 */
#include "shell/ExecuteCommand.h"
#include "shell/QuoriloFrm.h"

#include "Platform/CommandBar.h"
#include "Platform/forms/AnimatedPicture.h"
#include "Platform/forms/CaptionProgressBar.h"
#include "Platform/forms/ClockLabel.h"
#include "Platform/forms/RichTextControl.h"
#include "core/Environment.h"
#include "core/MainWindowSurface.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"
#include "core/forms/WindowRegistry.h"
#include "question/forms/MainStatusTools.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// There is no init() or cleanup() here. A test that changes an application-wide object has to put
// it back itself, as exitAsksTheExitPassword() does with the questionnaire.
class TestQuoriloFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        ShowWelcomeWindow = false;
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items"); // name|caption|shortcut|enabled at start
        // The items stand in menu order, so one that moved fails like one that changed. The last
        // field is the state with no questionnaire open: opening, options and exit are enabled,
        // while saving, closing and printing are not.
        QTest::newRow("File") << QStringLiteral("&File")
                              << QStringList {
                                     QStringLiteral("mnuF_Open|&Apri...||1"),
                                     QStringLiteral("mnuF_Save|&Salva|Shift+F12|0"),
                                     QStringLiteral("mnuF_SaveAs|Sa&lva con nome...|F12|0"),
                                     QStringLiteral("mnuF_Close|&Chiudi||0"),
                                     QStringLiteral("-"),
                                     QStringLiteral("mnuF_Options|Op&zioni...||1"),
                                     QStringLiteral("mnuF_PrintPreview|&Anteprima di stampa...||0"),
                                     QStringLiteral("mnuF_Print|&Stampa...||0"),
                                     QStringLiteral("-"),
                                     QStringLiteral("mnuF_Exit|&Esci||1"),
                                 };
        // The pause item carries its key name in the caption, after a tab, where Qt menus draw the
        // shortcut. It has no shortcut of its own, so the field after the caption is empty.
        QTest::newRow("Questionario") << QStringLiteral("&Questionario")
                                      << QStringList {
                                             QStringLiteral("mnuQ_Begin|&Inizia...|F5|0"),
                                             QStringLiteral("mnuQ_Pause|&Pausa\tPause||0"),
                                             QStringLiteral("mnuQ_Finish|&Termina|Shift+F5|0"),
                                             QStringLiteral("-"),
                                             QStringLiteral("mnuQ_Options|&Opzioni...|Shift+F11|0"),
                                         };
        QTest::newRow("?") << QStringLiteral("&?")
                           << QStringList {
                                  QStringLiteral("mnuH_Contents|&Sommario e indice||1"),
                                  QStringLiteral("mnuH_Search|&Cerca...||1"),
                                  QStringLiteral("-"),
                                  QStringLiteral("mnuH_QuoriloonWeb|Quorilo sul &Web...||1"),
                                  QStringLiteral("mnuH_Updates|&Aggiornamenti...||1"),
                                  QStringLiteral("mnuH_Polverana|&Test gratuiti...||1"),
                                  QStringLiteral("-"),
                                  QStringLiteral("mnuH_About|&Informazioni su...||1"),
                              };
    }
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QuoriloFrm window;
        window.Load(QString());
        // The menu is found by its caption, ampersand included. It stays null when none matches,
        // and the check after the loop stops the test before it is used.
        QMenu *found = nullptr;
        for (QAction *top : window.menuBar()->actions()) {
            if (top->text() == menu)
                found = top->menu();
        }
        QVERIFY(found);
        // Every action is turned into the same form as the expected rows, so a single comparison
        // covers names, captions, shortcuts, states and order.
        QStringList actual;
        for (const QAction *item : found->actions()) {
            if (item->isSeparator()) {
                actual.append(QStringLiteral("-"));
                continue;
            }
            actual.append(item->objectName() + QLatin1Char('|') + item->text() + QLatin1Char('|')
                          + item->shortcut().toString() + QLatin1Char('|')
                          + (item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0')));
        }
        QCOMPARE(actual, items);
    }

    void loadWithoutACommandLine()
    {
        ScriptedMessages boxes;
        QuoriloFrm window;
        window.Load(QString());
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorilo Player"));
        // MainWindow() returns the MainWindowSurface part of the window, whose address can differ
        // from that of the whole object; the cast brings both sides to the same type.
        QCOMPARE(MainWindow(), static_cast<MainWindowSurface *>(&window));
        QCOMPARE(boxes->shown.size(), 0);
        CommandBand *main = window.ActiveBar21().band(QStringLiteral("barMain"));
        QVERIFY(main->isVisible());
        QVERIFY(!window.ActiveBar21().band(QStringLiteral("barTest"))->isVisible());
        // With no questionnaire open there is nothing to start or print, so of the three tools
        // checked here only the one for opening is enabled.
        QVERIFY(!main->tool(QStringLiteral("mnuStart"))->isEnabled());
        QVERIFY(!main->tool(QStringLiteral("mnuPrint"))->isEnabled());
        QVERIFY(main->tool(QStringLiteral("mnuOpen"))->isEnabled());
        // The tool holds the window's own AniGIF1 widget, so what is loaded into that member is
        // what the band shows.
        QCOMPARE(main->tool(QStringLiteral("mnuAnimation"))->hosted(), window.AniGIF1);
        QVERIFY(!window.ActiveBar21().picture().isNull());
    }

    void theStatusBandIsTheMainWindowsWhileItLives()
    {
        {
            // The inner block ends the window's life before the last checks, which need the state
            // without a window.
            QuoriloFrm window;
            window.Load(QString());
            QCOMPARE(window.ProgressBar1[0]->caption(), QStringLiteral(" Quorilo Player 2000"));
            AppStatusBar().Message(QStringLiteral("Seleziona la risposta..."));
            // Percentages are rounded to the nearest whole number: 49.5 gives 50, where cutting
            // off would give 49, and 33.3 gives 33.
            AppStatusBar().FillPercent(49.5);
            AppStatusBar().FillPercent2(33.3);
            // The message is shown with a blank in front that the caller did not pass.
            QCOMPARE(window.ProgressBar1[0]->caption(),
                     QStringLiteral(" Seleziona la risposta..."));
            QCOMPARE(window.ProgressBar1[0]->value(), 50);
            QCOMPARE(window.ProgressBar1[1]->value(), 33);
            // The colours are changed first so that the reset has something to undo.
            window.ProgressBar1[1]->setColours(Qt::red, Qt::red);
            AppStatusBar().Reset2();
            QCOMPARE(window.ProgressBar1[1]->value(), 0);
            QCOMPARE(window.ProgressBar1[1]->endColour(), QColor(0, 255, 255));
            // Reset2() concerns the second bar alone; the first keeps its 50.
            QCOMPARE(window.ProgressBar1[0]->value(), 50);
            CommandBand *status = window.ActiveBar22().band(QStringLiteral("barStatus"));
            QCOMPARE(status->tool(QStringLiteral("Message"))->hosted(), window.ProgressBar1[0]);
            QCOMPARE(status->tool(QStringLiteral("FillOcx2"))->hosted(), window.ProgressBar1[1]);
            QCOMPARE(status->tool(QStringLiteral("QuestionTime"))->hosted(), window.LabelExt1[1]);
        }
        // The window is gone: the in-memory band takes over again.
        AppStatusBar().Message(QStringLiteral("dopo"));
        QCOMPARE(AppStatusBar().Message(), QStringLiteral("dopo"));
        // The window takes itself out on destruction, so no pointer to a dead window is left
        // behind.
        QVERIFY(!MainWindow());
    }

    // The question clock as a test shows it: fitted to its first caption, then ticking to
    // captions of other digits and lengths, in the regular or the bold closing style.
    void theClockLabelHoldsItsWholeCaption_data()
    {
        // The tool is fitted once, to "first". The captions in "later" are then set without
        // another call of fitClockTool(), as they are when the clock ticks.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<bool>("alternate");
        QTest::newRow("one minute counting down")
            << QStringLiteral("01:00")
            << QStringList {QStringLiteral("00:59"), QStringLiteral("00:08")} << false;
        // In many fonts a 1 is narrower than a 0, so a width taken from the drawn text "11:11"
        // alone could be too small for "00:00".
        QTest::newRow("narrow digits, then wide ones")
            << QStringLiteral("11:11") << QStringList {QStringLiteral("00:00")} << false;
        QTest::newRow("bold near the end")
            << QStringLiteral("01:05") << QStringList {QStringLiteral("00:48")} << true;
        // Passing the hour takes the caption from five characters to eight, so the label has to
        // hold a longer text than the one it was fitted to.
        QTest::newRow("counting past the hour")
            << QStringLiteral("59:58")
            << QStringList {QStringLiteral("59:59"), QStringLiteral("01:00:00"),
                            QStringLiteral("08:48:08")}
            << false;
        QTest::newRow("hours, bold")
            << QStringLiteral("10:00:00") << QStringList {QStringLiteral("08:08:08")} << true;
    }
    void theClockLabelHoldsItsWholeCaption()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, later);
        QFETCH(bool, alternate);
        QuoriloFrm window;
        window.Load(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MainStatusTools tools(&window);
        ClockLabel *clock = window.LabelExt1[1];
        // Tells whether the caption is on screen in full. Pending layout requests are delivered
        // first, since the sizes would otherwise be those of the caption before. A false result is
        // no failure yet: the callers repeat the question until it holds or their time runs out.
        const auto holds = [&](const QString &caption) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
            if (clock->text() != caption || !clock->isVisible())
                return false;
            // Whole inside the label's own margins, and not clipped by the tool around it.
            const int drawn = clock->fontMetrics().horizontalAdvance(caption);
            // geometry() is in the parent's coordinates, like the parent's rect(), so the two can
            // be compared directly. The margin is taken off on both sides: with a contents width
            // of 60 and a margin of 2 the text may be 56 wide.
            const QRect inParent = clock->geometry();
            return drawn <= clock->contentsRect().width() - 2 * clock->margin()
                && clock->sizeHint().width() <= clock->width()
                && clock->parentWidget()->rect().contains(inParent);
        };
        // The style comes before the fitting because bold text is wider. fitClockTool() comes
        // last, when style, caption and visibility are all settled.
        tools.setClockAlternateStyle(1, alternate);
        tools.setClockCaption(1, first);
        tools.setToolVisible(QStringLiteral("QuestionTime"), true);
        tools.recalcLayout();
        tools.fitClockTool(1);
        QTRY_VERIFY2(holds(first), qPrintable(first));
        for (const QString &caption : later) {
            tools.setClockCaption(1, caption);
            QTRY_VERIFY2(holds(caption), qPrintable(caption));
        }
    }

    void aCommandLineNotEndingInQrlIsRefused_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("another extension") << QStringLiteral("/home/anna/prova.zip");
        // The blank after .qrl is part of the text and is not trimmed, so this line counts as
        // having another ending.
        QTest::newRow("followed by a blank") << QStringLiteral("/home/anna/prova.qrl ");
    }
    void aCommandLineNotEndingInQrlIsRefused()
    {
        QFETCH(QString, commandLine);
        ScriptedMessages boxes;
        QuoriloFrm window;
        window.Load(commandLine);
        QCOMPARE(boxes->beeps, 1);
        // The message repeats the command line exactly as given, so in the second row a blank
        // stands before the full stop.
        QCOMPARE(boxes->texts(),
                 QStringList {QStringLiteral("Impossibile aprire il file ") + commandLine
                              + QLatin1Char('.')});
        QCOMPARE(boxes->shown.at(0).request.icon, MessageIcon::Information);
        // After the refusal the window is left as if started with no file: there is nothing to
        // start.
        QVERIFY(!window.ActiveBar21()
                     .band(QStringLiteral("barMain"))
                     ->tool(QStringLiteral("mnuStart"))
                     ->isEnabled());
    }

    void labelAndAnimationToolsGiveNoCommand()
    {
        QuoriloFrm window;
        window.Load(QString());
        window.show();
        // Unknown identifiers do nothing; the exit command closes the window.
        for (int id : {131, 132, 147, 148, 0, 99})
            ExecuteCommand(CommandId(id));
        QVERIFY(window.isVisible());
        // Here the exit comes from the tool band instead of the menu. No questionnaire is open, so
        // no password is asked and the window closes within trigger().
        window.ActiveBar21()
            .band(QStringLiteral("barMain"))
            ->tool(QStringLiteral("mnuExit"))
            ->action()
            ->trigger();
        QVERIFY(!window.isVisible());
    }

    void exitAsksTheExitPassword_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("password");
        // One entry for each input box, in the order they appear: std::nullopt is a box that was
        // cancelled, an empty string one answered with nothing typed.
        QTest::addColumn<QList<std::optional<QString>>>("typed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("asked");
        using Typed = QList<std::optional<QString>>;
        // A password is set but the path is empty. The path decides whether a questionnaire is
        // open, so nothing is asked.
        QTest::newRow("no questionnaire")
            << QString() << QStringLiteral("segreta") << Typed {} << true << 0;
        QTest::newRow("no exit password")
            << QStringLiteral("/tmp/a.qrl") << QString() << Typed {} << true << 0;
        QTest::newRow("right password, any case")
            << QStringLiteral("/tmp/a.qrl") << QStringLiteral("segreta")
            << Typed {QStringLiteral("SEGRETA")} << true << 1;
        // A wrong password asks again instead of giving up, hence two boxes; cancelling the second
        // keeps the window open.
        QTest::newRow("wrong, then cancelled")
            << QStringLiteral("/tmp/a.qrl") << QStringLiteral("segreta")
            << Typed {QStringLiteral("no"), std::nullopt} << false << 2;
        QTest::newRow("empty answer cancels")
            << QStringLiteral("/tmp/a.qrl") << QStringLiteral("segreta") << Typed {QString()}
            << false << 1;
    }
    void exitAsksTheExitPassword()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        QFETCH(QList<std::optional<QString>>, typed);
        QFETCH(bool, closed);
        QFETCH(int, asked);
        ScriptedMessages boxes;
        // The answers have to be queued before the exit is triggered, because the boxes take them
        // while trigger() is still running.
        for (const auto &t : typed)
            boxes->inputs.enqueue(t);
        QuoriloFrm window;
        window.Load(QString());
        // Only the two fields the exit looks at are filled in, after Load(); no file is opened,
        // and the path need not exist.
        AppQuestionnaire().data().QuestionnairePath = path;
        AppQuestionnaire().data().QuestionnaireOptions.Passwords[0] = password;
        window.menuItem(QStringLiteral("mnuF_Exit"))->trigger();
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the path and the password to the tests that follow.
        AppQuestionnaire().clear();
        QCOMPARE(boxes->inputsShown.size(), asked);
        QCOMPARE(window.isVisible(), !closed);
    }

    void objectWindowsFollowTheMainWindow()
    {
        QuoriloFrm window;
        window.Load(QString());
        // Both are plain widgets that differ only in their object names, so the name alone decides
        // which one follows the main window.
        QWidget picture;
        picture.setObjectName(QStringLiteral("ObjectWindow1Frm"));
        QWidget other;
        other.setObjectName(QStringLiteral("AboutFrm"));
        AppWindows().add(&picture);
        AppWindows().add(&other);
        picture.show();
        other.show();
        window.setWindowState(Qt::WindowMinimized);
        // The change of state reaches the window as an event, so it is waited for. By then the
        // other window has had the same chance to follow and must not have done so.
        QTRY_VERIFY(picture.isMinimized());
        QVERIFY(!other.isMinimized());
        window.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(!picture.isMinimized());
        // Following means being restored, not copying the state: the main window is maximized, but
        // the picture goes back to its normal size.
        QVERIFY(!picture.isMaximized());
    }

    void scratchTextControlErrors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("boxes");
        // Error 321 is swallowed, while any other number, such as 20029, is shown in a box with
        // the control's own text.
        QTest::newRow("321 is silent") << 321 << 0;
        QTest::newRow("others are told") << 20029 << 1;
    }
    void scratchTextControlErrors()
    {
        QFETCH(int, number);
        QFETCH(int, boxes);
        ScriptedMessages shown;
        QuoriloFrm window;
        window.Load(QString());
        QVERIFY(!window.TXTextControl1()->isVisible());
        // Both are integers, so the expected width is 233 pixels.
        QCOMPARE(window.TXTextControl1()->width(), 3500 / 15);
        // The handler answers through this pointer, so it has to run before emit returns. It
        // suppresses the control's own report in both rows, whether or not the window shows a box.
        bool suppress = false;
        emit window.TXTextControl1()->Error(number, QStringLiteral("Testo non valido"), &suppress);
        QVERIFY(suppress);
        QCOMPARE(shown->shown.size(), boxes);
        if (boxes) {
            QCOMPARE(shown->texts().at(0), QStringLiteral("Testo non valido"));
            QCOMPARE(shown->shown.at(0).request.icon, MessageIcon::Warning);
        }
    }

    void webItemsAskFirst()
    {
        ScriptedMessages boxes;
        // Cancel is queued beforehand, so the item ends at the question and does not go on to the
        // browser its text announces.
        boxes->answers.enqueue(MessageAnswer::Cancel);
        QuoriloFrm window;
        window.Load(QString());
        window.menuItem(QStringLiteral("mnuH_Updates"))->trigger();
        QCOMPARE(boxes->shown.size(), 1);
        QCOMPARE(boxes->shown.at(0).request.buttons, MessageButtons::OkCancel);
        // The text is checked only up to the version number and from behind it, so the test holds
        // for whatever version the program reports.
        QVERIFY(boxes->texts().at(0).startsWith(
            QStringLiteral("Quorilo Player ora caricherà il tuo browser per connettersi ad "
                           "Internet e verificare la disponibilità di un nuovo aggiornamento del "
                           "programma.\nLa versione corrente che stai utilizzando è ")));
        QVERIFY(boxes->texts().at(0).endsWith(
            QStringLiteral(".\nPremi il pulsante Ok per continuare.")));
    }

    void theLogoIsLoadedFromTheReservedFolder()
    {
        QuoriloFrm window;
        window.Load(QString());
        // The build draws Reserved/logo.dat before the tests run.
        QVERIFY(window.AniGIF1->isLoaded());
        // Loading alone is not enough: the tool that holds the picture must be visible in the band
        // too.
        QVERIFY(window.ActiveBar21()
                    .band(QStringLiteral("barMain"))
                    ->tool(QStringLiteral("mnuAnimation"))
                    ->isVisible());
    }
};

// The windows need a QApplication, and this macro creates one for the whole run, so
// application-wide state passes from one test to the next.
QTEST_MAIN(TestQuoriloFrm)
#include "tst_quorilofrm.moc"
