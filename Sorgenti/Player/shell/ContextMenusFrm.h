#pragma once

#include "core/forms/SharedPopupMenus.h"

#include <QPointer>
#include <QWidget>

#include <array>

class PreviewMenuHost;
class QAction;
class QMenu;

// The hidden window that holds the shared popup menus; it is loaded at start and never shown.
// While it exists it is the program's SharedPopupMenus and pops up the preview window's menu.
class ContextMenusFrm : public QWidget, public SharedPopupMenus
{
    Q_OBJECT

public:
    explicit ContextMenusFrm(QWidget *parent = nullptr);
    ~ContextMenusFrm() override;

    // 0 the start wizard, 1 a message window, 2 the evaluation window: the window whose text
    // control the message menu acts on. It keeps its value until it is set again.
    int ActiveForm = 0;

    QMenu *mnuMessage = nullptr;
    QAction *mnuM_Copy = nullptr;
    QAction *mnuM_Print = nullptr;
    QMenu *mnuReportPrint = nullptr;
    QAction *mnuR_PrintPreview = nullptr;
    QAction *mnuR_Print = nullptr;
    QMenu *mnuReportExport = nullptr;
    std::array<QAction *, 2> mnuR_Text {}; // 0 plain text, 1 delimited text
    QAction *mnuR_HTML = nullptr;

    // SharedPopupMenus
    void setMessageTarget(int activeForm, RichTextControl *control) override;
    void setActiveForm(int activeForm) override;
    void setMessageCopyCaption(const QString &caption) override;
    void popupMessageMenu(const QPoint &globalPos) override;
    void popupReportPrintMenu(QWidget *owner, const QPoint &globalPos) override;
    void popupReportExportMenu(QWidget *owner, const QPoint &globalPos) override;
    // The preview window's menu, acting on host.
    void popupPreviewMenu(PreviewMenuHost &host, const QPoint &globalPos);

    // The control the message menu acts on now, or nullptr.
    RichTextControl *messageTarget() const;
    // The window that owns the report menus' dialogs while one of them is up.
    QWidget *reportOwner() const { return m_reportOwner; }
    void setReportOwner(QWidget *owner) { m_reportOwner = owner; }

    // The items' handlers.
    void mnuM_Copy_Click();
    void mnuM_Print_Click();
    void mnuR_PrintPreview_Click();
    void mnuR_Print_Click();
    void mnuR_Text_Click(int index);
    void mnuR_HTML_Click();

private:
    void printReport(int action);
    // Steps of every export: the save dialog, an existing file removed; empty when it stopped.
    QString chooseExportFile(const QString &defaultExt, const QString &filter);

    std::array<QPointer<RichTextControl>, 3> m_targets;
    QPointer<QWidget> m_reportOwner;
    SharedPopupMenus *m_previousMenus = nullptr;
};
