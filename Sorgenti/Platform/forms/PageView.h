#pragma once

#include <QPointer>
#include <QScrollArea>

#include "Platform/PageDocument.h"

// Shows the pages of a page document as its preview settings say: the page shown, the zoom
// percent or zoom mode (whole page, two pages, thumbnails, page width) and the margins. Each
// mouse press in the view is passed on once; its handlers may change what the view shows.
class PageView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    PageDocument *document() const { return m_document.data(); }
    void setDocument(PageDocument *document);

    // The zoom the pages are drawn at, in percent of their printed size.
    int effectiveZoom() const { return m_effectiveZoom; }

signals:
    void mousePressed(Qt::MouseButton button, const QPoint &globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();

    QPointer<PageDocument> m_document;
    QWidget *m_canvas;
    int m_effectiveZoom = 100;
};
