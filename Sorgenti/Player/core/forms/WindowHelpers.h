#pragma once

#include <QColor>
#include <QSize>

class QAbstractItemView;
class QComboBox;
class QPainter;
class QTableWidget;
class QWidget;
struct QuestionRecord;

// Window helpers shared by the dialogs and the question window.

// Moves the window to the middle of its screen in one step.
void CenterForm(QWidget *form);

// Gives a window the size wanted, or less where the screen's available area (less the frame
// the window manager draws round it) has not that much room, and centres the window with its
// frame in that area. The frame is that of a window the manager has already framed (the owner
// first), since a window not yet shown has none. Answers the size given.
QSize FitFormToScreen(QWidget *form, const QSize &wanted);

// A grid laid out for 16-pixel scroll bars: the last column gives up what wider ones take.
void FitLastGridColumn(QTableWidget *grid);

// Widens the list of a combo box so its longest item fits (never beyond the screen less 20
// pixels). True when the list is wide enough afterwards; false for an empty list.
bool FitComboDropDownWidth(QComboBox *combo);

// Selects the whole text of a text box or an editable combo box; other controls are left alone.
void SelectAllText(QWidget *control);

// Makes the row on which a list shows the keyboard's focus the row its window's buttons act on:
// when the list takes the focus other than by the mouse (Tab, an access key, a page or a window
// that hands it the focus), its current row, or its first row where it has none, becomes its
// selected row; and Enter in the list selects its current row before the window's default button
// acts, so that Enter opens the row with the focus frame also where Ctrl+Space has cleared its
// selection. Enter in a list with no current row leaves it as it is: the button acts on nothing
// chosen. A click takes the focus by the mouse and chooses the row clicked, as before.
void SelectCurrentRowForKeyboard(QAbstractItemView *list);

// The sunken frame (DrawBevel) around control as it stands, drawn on container: where a control
// placed in twips has been moved a pixel to keep its lines on a scaled screen, the frame moves
// with it.
void DrawBevelAround(QPainter &painter, const QWidget *container, const QWidget *control);

// Pops up submenu submenuIndex (from 0) of window's menu bar at the bottom-left corner of anchor,
// or at the mouse pointer without one. The menu's items act as they do in the menu bar.
void ShowPopupMenu(QWidget *window, int submenuIndex, QWidget *anchor = nullptr);

// The hover highlight of an answer text of the question on screen. The control's normal
// background colour is its "Tag" property (a colour value, red in the low byte; for a rich-text
// control a negative value is the control's usual background); keepHighlight says the answer is
// marked (choice) or set (matching), so it stays highlighted.
void HighlightChoice(QWidget *control, const QuestionRecord &question, bool keepHighlight,
                     bool hovering);

// The zoom effect between the status tool "InformationWindow" and the information window:
// opening runs from the tool to the window, closing from the window back to the tool.
void AnimateInfoWindow(QWidget *infoWindow, bool opening);
