#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the respondent's input off the controls of a window while its cover stands over them:
// the keys, clicks, wheel turns, drops and typed text that reach the window or any control of it
// are dropped. Tab and Shift+Tab pass the controls under the cover by, on to the next control
// in their direction that is not covered, and a control a click reaches under it hands the
// keyboard to the cover; neither takes the focus for a moment. What the cover holds, and every
// other window, are left alone, and nothing is held while the cover is hidden. It watches the
// whole application, since a control that held the mouse or the keyboard when the cover came up
// goes on receiving them.
class CoverGuard final : public QObject
{
public:
    // Made with the window as its parent, and so gone with it.
    CoverGuard(QWidget *window, QWidget *cover);

    // Whether widget lies under the cover as it stands now: the window itself or a control of it,
    // not the cover or what it holds.
    bool covers(const QWidget *widget) const;

    // The control Tab (next) or Shift+Tab reaches from `from` along its window's chain, passing
    // by what the cover covers; null when there is none but from.
    QWidget *nextTabStop(QWidget *from, bool next) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_cover;
};
