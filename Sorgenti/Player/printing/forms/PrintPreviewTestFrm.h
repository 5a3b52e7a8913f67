#pragma once

#include <QColor>
#include <QDialog>

#include "PreviewMenu.h"

class CommandBar;
class CommandBarWidget;
class CommandTool;
class PageDocument;
class PageView;
class QComboBox;
class QFrame;

// The print preview: shows the finished document of VSPrinter1 page by page, with paging, zoom,
// margins, full screen, print and close on its toolbar and popup menu. The caller lays the
// document out on VSPrinter1, shows the window modally, reads ShowPrintWindow once it hides and
// deletes it. The window also draws the report rule at the end of every page of VSPrinter1.
class PrintPreviewTestFrm : public QDialog, public PreviewMenuHost
{
    Q_OBJECT

public:
    explicit PrintPreviewTestFrm(QWidget *parent = nullptr);
    ~PrintPreviewTestFrm() override;

    PageDocument *VSPrinter1 = nullptr; // the document shown
    PageDocument *VSPrinter2 = nullptr; // hidden, for measuring
    CommandBar *ActiveBar21 = nullptr;

    // True once the Print tool was used.
    bool ShowPrintWindow() const { return m_showPrintWindow; }
    // Set by the print job when a solutions copy is shown; kept, not used here.
    void SetPrintKeys(bool on) { m_printKeys = on; }
    bool PrintKeys() const { return m_printKeys; }

    void ExecutePreviewTool(const PreviewTool &tool) override;
    bool ApplyZoomCombo(const PreviewTool &tool) override;

    // PreviewMenuHost
    QWidget *hostWindow() override { return this; }
    PreviewMenuState previewMenuState() const override;
    void setZoomBoxText(const QString &text) override;
    void copyShownPage() override;
    void printShownPage() override;

    QComboBox *zoomBox() const { return m_zoomBox; }
    PageView *pageView() const { return m_view; }
    QString pageLabelText() const;
    CommandTool *tool(const QString &name) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void buildToolbar();
    void placeControls();
    void updatePageTools();
    void setPageLabel(int page, int count);
    void finishTool();
    int currentZoom() const;
    void onPageFinished();
    void onPageBegins();

    CommandBarWidget *m_toolbarWidget = nullptr;
    PageView *m_view = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QFrame *m_lines[2] = {nullptr, nullptr};
    bool m_showPrintWindow = false;
    bool m_printKeys = false;
    QSize m_normalSize;
    // Filling the screen in place of a maximise the window manager does not give.
    bool m_fillingScreen = false;
    QPoint m_normalPlace;
    // Report rule: what the end of a page changed, given back when the next one begins.
    QColor m_savedLineColor;
    int m_savedLeftMargin = 0;
    bool m_ruleSaved = false;
    int m_firstPageLeft = 0;
};
