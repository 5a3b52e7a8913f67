#pragma once

#include <QColor>
#include <QToolButton>

// A two-state picture button: state 1 released, 0 pressed. A click flips the state first and
// then tells Click, so the handler reads the state the click left. The look (picture, back
// colour) is the owner's to set for each state.
class PictureButton final : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);

    int state() const { return m_state; }
    void setState(int state) { m_state = state == 0 ? 0 : 1; }
    void setPicture(const QPixmap &picture);
    QColor backColour() const { return m_backColour; }
    void setBackColour(const QColor &colour);
    // The caption, also the tool tip; set as plain text.
    void setCaption(const QString &caption);

signals:
    void Click();

private:
    int m_state = 1;
    QColor m_backColour;
};
