#include "WindowFrames.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Set on a window shown with the helper type, and on one that keeps the manager's frame.
constexpr const char *HelperFrameProperty = "quoriloHelperFrame";
constexpr const char *ManagerFrameProperty = "quoriloManagerFrame";

template<typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply> ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's value as bytes; empty when the window has none of that type.
QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->type != type)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the window manager of the window's screen is Openbox: the window it names on the root
// window (EWMH's _NET_SUPPORTING_WM_CHECK) carries its name.
bool managedByOpenbox(xcb_connection_t *connection, xcb_window_t window)
{
    const auto tree
        = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return false;
    const QByteArray check = property(
        connection, tree->root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return false;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    const QByteArray name = property(connection, manager, atom(connection, "_NET_WM_NAME"),
                                     atom(connection, "UTF8_STRING"));
    return name == "Openbox";
}

bool asksForNoMinimiseOrMaximise(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    if (flags
        & (Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return false;
    if (window->property(ManagerFrameProperty).toBool())
        return false;
    return (flags & Qt::CustomizeWindowHint) || window->inherits("QMessageBox");
}

// Before the window is mapped (the window manager reads the type when it takes the window on):
// the tool bar type goes first, the types Qt gave follow for whoever reads on.
void askForFrame(QWidget *window)
{
    if (!asksForNoMinimiseOrMaximise(window))
        return;
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    if (!connection || !managedByOpenbox(connection, id))
        return;
    const xcb_atom_t typeName = atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    const QByteArray given = property(connection, id, typeName, XCB_ATOM_ATOM);
    QList<xcb_atom_t> types {toolbar};
    for (qsizetype at = 0; at + qsizetype(sizeof(xcb_atom_t)) <= given.size();
         at += sizeof(xcb_atom_t)) {
        xcb_atom_t type = 0;
        std::memcpy(&type, given.constData() + at, sizeof type);
        if (type != toolbar)
            types << type;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, typeName, XCB_ATOM_ATOM, 32,
                        uint32_t(types.size()), types.constData());
    xcb_flush(connection);
    window->setProperty(HelperFrameProperty, true);
}

class WindowFrames final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes before the window is mapped, its native window made.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                askForFrame(widget);
        }
        return false;
    }
};

} // namespace

void installWindowFrames()
{
    static QPointer<WindowFrames> frames;
    if (frames || !qApp)
        return;
    frames = new WindowFrames(qApp);
    qApp->installEventFilter(frames);
}

void keepWindowManagerFrame(QWidget *window)
{
    window->setProperty(ManagerFrameProperty, true);
}

bool windowManagerMaximises(const QWidget *window)
{
    return !window->property(HelperFrameProperty).toBool();
}
