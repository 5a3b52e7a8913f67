/*
 * Checks the list of loaded windows: the order in which they were added, how they leave it, and
 * how some of them follow the main window. A window leaves either through unload, which deletes it
 * later, or by being destroyed directly, and both ways announce it once through windowUnloaded.
 */
#include "core/forms/WindowRegistry.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

class TestWindowRegistry : public QObject
{
    Q_OBJECT

private slots:
    void loadingOrderAndUnload()
    {
        WindowRegistry registry;
        QStringList told;
        // The listener reads the object's name, so the signal has to come while that is still
        // possible, even for a window being deleted.
        connect(&registry, &WindowRegistry::windowUnloaded, this,
                [&told](QObject *w) { told << w->objectName(); });
        // A QPointer turns null when its widget is deleted, which lets the test tell "off the
        // list" from "deleted".
        QPointer<QWidget> a = new QWidget;
        QPointer<QWidget> b = new QWidget;
        auto *c = new QWidget;
        a->setObjectName(QStringLiteral("a"));
        b->setObjectName(QStringLiteral("b"));
        c->setObjectName(QStringLiteral("c"));
        registry.add(a);
        registry.add(b);
        registry.add(a); // loaded once
        registry.add(c);
        QCOMPARE(registry.windows(), (QList<QWidget *> {a, b, c}));

        registry.unload(b);
        QCOMPARE(registry.windows(), (QList<QWidget *> {a, c}));
        QVERIFY(b); // deleted once control is back in the event loop
        registry.unload(b); // no longer loaded: nothing
        // Delivers the pending deletions by hand, because no event loop runs inside the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b);

        delete c; // destroyed without an unload
        QCOMPARE(registry.windows(), QList<QWidget *> {a});
        // One entry for each window gone so far: the repeated unload of b added none.
        QCOMPARE(told, (QStringList {QStringLiteral("b"), QStringLiteral("c")}));
        delete a.data();
        QVERIFY(registry.windows().isEmpty());
    }

    void objectWindowsFollowTheMainWindow()
    {
        // Declared before the windows, so it is destroyed after them and still exists when they
        // go.
        WindowRegistry registry;
        QWidget object;
        object.setObjectName(QStringLiteral("ObjectWindow1Frm"));
        QWidget other;
        other.setObjectName(QStringLiteral("MessageFrm"));
        registry.add(&object);
        registry.add(&other);
        object.show();
        other.show();
        // Only the window named as an object window is minimized; the message window stays as it
        // is. The second call, with the flags swapped, restores it.
        registry.followMainWindow(true, false);
        QVERIFY(object.isMinimized());
        QVERIFY(!other.isMinimized());
        registry.followMainWindow(false, true);
        QVERIFY(!object.isMinimized());
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
