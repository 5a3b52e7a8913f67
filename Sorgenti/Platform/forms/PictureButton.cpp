/*
 * A tool button that keeps a 0 or 1 state of its own beside Qt's checked state. Only a click flips
 * it and sends Click; setState changes it silently.
 */
#include "PictureButton.h"

PictureButton::PictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(false);
    setAutoFillBackground(true);
    setBackColour(QColor(192, 192, 192));
    connect(this, &QToolButton::clicked, this, [this] {
        m_state = m_state == 0 ? 1 : 0;
        emit Click();
    });
}

void PictureButton::setPicture(const QPixmap &picture)
{
    setIcon(QIcon(picture));
    setIconSize(picture.size());
}

void PictureButton::setBackColour(const QColor &colour)
{
    m_backColour = colour;
    QPalette p = palette();
    // Button colours the face in styles that follow the palette, Window the background that Qt
    // fills by itself; both are set so that they match.
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    update();
}

void PictureButton::setCaption(const QString &caption)
{
    // A tool button draws its text as plain text: questionnaire captions stay as written.
    setText(caption);
    setToolTip(caption.toHtmlEscaped());
}
