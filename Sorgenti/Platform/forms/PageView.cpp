#include "PageView.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include "Platform/PageDocument.h"
#include "Platform/Units.h"

namespace {

constexpr int Gap = 12; // pixels round and between pages

} // namespace

PageView::PageView(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
{
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_canvas);
}

void PageView::setDocument(PageDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        connect(m_document, &PageDocument::previewChanged, this, &PageView::refresh);
        connect(m_document, &PageDocument::documentFinished, this, &PageView::refresh);
    }
    refresh();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    refresh();
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere in the view (on a page, between them) arrives here once, through the
    // viewport: pages and canvas leave their presses to it.
    emit mousePressed(event->button(), event->globalPosition().toPoint());
    QScrollArea::mousePressEvent(event);
}

void PageView::refresh()
{
    delete m_canvas->layout();
    for (QLabel *old : m_canvas->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        delete old;
    if (!m_document || m_document->pageCount() == 0 || m_document->isDocOpen()) {
        m_canvas->resize(1, 1);
        return;
    }
    const PageDocument &doc = *m_document;
    const double screenDpi = 1440.0 / twipsPerPixel();
    // Room for the pages inside the gaps and the frames of their labels.
    const QSize room = viewport()->size() - QSize(2 * Gap + 8, 2 * Gap + 8);
    const double pageW = doc.pageWidth() / 1440.0 * screenDpi; // pixels at 100 %
    const double pageH = doc.pageHeight() / 1440.0 * screenDpi;
    int first = doc.previewPage();
    int shown = 1;
    double zoom = doc.zoom() / 100.0;
    switch (doc.zoomMode()) {
    case PageDocument::ZoomWholePage:
        zoom = std::min(room.width() / pageW, room.height() / pageH);
        break;
    case PageDocument::ZoomTwoPages:
        shown = 2;
        first = std::max(1, std::min(first, doc.pageCount() - 1));
        zoom = std::min((room.width() - Gap) / (2 * pageW), room.height() / pageH);
        break;
    case PageDocument::ZoomThumbnails:
        shown = std::min(doc.pageCount(), 8);
        first = 1;
        zoom
            = std::min((room.width() - Gap * 3) / (4 * pageW), (room.height() - Gap) / (2 * pageH));
        break;
    case PageDocument::ZoomPageWidth:
        zoom = (room.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / pageW;
        break;
    default:
        break;
    }
    zoom = std::max(0.05, zoom);
    m_effectiveZoom = int(roundHalfEven(zoom * 100));
    const int columns = doc.zoomMode() == PageDocument::ZoomThumbnails ? 4 : shown;
    auto *grid = new QGridLayout(m_canvas);
    grid->setContentsMargins(Gap, Gap, Gap, Gap);
    grid->setSpacing(Gap);
    for (int i = 0; i < shown && first + i <= doc.pageCount(); ++i) {
        // The pages take no mouse input: a press on one goes to the canvas, which lives as
        // long as the view. A handler of mousePressed may change the pages shown (a zoom
        // chosen in a popup menu), and a page that received the press would then be deleted
        // while the press is still being delivered to it.
        auto *label = new QLabel(m_canvas);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QImage image = doc.pageImage(first + i, screenDpi * zoom, doc.previewMargins());
        label->setPixmap(QPixmap::fromImage(image));
        label->setFrameShape(QFrame::Box);
        grid->addWidget(label, i / columns, i % columns);
        label->show();
    }
    m_canvas->adjustSize();
}
