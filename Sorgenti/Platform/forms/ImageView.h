#pragma once

#include <QImage>
#include <QWidget>

// A picture shown at a zoom from a view offset, as the picture windows need it: the offset is the
// picture point (in picture pixels) at the view's top-left corner; the visible size is the part
// of the picture that fits the view at the zoom. It reports the mouse in view pixels.
class ImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    // A new picture, shown from its top-left corner.
    void SetPicture(const QImage &picture);
    int PictureWidth() const { return m_picture.width(); }
    int PictureHeight() const { return m_picture.height(); }

    // Keeps only the rectangle `source` (picture pixels) of the picture. A rectangle without
    // width or height is not applied and answers false.
    bool CutOut(const QRect &source);

    // Percent, 100 at start.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);

    int ViewOffsetX() const { return m_offsetX; }
    int ViewOffsetY() const { return m_offsetY; }
    void SetViewOffsetX(int pixels);
    void SetViewOffsetY(int pixels);
    // Picture pixels that fit the view at the zoom (more than the picture when it is smaller).
    int VisibleWidth() const;
    int VisibleHeight() const;

    // Set when the picture is larger than its box and can be dragged.
    bool Scrollable() const { return m_scrollable; }
    void SetScrollable(bool scrollable) { m_scrollable = scrollable; }

    // The pointing hand while the picture is dragged; the default pointer otherwise.
    void SetDragPointer(bool on);

    void Redraw() { update(); }
    void Refresh() { repaint(); }

signals:
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in view pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    int m_zoom = 100;
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_scrollable = false;
};
