#pragma once

#include "core/MainWindowSurface.h"
#include "core/StatusBar.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>

#include <array>
#include <memory>

class AnimatedPicture;
class CaptionProgressBar;
class ClockLabel;
class CommandBar;
class CommandBarWidget;
class CommandTool;
class ProgramCommandWindows;
class QFrame;
class QMdiArea;
class QMenu;
class RichTextControl;

// The player's main window: a maximised frame whose child windows (the question window of a
// running test) live in its workspace, with the menus, the toolbar with its bands barMain and
// barTest, the status band barStatus and the logo animation. Every menu item and tool gives its
// command to ExecuteCommand. It is the status band of AppStatusBar while it lives.
class QuoriloFrm final : public QMainWindow, public MainWindowSurface, public StatusBandTarget
{
    Q_OBJECT

public:
    explicit QuoriloFrm(QWidget *parent = nullptr);
    ~QuoriloFrm() override;

    // The loaded main window, or nullptr.
    static QuoriloFrm *instance();

    // Builds the bands, disables the questionnaire commands, shows the window maximised and
    // applies the command-line rule to commandLine (taken whole).
    void Load(const QString &commandLine);

    // Whether the player may close now: the open questionnaire's exit password, when it has
    // one, must be given.
    bool QueryUnload();

    QMdiArea *workspace() const { return m_workspace; }
    CommandBarWidget *toolbarWidget() const { return m_toolbarWidget; }
    CommandBarWidget *statusWidget() const { return m_statusWidget; }

    // MainWindowSurface
    CommandBar &ActiveBar21() override { return *m_activeBar21; }
    CommandBar &ActiveBar22() override { return *m_activeBar22; }
    QAction *menuItem(const QString &name) override;
    QString caption() const override;
    void setCaption(const QString &caption) override;
    QImage &Picture2() override { return m_picture2; }
    bool loadLogoAnimation(const QString &path) override;
    void setLogoRunning(bool running) override;
    QWindow *windowHandle() override;
    QObject *eventTarget() override { return this; }

    // StatusBandTarget: bar 0 is ProgressBar1(0), bar 1 ProgressBar1(1).
    void setValue(int bar, int value) override;
    int value(int bar) const override;
    void setCaption(int bar, const QString &caption) override;
    QString caption(int bar) const override;
    void setColours(int bar, const QColor &start, const QColor &end) override;
    QColor startColour(int bar) const override;
    QColor endColour(int bar) const override;
    void repaint() override;

    std::array<CaptionProgressBar *, 2> ProgressBar1 {};
    std::array<ClockLabel *, 2> LabelExt1 {};
    AnimatedPicture *AniGIF1 = nullptr;
    // The hidden scratch control for rich-text conversion and measuring, made when first asked
    // for (a start does not need it).
    RichTextControl *TXTextControl1();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Object windows follow the main window when it is minimised or maximised.
    void changeEvent(QEvent *event) override;

private:
    QAction *addItem(QMenu *menu, const char16_t *name, const char16_t *caption,
                     const QKeySequence &shortcut = {});
    void buildMenus();
    void buildToolbarArea();
    void buildStatusArea();
    void onToolClick(CommandTool *tool);
    void onStatusToolClick(CommandTool *tool);
    void onBandResize();
    void showWebMessage(const QString &text);
    void Unload();

    CommandBar *m_activeBar21;
    CommandBar *m_activeBar22;
    CommandBarWidget *m_toolbarWidget = nullptr;
    CommandBarWidget *m_statusWidget = nullptr;
    QFrame *m_line2 = nullptr;
    QMdiArea *m_workspace = nullptr;
    QImage m_picture2;
    QHash<QString, QAction *> m_menuItems;
    RichTextControl *m_textControl1 = nullptr;
    bool m_unloaded = false;
    // The windows the commands open, installed while the main window lives.
    std::unique_ptr<ProgramCommandWindows> m_commandWindows;
};
