#pragma once

#include "question/forms/ObjectWindowFrame.h"

class ImageView;
class QFrame;

// The picture window: a picture, or a rectangle cut out of it, at 50 to 200 percent; a picture
// larger than its box is dragged with the left button.
class ObjectWindow1Frm final : public ObjectWindowFrame
{
    Q_OBJECT

public:
    explicit ObjectWindow1Frm(QWidget *owner = nullptr);

    // Left, top, width and height of the part shown, in picture pixels; used by the next
    // FileName.
    void SetProperties(const QString &properties) override;
    void SetFileName(const QString &fileName) override;

    QFrame *Picture2 = nullptr;
    ImageView *ImageMan1 = nullptr;

protected:
    void layoutContent() override;
    void toolClicked(int id) override;

private:
    void setZoom(int zoom);
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

    bool m_hasProperties = false;
    QString m_cutOut[4];
    bool m_rendered = false;
    int m_renderedHeight = 0;
    bool m_dragging = false;
    float m_pressX = 0;
    float m_pressY = 0;
};
