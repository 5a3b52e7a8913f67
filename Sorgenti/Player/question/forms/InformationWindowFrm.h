#pragma once

#include "engine/services/InformationWindow.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>

class DrawingBox;
class QFrame;
class QLabel;
class QTabWidget;
class QTableWidget;

// The small floating window beside the question window with the progress of the test (page 0)
// and the points of the question on the screen (page 1). Closing it by the respondent parks it
// on the status band as the tool "InformationWindow"; the tool's click opens it again.
class InformationWindowFrm final : public QWidget, public InformationWindow
{
    Q_OBJECT

public:
    // A tool window owned by the main window (owner), not loaded yet.
    explicit InformationWindowFrm(QWidget *owner);
    ~InformationWindowFrm() override;

    // Places the window (its remembered place, else beside the animation tool) and marks it
    // loaded.
    void Load();
    bool Loaded() const { return m_loaded; }
    // Remembers the window's place for the rest of the program's run and releases it (deleted
    // once control is back in the event loop). Closing it then parks nothing.
    void Unload();
    // The respondent closes it (close box or double-click on the title band): it parks.
    void park();
    // The status tool's click: the opening animation, the window shown, the tool hidden.
    void reopen();

    // InformationWindow
    void setProgressRows(const QList<QPair<QString, QString>> &rows) override;
    void setTabVisible(int tab, bool visible) override;
    void setPoints(const std::array<QString, 3> &points, bool nullLineVisible) override;
    void showBesideQuestion(bool focusAnswerBox) override;

    QTabWidget *fpTabPro1 = nullptr;
    DrawingBox *Picture1 = nullptr; // the title band
    std::array<QFrame *, 2> Line1 {};
    QTableWidget *fpSpread1 = nullptr;
    std::array<QLabel *, 3> Label1 {};
    std::array<QLabel *, 3> Label2 {};

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ArrangeControls();
    void onPageShown(int page);
    void onBandPress(QMouseEvent *event);
    void onBandMove(QMouseEvent *event);
    void setStatusToolVisible(bool visible);
    void focusQuestionWindow(bool answerBox);

    bool m_loaded = false;
    bool m_arranged = false;
    bool m_activated = false;
    bool m_unloading = false;
    bool m_manualMove = false;
    QPoint m_dragOffset;
};

// The information window as the engine writes it: the window is created and loaded on first use
// and written through; once unloaded, the next use creates a fresh one.
class InformationWindowService final : public InformationWindow
{
public:
    explicit InformationWindowService(QWidget *owner);
    ~InformationWindowService() override;

    InformationWindowFrm *window() const;
    InformationWindowFrm *ensureLoaded();
    bool Loaded() const;
    void hide();
    void unload();

    void setProgressRows(const QList<QPair<QString, QString>> &rows) override;
    void setTabVisible(int tab, bool visible) override;
    void setPoints(const std::array<QString, 3> &points, bool nullLineVisible) override;
    void showBesideQuestion(bool focusAnswerBox) override;

private:
    QWidget *m_owner;
    QPointer<InformationWindowFrm> m_window;
};
