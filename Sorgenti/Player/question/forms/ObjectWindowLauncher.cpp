/*
 * Opens the object windows for the engine and the question window. OpenAttachedObject asks create
 * for a target and writes its settings through the ObjectWindowTarget interface, and FrameTarget
 * passes them on to the real window. ShowObjectWindowFrame then shows it, either at once beside
 * the question or in an event loop of its own until it is unloaded. A window may go at any moment,
 * so it is held through QPointer and checked before use.
 */
#include "ObjectWindowLauncher.h"

#include "question/forms/ObjectWindow1Frm.h"
#include "question/forms/ObjectWindow2Frm.h"
#include "question/forms/ObjectWindow4Frm.h"
#include "question/forms/ObjectWindow5Frm.h"
#include "question/forms/ObjectWindow6Frm.h"

#include "core/LockedMode.h"
#include "core/MainWindowSurface.h"
#include "core/forms/WindowRegistry.h"

#include <QEventLoop>
#include <QPointer>

namespace {

// Passes the generic settings to one window and turns each into nothing once that window is
// deleted. The target does not own the window, whose deletion goes through its own unload.
class FrameTarget final : public ObjectWindowTarget
{
public:
    explicit FrameTarget(ObjectWindowFrame *window)
        : m_window(window)
    { }

    bool alive() const { return !m_window.isNull(); }

    void setCaption(const QString &caption) override
    {
        if (m_window)
            m_window->setWindowTitle(caption);
    }
    void setProperties(const QString &properties) override
    {
        if (m_window)
            m_window->SetProperties(properties);
    }
    void setAudioCd(bool audioCd) override
    {
        // Only the sound window has this setting; for the other classes the cast gives null and
        // the call does nothing.
        if (auto *sound = qobject_cast<ObjectWindow2Frm *>(m_window.data()))
            sound->SetAudioCd(audioCd);
    }
    void setFileName(const QString &fileName) override
    {
        if (m_window)
            m_window->SetFileName(fileName);
    }
    void setButtonIndex(int index) override
    {
        if (m_window)
            m_window->SetButtonIndex(index);
    }
    void setUnloadAtEnd(bool unloadAtEnd) override
    {
        if (auto *sound = qobject_cast<ObjectWindow2Frm *>(m_window.data()))
            sound->SetUnloadAtEnd(unloadAtEnd);
    }
    void show(bool modal, bool owned) override
    {
        if (m_window)
            ShowObjectWindowFrame(m_window, modal, owned);
    }

private:
    QPointer<ObjectWindowFrame> m_window;
};

QWidget *mainWidget()
{
    MainWindowSurface *main = MainWindow();
    return main ? qobject_cast<QWidget *>(main->eventTarget()) : nullptr;
}

} // namespace

ObjectWindowLauncher::ObjectWindowLauncher() = default;
ObjectWindowLauncher::~ObjectWindowLauncher() = default;

ObjectWindowFrame *ObjectWindowLauncher::createWindow(ObjectWindowClass windowClass)
{
    switch (windowClass) {
    case ObjectWindowClass::Picture:
        return new ObjectWindow1Frm;
    case ObjectWindowClass::Sound:
        return new ObjectWindow2Frm;
    case ObjectWindowClass::Video:
        return new ObjectWindow4Frm;
    case ObjectWindowClass::Document:
        return new ObjectWindow5Frm;
    case ObjectWindowClass::Ole:
        // Leaves the switch for the return below, which also serves any value outside the
        // enumeration.
        break;
    }
    return new ObjectWindow6Frm;
}

ObjectWindowTarget &ObjectWindowLauncher::create(ObjectWindowClass windowClass)
{
    // Targets of deleted windows are dropped before a new one is added, so the list does not grow
    // with each object opened. The cast holds because create is the one place that fills
    // m_targets, with FrameTarget objects. The returned reference outlives growth of the vector,
    // which moves the pointers and not the targets, but not a later create after its window has
    // gone.
    std::erase_if(m_targets, [](const std::unique_ptr<ObjectWindowTarget> &target) {
        return !static_cast<FrameTarget *>(target.get())->alive();
    });
    m_targets.push_back(std::make_unique<FrameTarget>(createWindow(windowClass)));
    return *m_targets.back();
}

void ObjectWindowLauncher::ShowObjectWindow(const MediaObject &object, int, int, int buttonIndex,
                                            bool modal, bool unloadAtEnd)
{
    OpenAttachedObject(object, buttonIndex, modal, unloadAtEnd, *this);
}

ObjectWindowLauncher &AppObjectWindowLauncher()
{
    static ObjectWindowLauncher launcher;
    return launcher;
}

void ShowObjectWindowFrame(ObjectWindowFrame *window, bool modal, bool owned)
{
    // A window unloaded while it was being configured is not shown.
    if (!window || !AppWindows().isLoaded(window))
        return;
    if (QWidget *main = owned ? mainWidget() : nullptr) {
        // The flags are passed again because setParent with a parent alone would make the window a
        // child widget inside the main window.
        if (window->parentWidget() != main)
            window->setParent(main, window->windowFlags());
    }
    // While the computer is locked to the player, its main window fills the screen on top of
    // every window that is not one of its dialogs or tool windows: the picture window, a window
    // of its own elsewhere, is a tool window then, so that it opens in front.
    if (IsSystemLocked() && window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    if (!modal) {
        // Opened beside the question, by its object button or icon: the keyboard stays in the
        // answer, where the respondent goes on typing; a click on the window gives it the keys.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        return;
    }
    // Modality takes effect when a window is shown, so it is set while the window is still hidden.
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<ObjectWindowFrame> shown = window;
    QEventLoop loop;
    const auto connection = QObject::connect(&AppWindows(), &WindowRegistry::windowUnloaded, &loop,
                                             [&loop, shown](QObject *unloaded) {
                                                 // The signal comes for any window in the registry;
                                                 // the loop ends for this one, or if this one has
                                                 // been deleted.
                                                 if (!shown || unloaded == shown.data())
                                                     loop.quit();
                                             });
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // The window may already have gone during show, and a quit sent before exec has no effect, so
    // the loop would then wait for nothing.
    if (shown && AppWindows().isLoaded(shown))
        loop.exec();
    QObject::disconnect(connection);
}
