#pragma once

#include <QStringList>

class QWidget;

// The texts of a window that do not show whole: every visible label, button, check box, option
// and drop-down (its longest entry) whose text needs more room than the control has, each named
// by its object name or class and its text. Empty when everything fits.
QStringList CutOffTexts(const QWidget *window);

// The buttons of a window that come nearer to its edge than margin pixels (or stand beyond it),
// each named as above with its distance to the nearest edge. Empty when every one keeps it.
QStringList ButtonsAtTheEdge(const QWidget *window, int margin);
