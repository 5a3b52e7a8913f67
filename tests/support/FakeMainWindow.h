#pragma once

#include "core/MainWindowSurface.h"

#include "Platform/CommandBar.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QWindow>

#include <memory>

// A main window without widgets: the two toolbar controls with the stored layout, the menu
// items the core switches, a caption and, on request, a plain window for the locked mode. It
// installs itself as the main window for its lifetime.
class FakeMainWindow final : public MainWindowSurface
{
public:
    explicit FakeMainWindow(bool withWindow = false);
    ~FakeMainWindow() override;

    CommandBar &ActiveBar21() override { return m_bar21; }
    CommandBar &ActiveBar22() override { return m_bar22; }
    QAction *menuItem(const QString &name) override { return m_menus.value(name); }
    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override { m_caption = caption; }
    QImage &Picture2() override { return m_picture2; }
    bool loadLogoAnimation(const QString &path) override;
    void setLogoRunning(bool running) override { logoRunning = running; }
    QWindow *windowHandle() override { return m_window.get(); }
    QObject *eventTarget() override { return m_window.get(); }

    CommandBand &band(const QString &name) { return *m_bar21.band(name); }
    CommandTool &tool(const QString &band, const QString &name)
    {
        return *m_bar21.band(band)->tool(name);
    }

    QStringList loadedAnimations;
    bool logoRunning = false;

private:
    CommandBar m_bar21;
    CommandBar m_bar22;
    QHash<QString, QAction *> m_menus;
    std::vector<std::unique_ptr<QAction>> m_ownedMenus;
    QString m_caption;
    QImage m_picture2;
    std::unique_ptr<QWindow> m_window;
};
