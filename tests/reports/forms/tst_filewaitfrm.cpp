/*
 * Takes the wait window through its whole life in one test: absent, created by the first failed
 * try, updated by the second and gone after unloading. The steps build on each other, so their
 * order matters.
 */
#include "reports/forms/FileWaitFrm.h"

#include "core/PlayerSettings.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The wait window as the wait drives it: loaded by its first count, counting, unloaded.
class TestFileWaitFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void theWindowCountsAndGoes()
    {
        // Stored before the first count creates the window; the label checked below shows this
        // 12.5 as 12 seconds.
        SaveRegistrySetting(EnvironmentSection(), QStringLiteral("TimeOut"),
                            QStringLiteral("12.5"));
        FileWaitForms forms;
        QVERIFY(!forms.window());
        forms.showFailedTries(QStringLiteral("1"));
        FileWaitFrm *window = forms.window();
        QVERIFY(window && window->isVisible());
        // 4905 x 1065 twips, wider only where our font needs it; every text shown whole.
        QCOMPARE(window->height(), 71);
        // At 15 twips to the pixel, 4905 gives 327 and 1065 gives the 71 above.
        QVERIFY(window->width() >= 327);
        for (QLabel *label : {window->Label1_0, window->Label1_1, window->Label1_2}) {
            QVERIFY(label->width() >= label->sizeHint().width());
            QVERIFY(window->rect().contains(label->geometry()));
        }
        QCOMPARE(window->Label1_0->text(),
                 QStringLiteral("In attesa di accedere al file (max 12 secondi)..."));
        QCOMPARE(window->Label1_1->text(), QStringLiteral("Attendere"));
        QCOMPARE(window->Label1_2->text(), QStringLiteral("Tentativi effettuati:"));
        QCOMPARE(window->Label2->text(), QStringLiteral("1"));
        forms.showFailedTries(QStringLiteral("2"));
        // The second count must reuse the window, not open another.
        QCOMPARE(forms.window(), window);
        QCOMPARE(window->Label2->text(), QStringLiteral("2"));
        forms.unload();
        QVERIFY(!forms.window());
        // Hidden top-level widgets are listed too, so merely hiding the window would fail here.
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }
};

QTEST_MAIN(TestFileWaitFrm)
#include "tst_filewaitfrm.moc"
