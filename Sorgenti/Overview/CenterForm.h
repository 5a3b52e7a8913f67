#pragma once

class QWidget;

// Places a window in the middle of its screen: left = (screen width - window width) / 2 and
// top = (screen height - window height) / 2, in whole pixels, the halving truncated. The window's
// size is its frame's, title bar and border included.
void CenterForm(QWidget *form);
