#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// The floating information window as the progress information writes it: tab 0 a grid of
// progress items, tab 1 the points of the question on the screen.
class InformationWindow
{
public:
    virtual ~InformationWindow();

    // Replaces the grid's rows (label, value) with redrawing suspended meanwhile, then makes
    // column 1 as wide as its widest text plus 45 twips.
    virtual void setProgressRows(const QList<QPair<QString, QString>> &rows) = 0;
    virtual void setTabVisible(int tab, bool visible) = 0;
    // The points for a right, a wrong and a null answer; the null line only when shown.
    virtual void setPoints(const std::array<QString, 3> &points, bool nullLineVisible) = 0;
    // Shows the window modeless, owned by the main window, and gives the focus back to the
    // question window (to its answer box for an open answer). Focus failures are ignored.
    virtual void showBesideQuestion(bool focusAnswerBox) = 0;
};
