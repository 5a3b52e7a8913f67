#pragma once

#include <QWidget>

// The hidden window that holds the shared popup menus; it is loaded at start and never shown.
class ContextMenusFrm : public QWidget
{
    Q_OBJECT

public:
    explicit ContextMenusFrm(QWidget *parent = nullptr);

    // 0 the start wizard, 1 a message window, 2 the evaluation window: the window that popped up
    // the message menu last.
    int ActiveForm = 0;
};
