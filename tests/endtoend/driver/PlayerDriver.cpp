// The driver the end-to-end tests load into the real player (QUORILO_TEST_DRIVER). It connects
// to the test's local socket (QUORILO_TEST_DRIVER_SOCKET) and answers one JSON request per line:
// what the windows show, and the mouse and key input a person would give. Input is answered at
// once and sent from the event loop afterwards, since a click may open a modal box whose own
// loop then serves the next requests; input for a widget is sent once its window is on the
// screen, as a person sees it before clicking or typing.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

bool shown(const QWidget *widget)
{
    return widget->isVisible();
}

QList<QWidget *> topWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (shown(widget))
            windows.append(widget);
    }
    return windows;
}

// A window by its object name or its exact title; "~text" matches a title containing text and
// ".Class" a window of that class. The modal window on top wins over others that match.
QWidget *findWindow(const QString &key)
{
    QWidget *found = nullptr;
    for (QWidget *window : topWindows()) {
        bool match = false;
        if (key.startsWith(u'~'))
            match = window->windowTitle().contains(key.mid(1));
        else if (key.startsWith(u'.'))
            match = window->inherits(key.mid(1).toLatin1().constData());
        else
            match = window->objectName() == key || window->windowTitle() == key;
        if (!match)
            continue;
        if (!found || window == QApplication::activeModalWidget())
            found = window;
    }
    return found;
}

QString textOf(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (widget->isWindow())
        return widget->windowTitle();
    for (const char *name : {"plainText", "text", "caption"}) {
        const QVariant value = widget->property(name);
        if (value.isValid() && value.canConvert<QString>())
            return value.toString();
    }
    return {};
}

QJsonObject describe(const QWidget *widget, int depth = 0)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QJsonObject entry {
        {QStringLiteral("name"), widget->objectName()},
        {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
        {QStringLiteral("text"), textOf(widget)},
        {QStringLiteral("toolTip"), widget->toolTip()},
        {QStringLiteral("visible"), widget->isVisible()},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("x"), origin.x()},
        {QStringLiteral("y"), origin.y()},
        {QStringLiteral("w"), widget->width()},
        {QStringLiteral("h"), widget->height()},
        {QStringLiteral("depth"), depth},
    };
    // The size the widget asks for to show all it holds (a list's longest entry, say).
    const QSize hint = widget->sizeHint();
    entry.insert(QStringLiteral("hint"), QJsonArray {hint.width(), hint.height()});
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        entry.insert(QStringLiteral("checked"), button->isChecked());
    // A mark's state, as the program keeps it, and the entry the keyboard is on in a list.
    if (const QVariant tag = widget->property("Tag"); tag.isValid())
        entry.insert(QStringLiteral("tag"), tag.toString());
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        entry.insert(QStringLiteral("current"), view->currentIndex().data().toString());
    if (const auto *tabs = qobject_cast<const QTabWidget *>(widget))
        entry.insert(QStringLiteral("index"), tabs->currentIndex());
    if (const auto *pages = qobject_cast<const QStackedWidget *>(widget))
        entry.insert(QStringLiteral("index"), pages->currentIndex());
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        entry.insert(QStringLiteral("index"), combo->currentIndex());
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        entry.insert(QStringLiteral("items"), items);
    }
    if (const auto *menu = qobject_cast<const QMenu *>(widget)) {
        // A popup's entries where they show on screen, for a click where a person clicks.
        QJsonArray entries;
        for (QAction *action : menu->actions()) {
            const QRect box = menu->actionGeometry(action);
            const QPoint at = menu->mapToGlobal(box.topLeft());
            // A submenu's entry goes by the submenu's name when it has none of its own.
            QString name = action->objectName();
            if (name.isEmpty() && action->menu())
                name = action->menu()->objectName();
            entries.append(QJsonObject {{QStringLiteral("name"), name},
                                        {QStringLiteral("text"), action->text()},
                                        {QStringLiteral("enabled"), action->isEnabled()},
                                        {QStringLiteral("checked"), action->isChecked()},
                                        {QStringLiteral("separator"), action->isSeparator()},
                                        {QStringLiteral("x"), at.x()},
                                        {QStringLiteral("y"), at.y()},
                                        {QStringLiteral("w"), box.width()},
                                        {QStringLiteral("h"), box.height()}});
        }
        entry.insert(QStringLiteral("entries"), entries);
    }
    if (widget->isWindow()) {
        entry.insert(QStringLiteral("title"), widget->windowTitle());
        // The X11 window, for what the window manager sets on it.
        entry.insert(QStringLiteral("winId"), QString::number(widget->winId()));
        // The colour the window shows the keyboard's focus in (selections, focus rings).
        entry.insert(QStringLiteral("highlight"),
                     widget->palette().color(QPalette::Highlight).name());
        // The frame the window manager drew, and the part of the screen windows may take.
        const QRect frame = widget->frameGeometry();
        entry.insert(QStringLiteral("frame"),
                     QJsonArray {frame.x(), frame.y(), frame.width(), frame.height()});
        if (const QScreen *screen = widget->screen()) {
            const QRect area = screen->availableGeometry();
            entry.insert(QStringLiteral("available"),
                         QJsonArray {area.x(), area.y(), area.width(), area.height()});
            entry.insert(QStringLiteral("scale"), screen->devicePixelRatio());
        }
        entry.insert(QStringLiteral("modal"), widget == QApplication::activeModalWidget());
        entry.insert(QStringLiteral("active"), widget->isActiveWindow());
    }
    return entry;
}

void collect(const QWidget *widget, int depth, QJsonArray &out)
{
    out.append(describe(widget, depth));
    for (const QObject *child : widget->children()) {
        const auto *childWidget = qobject_cast<const QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            collect(childWidget, depth + 1, out);
    }
}

// The index-th shown widget inside window with that name, class and caption (without its "&"),
// each left out when empty; the window itself when all are.
QWidget *findWidget(QWidget *window, const QString &name, const QString &cls, const QString &text,
                    int index)
{
    if (name.isEmpty() && cls.isEmpty() && text.isEmpty())
        return window;
    int seen = 0;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *widget : all) {
        if (!name.isEmpty() && widget->objectName() != name)
            continue;
        if (!cls.isEmpty() && !widget->inherits(cls.toLatin1().constData()))
            continue;
        if (!widget->isVisible())
            continue;
        if (!text.isEmpty() && textOf(widget).remove(u'&') != text)
            continue;
        if (seen++ == index)
            return widget;
    }
    return nullptr;
}

Qt::KeyboardModifiers modifiersOf(const QString &text)
{
    Qt::KeyboardModifiers modifiers;
    if (text.contains(QLatin1String("ctrl")))
        modifiers |= Qt::ControlModifier;
    if (text.contains(QLatin1String("shift")))
        modifiers |= Qt::ShiftModifier;
    if (text.contains(QLatin1String("alt")))
        modifiers |= Qt::AltModifier;
    return modifiers;
}

Qt::Key keyOf(const QString &name)
{
    static const QHash<QString, Qt::Key> keys {
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("F1"), Qt::Key_F1},
        {QStringLiteral("F5"), Qt::Key_F5},
        {QStringLiteral("F11"), Qt::Key_F11},
        {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("PageDown"), Qt::Key_PageDown},
        {QStringLiteral("PageUp"), Qt::Key_PageUp},
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
    };
    if (const auto it = keys.find(name); it != keys.end())
        return it.value();
    if (name.size() == 1)
        return Qt::Key(name.at(0).toUpper().unicode());
    return Qt::Key_unknown;
}

// A text as the characters a person types one by one: a character outside the Basic
// Multilingual Plane is one keystroke, not two halves.
QStringList typedCharacters(const QString &text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? 2
            : 1;
        characters << text.mid(i, length);
        i += length - 1;
    }
    return characters;
}

// One character typed as the window system delivers it. An ASCII character has its key; a
// Latin-1 letter has the key of a national keyboard (Qt names it by its capital, as "ò" comes
// with Qt::Key_Ograve); any other character arrives as text with no key, as a compose sequence
// or an input method gives it. Qt's own test helpers know keys for ASCII only.
void typeCharacter(QWidget *receiver, const QString &character, Qt::KeyboardModifiers modifiers)
{
    const char32_t code = character.toUcs4().value(0);
    if (code < 0x80) {
        QTest::keyClicks(receiver, character, modifiers);
        return;
    }
    Qt::Key key = Qt::Key_unknown;
    if (code <= 0xff) {
        const char32_t capital = QChar::toUpper(code);
        key = Qt::Key(capital <= 0xff ? capital : code);
    }
    QTest::sendKeyEvent(QTest::Click, receiver, key, character, modifiers);
}

// Whether a person can reach the widget: its window is shown by the window system (exposed)
// and the widget has an area there. Just after a window is shown the window manager may still
// give it, for a moment, the size it was created with instead of the one the program asked
// for (a message box with buttons 0 pixels high): a click then would miss.
bool onScreen(const QWidget *widget)
{
    const QWindow *window = widget->window()->windowHandle();
    return window && window->isExposed() && !widget->rect().isEmpty();
}

// The widget a person clicks for an action: its tool button or menu entry, else none.
QWidget *widgetOfAction(const QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && widget->isVisible() && !qobject_cast<QMenu *>(widget))
            return widget;
    }
    return nullptr;
}

class Driver : public QObject
{
public:
    explicit Driver(const QString &socketName)
    {
        m_socket.connectToServer(socketName);
        if (!m_socket.waitForConnected(10000)) {
            std::fprintf(stderr, "test driver: no test at %s\n", qPrintable(socketName));
            return;
        }
        connect(&m_socket, &QLocalSocket::readyRead, this, &Driver::serve);
        // The test may already have written its first request.
        QTimer::singleShot(0, this, &Driver::serve);
    }

private:
    void serve()
    {
        // Requests are taken one at a time: an answer is written before the next is read, even
        // when a modal loop opened by an earlier input serves this one.
        while (m_socket.canReadLine()) {
            const QByteArray line = m_socket.readLine();
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            QJsonObject reply = handle(request);
            if (!reply.contains(QStringLiteral("ok")))
                reply.insert(QStringLiteral("ok"), true);
            m_socket.write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            m_socket.flush();
        }
    }

    // An input is carried out by the event loop after its answer is written, so that one that
    // opens a modal window does not hold the answer back. The test asks whether every input
    // has begun before its next step: once begun, an input has either ended or waits in the
    // modal loop it opened, the loop that serves the asking request. An input for a widget
    // begins once the widget is on the screen (onScreen); one for a widget that has gone
    // begins at once, and finds it gone.
    template<typename Input> void post(const QPointer<QWidget> &target, Input input)
    {
        ++m_posted;
        deliver(target, std::function<void()>(input), 0);
    }

    void deliver(const QPointer<QWidget> &target, const std::function<void()> &input, int delayMs)
    {
        QTimer::singleShot(delayMs, this, [this, target, input] {
            if (target && !onScreen(target)) {
                deliver(target, input, 10);
                return;
            }
            ++m_started;
            input();
        });
    }

    static QJsonObject failure(const QString &text)
    {
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
    }

    QJsonObject handle(const QJsonObject &request)
    {
        const QString op = request.value(QStringLiteral("op")).toString();
        if (op == QLatin1String("tops")) {
            // The modal window on top first, the one a person's input goes to.
            QJsonArray windows;
            const QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible())
                windows.append(describe(modal));
            for (const QWidget *window : topWindows()) {
                if (window != modal)
                    windows.append(describe(window));
            }
            return {{QStringLiteral("windows"), windows},
                    {QStringLiteral("modal"), modal ? modal->objectName() : QString()}};
        }
        if (op == QLatin1String("pending"))
            return {{QStringLiteral("inputs"), m_posted - m_started}};
        if (op == QLatin1String("grab")) {
            const QString file = request.value(QStringLiteral("file")).toString();
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            if (!screen.save(file, "PNG"))
                return failure(QStringLiteral("cannot write ") + file);
            return {};
        }

        // The keyboard alone, as a person without a mouse uses it: keys go where the window
        // system sends them (an open menu, else the focus), and what has the focus is asked.
        if (op == QLatin1String("focus")) {
            // The active window too: keys typed go nowhere while it holds no focus.
            const QWidget *active = QApplication::activeWindow();
            const QString activeName = active ? active->objectName() : QString();
            const QWidget *focus = QApplication::focusWidget();
            if (!focus)
                return {{QStringLiteral("none"), true}, {QStringLiteral("active"), activeName}};
            QJsonObject entry = describe(focus);
            entry.insert(QStringLiteral("active"), activeName);
            entry.insert(QStringLiteral("window"), focus->window()->objectName());
            entry.insert(QStringLiteral("windowClass"),
                         QString::fromLatin1(focus->window()->metaObject()->className()));
            return entry;
        }
        if (op == QLatin1String("press") || op == QLatin1String("typeHere")) {
            const Qt::KeyboardModifiers modifiers
                = modifiersOf(request.value(QStringLiteral("mods")).toString());
            const Qt::Key key = keyOf(request.value(QStringLiteral("key")).toString());
            const QString keys = request.value(QStringLiteral("keys")).toString();
            if (op == QLatin1String("press") && key == Qt::Key_unknown)
                return failure(QStringLiteral("unknown key"));
            post(nullptr, [op, key, keys, modifiers] {
                const auto receiver = [] {
                    if (QWidget *popup = QApplication::activePopupWidget())
                        return popup;
                    if (QWidget *focus = QApplication::focusWidget())
                        return focus;
                    return QApplication::activeWindow();
                };
                if (op == QLatin1String("press")) {
                    if (QWidget *to = receiver())
                        QTest::keyClick(to, key, modifiers);
                    return;
                }
                for (const QString &character : typedCharacters(keys)) {
                    if (QWidget *to = receiver())
                        typeCharacter(to, character, modifiers);
                }
            });
            return {};
        }

        const QString windowKey = request.value(QStringLiteral("window")).toString();
        QWidget *window = findWindow(windowKey);
        if (!window)
            return failure(QStringLiteral("no window ") + windowKey);
        if (op == QLatin1String("tree")) {
            QJsonArray widgets;
            collect(window, 0, widgets);
            return {{QStringLiteral("widgets"), widgets}};
        }
        if (op == QLatin1String("actions")) {
            QJsonArray actions;
            for (const QAction *action : window->findChildren<QAction *>()) {
                actions.append(QJsonObject {{QStringLiteral("name"), action->objectName()},
                                            {QStringLiteral("text"), action->text()},
                                            {QStringLiteral("enabled"), action->isEnabled()},
                                            {QStringLiteral("visible"), action->isVisible()},
                                            {QStringLiteral("checked"), action->isChecked()}});
            }
            return {{QStringLiteral("actions"), actions}};
        }
        if (op == QLatin1String("action")) {
            const QString name = request.value(QStringLiteral("name")).toString();
            QAction *action = window->findChild<QAction *>(name);
            if (!action)
                return failure(QStringLiteral("no action ") + name);
            if (!action->isEnabled())
                return failure(QStringLiteral("action disabled ") + name);
            QPointer<QWidget> target = widgetOfAction(action);
            QPointer<QAction> guarded = action;
            post(target, [target, guarded] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton);
                else if (guarded)
                    guarded->trigger();
            });
            return {};
        }

        const QString name = request.value(QStringLiteral("name")).toString();
        const QString cls = request.value(QStringLiteral("class")).toString();
        const QString text = request.value(QStringLiteral("text")).toString();
        const int index = request.value(QStringLiteral("index")).toInt();
        QWidget *widget = findWidget(window, name, cls, text, index);
        if (!widget)
            return failure(
                QStringLiteral("no widget %1/%2 #%3").arg(windowKey, name + cls + text).arg(index));
        if (op == QLatin1String("props"))
            return describe(widget);
        if (!widget->isEnabled())
            return failure(QStringLiteral("widget disabled ") + name);

        QPointer<QWidget> target = widget;
        const Qt::KeyboardModifiers modifiers
            = modifiersOf(request.value(QStringLiteral("mods")).toString());
        if (op == QLatin1String("click")) {
            const QString buttonName = request.value(QStringLiteral("button")).toString();
            const Qt::MouseButton button = buttonName == QLatin1String("right")
                ? Qt::RightButton
                : (buttonName == QLatin1String("middle") ? Qt::MiddleButton : Qt::LeftButton);
            const bool twice = request.value(QStringLiteral("double")).toBool();
            const std::optional<QPoint> given = request.contains(QStringLiteral("x"))
                ? std::optional<QPoint>(QPoint(request.value(QStringLiteral("x")).toInt(),
                                               request.value(QStringLiteral("y")).toInt()))
                : std::nullopt;
            post(target, [clicked = target, button, modifiers, given, twice] {
                if (!clicked)
                    return;
                // Where the widget is now that it is on the screen.
                QPoint at = given.value_or(clicked->rect().center());
                // The window system gives a click to the innermost widget under the pointer (a
                // scroll area's viewport, say), never to the widget that merely contains it.
                QPointer<QWidget> target = clicked;
                if (QWidget *inner = clicked->childAt(at)) {
                    at = inner->mapFrom(clicked.data(), at);
                    target = inner;
                }
                if (twice) {
                    // A double-click as the system delivers it: press, release, double, release.
                    QTest::mouseClick(target, button, modifiers, at);
                    if (target)
                        QTest::mouseDClick(target, button, modifiers, at);
                    if (target)
                        QTest::mouseRelease(target, button, modifiers, at);
                } else {
                    QTest::mouseClick(target, button, modifiers, at);
                }
            });
            return {};
        }
        if (op == QLatin1String("clickItem")) {
            // A list or grid's cell clicked where a person sees it: the row whose entry reads
            // item, in the column asked for.
            auto *view = qobject_cast<QAbstractItemView *>(widget);
            if (!view || !view->model())
                return failure(QStringLiteral("not a list or grid ") + name);
            const QString item = request.value(QStringLiteral("item")).toString();
            const int column = request.value(QStringLiteral("column")).toInt();
            const QAbstractItemModel *model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (model->index(row, c).data().toString() != item)
                        continue;
                    const QPersistentModelIndex index = model->index(row, column);
                    QPointer<QAbstractItemView> list = view;
                    const bool twice = request.value(QStringLiteral("double")).toBool();
                    post(view->viewport(), [list, index, twice] {
                        if (!list || !index.isValid())
                            return;
                        const QRect cell = list->visualRect(index);
                        QPointer<QWidget> port = list->viewport();
                        QTest::mouseClick(port, Qt::LeftButton, {}, cell.center());
                        if (twice && port)
                            QTest::mouseDClick(port, Qt::LeftButton, {}, cell.center());
                        if (twice && port)
                            QTest::mouseRelease(port, Qt::LeftButton, {}, cell.center());
                    });
                    return {};
                }
            }
            return failure(QStringLiteral("no entry \"%1\" in %2").arg(item, name));
        }
        if (op == QLatin1String("drag")) {
            const QPoint from(request.value(QStringLiteral("x")).toInt(),
                              request.value(QStringLiteral("y")).toInt());
            const QPoint to(request.value(QStringLiteral("tx")).toInt(),
                            request.value(QStringLiteral("ty")).toInt());
            post(target, [target, from, to] {
                if (!target)
                    return;
                QTest::mousePress(target, Qt::LeftButton, {}, from);
                constexpr int Steps = 8;
                for (int step = 1; step <= Steps && target; ++step) {
                    const QPoint at = from + (to - from) * step / Steps;
                    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
                                     Qt::LeftButton, {});
                    QApplication::sendEvent(target, &move);
                }
                if (target)
                    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
            });
            return {};
        }
        if (op == QLatin1String("type")) {
            const QString keys = request.value(QStringLiteral("keys")).toString();
            post(target, [target, keys, modifiers] {
                if (!target)
                    return;
                // Keys go where the keyboard's focus is, as the window system sends them: into
                // the widget, or the editor it opened for the first key (a grid's cell).
                for (const QString &character : typedCharacters(keys)) {
                    if (!target)
                        return;
                    QWidget *focus = QApplication::focusWidget();
                    QWidget *receiver = focus && (focus == target || target->isAncestorOf(focus))
                        ? focus
                        : target.data();
                    typeCharacter(receiver, character, modifiers);
                }
            });
            return {};
        }
        if (op == QLatin1String("key")) {
            const Qt::Key key = keyOf(request.value(QStringLiteral("key")).toString());
            if (key == Qt::Key_unknown)
                return failure(QStringLiteral("unknown key"));
            post(target, [target, key, modifiers] {
                if (!target)
                    return;
                // To the focus when it is inside the widget (an editor the widget opened).
                QWidget *focus = QApplication::focusWidget();
                QWidget *receiver = focus && target->isAncestorOf(focus) ? focus : target.data();
                QTest::keyClick(receiver, key, modifiers);
            });
            return {};
        }
        if (op == QLatin1String("choose")) {
            // A list entry chosen as a person does: the list opened, the entry clicked.
            auto *combo = qobject_cast<QComboBox *>(widget);
            if (!combo)
                return failure(QStringLiteral("not a list ") + name);
            const int entry = request.value(QStringLiteral("entry")).toInt();
            if (entry < 0 || entry >= combo->count())
                return failure(QStringLiteral("no entry %1").arg(entry));
            QPointer<QComboBox> list = combo;
            // The keyboard's way through a closed list, which the program sees as a choice:
            // from no choice the first Down shows the first entry.
            post(combo, [list, entry] {
                while (list && list->currentIndex() != entry) {
                    const int before = list->currentIndex();
                    QTest::keyClick(list, before < entry ? Qt::Key_Down : Qt::Key_Up);
                    if (list && list->currentIndex() == before)
                        break;
                }
            });
            return {};
        }
        return failure(QStringLiteral("unknown request ") + op);
    }

    QLocalSocket m_socket;
    qint64 m_posted = 0;
    qint64 m_started = 0;
};

} // namespace

extern "C" Q_DECL_EXPORT void quorilo_test_driver_start()
{
    const QString socketName = qEnvironmentVariable("QUORILO_TEST_DRIVER_SOCKET");
    if (socketName.isEmpty())
        return;
    // Owned by the application, so it ends with the program.
    auto *driver = new Driver(socketName);
    driver->setParent(qApp);
}
