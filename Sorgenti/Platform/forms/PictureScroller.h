#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

// A picture in a scrolling frame with a zoom kept as a percentage. The frame only asks for a
// zoom step (Ctrl with the mouse wheel, Ctrl with + or -); its owner decides and calls
// zoomIn()/zoomOut(), then RePosition().
class PictureScroller final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int ZoomStep = 25; // percent

    explicit PictureScroller(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    QImage picture() const { return m_picture; }
    int zoom() const { return m_zoom; }
    void zoomIn() { setZoom(m_zoom + ZoomStep); }
    void zoomOut() { setZoom(m_zoom - ZoomStep); }
    // Mode 5: the picture fitted into the frame (never enlarged) at the present zoom, shown from
    // its top-left corner. Other modes keep the view where it is and only redraw.
    void RePosition(int mode);
    // The picture's size on the screen, in pixels.
    QSize shownSize() const;

signals:
    void zoomInRequested();
    void zoomOutRequested();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setZoom(int percent);

    QImage m_picture;
    QLabel *m_view;
    int m_zoom = 100;
};
