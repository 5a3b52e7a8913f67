#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

struct HeaderLine;

// A picture box that keeps its drawing: what is drawn goes into an image the size of the box,
// which the box paints and keeps across repaints (a resize keeps what fits). It tells the mouse
// events its owner handles.
class DrawingBox final : public QWidget
{
    Q_OBJECT

public:
    explicit DrawingBox(QWidget *parent = nullptr);

    QColor backColour() const { return m_back; }
    void setBackColour(const QColor &colour);
    // The kept drawing; call update() after drawing into it.
    QImage &image();
    // Clears the drawing to the back colour.
    void clear();
    // A line in twips relative to the box, grey (128, 128, 128) or white, one pixel wide.
    void drawLine(const HeaderLine &line);
    // The sunken frame around a control of this box, given in twips.
    void drawBevel(const QRect &controlTwips);

signals:
    void mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QColor m_back = Qt::white;
};

// Draws a line given in twips into an image in pixels, grey or white.
void drawHeaderLine(QImage &image, const HeaderLine &line);
