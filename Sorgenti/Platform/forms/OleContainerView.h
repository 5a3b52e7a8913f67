#pragma once

#include "Platform/OleContainer.h"

#include <QWidget>

// The embedded-object container as a control: since no program here can draw the object, it
// shows the object's caption (its window's title), the title of the file it was read from and
// a sentence saying that the object cannot be shown on this system.
class OleContainerView : public QWidget
{
    Q_OBJECT

public:
    explicit OleContainerView(QWidget *parent = nullptr);

    OleContainer &container() { return m_container; }
    const OleContainer &container() const { return m_container; }

    // The lines the control shows, in order.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OleContainer m_container;
};
