#pragma once

#include "question/ObjectWindowLayout.h"

#include "Platform/CommandBar.h"

#include <QWidget>

class CommandBarWidget;
class QFrame;

// What the five object windows share: a sizable window without minimise and maximise buttons,
// loaded (registered with AppWindows()) as it is made and named after its class, the toolbar
// "Main" with the groove under it, Esc and the close box unloading it, the normal pointer on
// activation, the outer size and place kept in twips, and the resize rule (the class's minimum
// only while the window is shown, then the class's content layout).
//
// A creator writes the members in its order (Properties, FileName, ButtonIndex...), then shows
// the window. Writing FileName loads the object, sizes the window and centres it; a missing or
// failing file is reported and leaves the window empty, for its creator to show.
//
// The index of the object button that opened the window is also the dynamic property
// "ButtonIndex", so the unload gives that button of the question window its released look.
class ObjectWindowFrame : public QWidget
{
    Q_OBJECT

public:
    ~ObjectWindowFrame() override;

    // The question window's object button bound to the window; negative for none (the default).
    int ButtonIndex() const { return m_buttonIndex; }
    void SetButtonIndex(int index);

    virtual void SetFileName(const QString &fileName) = 0;
    virtual void SetProperties(const QString &properties) = 0;

    // Outer size and place in twips.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    void SetSize(int width, int height);
    void Move(int left, int top);
    // The client area.
    int ScaleWidth() const { return m_width - ObjectFrameWidth; }
    int ScaleHeight() const { return m_height - ObjectFrameHeight; }

    // Centres the window on its screen, its top-left corner kept on the screen.
    void CentreOnScreen();

    // Runs on every change of size or state and at the first display.
    void Form_Resize();

    CommandBar &toolBar() { return m_bar; }
    CommandBarWidget *ActiveBar21 = nullptr;

    // Unloads the window (deleted once control is back in the event loop).
    void Unload();

protected:
    ObjectWindowFrame(const QString &className, const QString &designCaption, QSize designSize,
                      ObjectWindowClass windowClass, int barHeight, QWidget *owner);

    // Makes the widget of the toolbar once the class has added its bands and tools.
    void createToolBarWidget();
    // The "Chiudi" tool every object window has, with its id in the band.
    static void addCloseTool(CommandBand &band, int id);

    // The class's layout of its content, run while the window is shown, after the minimum.
    virtual void layoutContent() = 0;
    // A tool of the bar was clicked.
    virtual void toolClicked(int id) { Q_UNUSED(id) }

    // The steps every load starts with: false (after "Impossibile trovare il file specificato.")
    // when the file is not there.
    bool fileExists(const QString &fileName);
    // "Si è verificato un errore (n) durante il caricamento del file.", then the description
    // when withDescription.
    void showLoadError(int number, const QString &description, bool withDescription);

    // Checks tool FullScreen of band "Main" when the window is maximised.
    void checkFullScreenTool();
    // Maximises a normal window, gives any other its normal size back.
    void toggleFullScreen();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    CommandBar m_bar;

private:
    void applyGeometry();
    void watchKeys(QObject *object);

    ObjectWindowClass m_class;
    QFrame *m_lines[2] {};
    int m_barHeight;
    int m_buttonIndex = -1;
    int m_width;
    int m_height;
    int m_left = 0;
    int m_top = 0;
    int m_resizing = 0;
};
