/*
 * Checks that SetSystemLock turns a window full screen and keeps it on top, and that unlocking
 * restores what was there before. IsSystemLocked takes no window, so the lock is state shared by
 * the whole process; the tests therefore end unlocked, or else the next one would start locked.
 */
#include "core/LockedMode.h"

#include "support/FakeMainWindow.h"

#include <QTest>
#include <QWindow>

class TestLockedMode : public QObject
{
    Q_OBJECT

private slots:
    void lockingGoesFullScreenOnTopAndUnlockingGivesItBack()
    {
        FakeMainWindow window(true);
        QWindow *w = window.windowHandle();
        // Maximised differs from the normal state, so the last check proves that the earlier state
        // was remembered.
        w->showMaximized();
        SetSystemLock(window, true);
        QVERIFY(IsSystemLocked());
        QCOMPARE(w->windowStates(), Qt::WindowStates(Qt::WindowFullScreen));
        QVERIFY(w->flags().testFlag(Qt::WindowStaysOnTopHint));

        SetSystemLock(window, false);
        QVERIFY(!IsSystemLocked());
        QVERIFY(!w->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(w->windowStates(), Qt::WindowStates(Qt::WindowMaximized));
    }

    void shrinkingALockedWindowBringsItBack_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
        QTest::newRow("normal size") << int(Qt::WindowNoState);
    }
    void shrinkingALockedWindowBringsItBack()
    {
        QFETCH(int, state);
        FakeMainWindow window(true);
        QWindow *w = window.windowHandle();
        w->show();
        SetSystemLock(window, true);
        w->setWindowStates(Qt::WindowStates(state));
        // The window may be brought back through the event loop, so this polls while events are
        // processed instead of comparing at once.
        QTRY_COMPARE(w->windowStates(), Qt::WindowStates(Qt::WindowFullScreen));
        QVERIFY(w->isVisible());
        SetSystemLock(window, false);
    }

    void lockingTwiceWatchesOnceAndUnlockingWithoutALockIsHarmless()
    {
        FakeMainWindow window(true);
        window.windowHandle()->show();
        SetSystemLock(window, false);
        QVERIFY(!IsSystemLocked());
        SetSystemLock(window, true);
        SetSystemLock(window, true);
        // findChildren searches recursively, so an unrelated QObject parented to the window would
        // also break this count.
        QCOMPARE(window.windowHandle()->findChildren<QObject *>().size(), 1); // one watch
        QVERIFY(IsSystemLocked());
        // Locks do not nest: one unlock undoes the two calls above.
        SetSystemLock(window, false);
        QVERIFY(!IsSystemLocked());
    }

    void theLockEndsWithTheWindow()
    {
        {
            // The inner scope destroys the window while it is still locked, so the state must
            // clear without an unlock call.
            FakeMainWindow window(true);
            window.windowHandle()->show();
            SetSystemLock(window, true);
            QVERIFY(IsSystemLocked());
        }
        QVERIFY(!IsSystemLocked());
        SetSystemLock(false); // no main window: nothing to do
    }
};

QTEST_MAIN(TestLockedMode)
#include "tst_lockedmode.moc"
