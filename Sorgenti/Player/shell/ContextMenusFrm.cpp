/*
 * Holds the popup menus that several windows share and carries out their items. The constructor
 * builds the menus, connects the items and registers the object program-wide; the destructor takes
 * the registrations back. For the message menu a window registers its text control and sets
 * ActiveForm before the popup, and the items act on the control messageTarget() finds. The report
 * items hand their work to the engine's ReportWriters, the exports after getting a file name from
 * chooseExportFile.
 */
#include "ContextMenusFrm.h"

#include "MessagePrint.h"

#include "Platform/CommonDialogService.h"
#include "Platform/Cp1252.h"
#include "Platform/MessageService.h"
#include "Platform/PageDocument.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "Platform/forms/RichTextControl.h"
#include "core/CommonDialogs.h"
#include "core/Files.h"
#include "core/Questionnaire.h"
#include "engine/services/EngineServices.h"
#include "engine/services/ReportWriters.h"
#include "printing/forms/PreviewMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>

#include <memory>

namespace {

// The flags of the export save dialogs: ask before overwriting, no read-only box, the folder
// must exist.
constexpr qint32 exportDialogFlags = 2054;

// Read afresh for each report, so a changed setting counts from the next click; a mode other than
// 2 means no details.
bool reportWithDetails()
{
    return AppQuestionnaire().data().ReportSettings.ReportWindowMode == 2;
}

QMenu *makeMenu(QWidget *parent, const char *name, const char *caption)
{
    auto *menu = new QMenu(QLatin1String(caption), parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// Item captions are read as UTF-8, while makeMenu reads its own as Latin-1, so an accented letter
// needs different bytes in each. The menu owns the action.
QAction *makeItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace

ContextMenusFrm::ContextMenusFrm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ContextMenusFrm"));
    setAttribute(Qt::WA_DontShowOnScreen);

    mnuMessage = makeMenu(this, "mnuMessage", "Message");
    mnuM_Copy = makeItem(mnuMessage, "mnuM_Copy", "&Copia");
    mnuM_Print = makeItem(mnuMessage, "mnuM_Print", "&Stampa...");
    mnuReportPrint = makeMenu(this, "mnuReportPrint", "Report");
    mnuR_PrintPreview = makeItem(mnuReportPrint, "mnuR_PrintPreview", "&Anteprima di stampa...");
    mnuR_Print = makeItem(mnuReportPrint, "mnuR_Print", "&Stampa...");
    mnuReportExport = makeMenu(this, "mnuReportExport", "Report");
    mnuR_Text[0] = makeItem(mnuReportExport, "mnuR_Text0", "&Testo...");
    mnuR_Text[1] = makeItem(mnuReportExport, "mnuR_Text1", "&Delimitato...");
    mnuR_HTML = makeItem(mnuReportExport, "mnuR_HTML", "&HTML...");

    connect(mnuM_Copy, &QAction::triggered, this, &ContextMenusFrm::mnuM_Copy_Click);
    connect(mnuM_Print, &QAction::triggered, this, &ContextMenusFrm::mnuM_Print_Click);
    connect(mnuR_PrintPreview, &QAction::triggered, this,
            &ContextMenusFrm::mnuR_PrintPreview_Click);
    connect(mnuR_Print, &QAction::triggered, this, &ContextMenusFrm::mnuR_Print_Click);
    for (int index = 0; index < 2; ++index)
        connect(mnuR_Text[size_t(index)], &QAction::triggered, this,
                [this, index] { mnuR_Text_Click(index); });
    connect(mnuR_HTML, &QAction::triggered, this, &ContextMenusFrm::mnuR_HTML_Click);

    m_previousMenus = setAppSharedPopupMenus(this);
    // The stored function holds a bare this and must not outlive the object, so the destructor
    // clears it.
    setPreviewMenuPopup([this](PreviewMenuHost &host, const QPoint &globalPos) {
        popupPreviewMenu(host, globalPos);
    });
}

ContextMenusFrm::~ContextMenusFrm()
{
    setPreviewMenuPopup({});
    // If another object has registered since, it stays in place; putting m_previousMenus back
    // would push it out.
    if (AppSharedPopupMenus() == this)
        setAppSharedPopupMenus(m_previousMenus);
}

// Numbers outside 0 to 2 are ignored. The slot is a QPointer, so it turns null by itself when the
// control is destroyed, and the message items then do nothing.
void ContextMenusFrm::setMessageTarget(int activeForm, RichTextControl *control)
{
    if (activeForm >= 0 && activeForm < int(m_targets.size()))
        m_targets[size_t(activeForm)] = control;
}

void ContextMenusFrm::setActiveForm(int activeForm)
{
    ActiveForm = activeForm;
}

void ContextMenusFrm::setMessageCopyCaption(const QString &caption)
{
    mnuM_Copy->setText(caption);
}

RichTextControl *ContextMenusFrm::messageTarget() const
{
    // setActiveForm stores its number unchecked, so the range is tested here before it indexes
    // m_targets.
    if (ActiveForm < 0 || ActiveForm >= int(m_targets.size()))
        return nullptr;
    return m_targets[size_t(ActiveForm)];
}

void ContextMenusFrm::popupMessageMenu(const QPoint &globalPos)
{
    mnuMessage->exec(globalPos);
}

void ContextMenusFrm::popupReportPrintMenu(QWidget *owner, const QPoint &globalPos)
{
    m_reportOwner = owner;
    mnuReportPrint->exec(globalPos);
}

void ContextMenusFrm::popupReportExportMenu(QWidget *owner, const QPoint &globalPos)
{
    // Must be set before exec, which returns after the chosen item's handler has run:
    // chooseExportFile uses it as the owner of the save dialog.
    m_reportOwner = owner;
    mnuReportExport->exec(globalPos);
}

void ContextMenusFrm::popupPreviewMenu(PreviewMenuHost &host, const QPoint &globalPos)
{
    // Built anew for this host and deleted on return; with the parent alone as owner, the menus
    // would pile up until this object ends.
    const std::unique_ptr<QMenu> menu(buildPreviewMenu(host, this));
    menu->exec(globalPos);
}

void ContextMenusFrm::mnuM_Copy_Click()
{
    RichTextControl *target = messageTarget();
    if (!target)
        return;
    BusyPointerScope busy;
    target->setFocus();
    RichTextDocument *document = target->document();
    if (document->SelLength() == 0) {
        // With nothing selected the whole text is copied. characterCount includes the closing
        // paragraph mark, so "abc" gives 4 and the length reaches the end.
        document->SetSelStart(0);
        document->SetSelLength(document->document()->characterCount());
    }
    auto *data = new QMimeData;
    // Plain text with this system's line ends, and the formatted selection for rich editors.
    QString plain = document->SelText();
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    data->setText(plain);
    const QByteArray rtf = toCp1252(document->RTFSelText());
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    QGuiApplication::clipboard()->setMimeData(data);
    // The selection is dropped even if the user made it, so a second copy right after takes the
    // whole text.
    document->SetSelLength(0);
    target->viewport()->update();
    // Declared after busy and so destroyed before it: the pointer is normal while the box is open,
    // and the busy scope still closes last.
    NormalPointerScope normal;
    MsgBox(QStringLiteral("Il testo è stato copiato negli appunti."), MessageButtons::Ok,
           MessageIcon::Information);
}

void ContextMenusFrm::mnuM_Print_Click()
{
    RichTextControl *target = messageTarget();
    if (!target)
        return;
    PageDocument pages;
    if (!LayOutMessagePages(*target->document(), pages))
        return;
    qint16 copies = 1;
    qint16 fromPage = 1;
    // The pages are laid out before the dialog because their number gives its last page. Page
    // numbers are 16-bit here: 40000 pages give 32767, where a plain cast would wrap to -25536.
    qint16 toPage = qint16(qMin(pages.pageCount(), 32767));
    if (!ShowPrintDialog(QApplication::activeWindow(), copies, fromPage, toPage))
        return;
    BusyPointerScope busy;
    PageDocument printed;
    // Read after the print dialog, so that a printer chosen there counts; with an empty name the
    // document keeps its own device.
    const QString printer = CurrentPrinter().printerName;
    if (!printer.isEmpty())
        printed.setDevice(printer);
    printed.setDocName(QStringLiteral("Messaggio"));
    bool ok = BuildMessagePrint(pages, MessagePrintSequence(copies, fromPage, toPage), printed)
        && printed.printDoc(false);
    // A cancelled print ends silently; another failure shows the document's own error text.
    if (!ok && printed.error() != PageDocument::ErrorCancelled) {
        NormalPointerScope normal;
        MsgBox(printed.errorDescription(), MessageButtons::Ok, MessageIcon::Warning);
    }
}

// Both print items come through here and differ in action alone. With no writers the click does
// nothing.
void ContextMenusFrm::printReport(int action)
{
    ReportWriters *writers = AppEngineServices().writers;
    if (!writers)
        return;
    BusyPointerScope busy;
    int copies = 1;
    int filter = 15;
    writers->PrintGeneralReport(action, reportWithDetails(), true, copies, filter, true, QString());
}

void ContextMenusFrm::mnuR_PrintPreview_Click()
{
    printReport(ReportWriters::PrintPreview);
}

void ContextMenusFrm::mnuR_Print_Click()
{
    printReport(ReportWriters::PrintToPrinter);
}

// When a name is returned the pointer is still busy, and the caller must set it back after
// writing; with an empty result it is already normal.
QString ContextMenusFrm::chooseExportFile(const QString &defaultExt, const QString &filter)
{
    setPointer(PointerShape::Busy);
    const QString name = ShowFileDialog(m_reportOwner.data(), QStringLiteral("Salva rapporto..."),
                                        defaultExt, QString(), filter, 1, exportDialogFlags,
                                        QStringLiteral("Save"), QString());
    if (name.isEmpty()) {
        setPointer(PointerShape::Normal);
        return {};
    }
    QApplication::processEvents();
    // The name the user chose, exactly: never a pattern, wherever it lies.
    if (FileExists(name) && !DeleteFileExactly(name, true)) {
        // An existing file that cannot be removed stops the export with no message from here; the
        // caller sees an empty name, as after a cancel.
        setPointer(PointerShape::Normal);
        return {};
    }
    return name;
}

void ContextMenusFrm::mnuR_Text_Click(int index)
{
    const QString name = chooseExportFile(
        QStringLiteral("txt"),
        index == 0
            ? QStringLiteral("File di testo (txt)|*.txt|Tutti i files (*.*)|*.*")
            : QStringLiteral("File di testo delimitato (txt)|*.txt|Tutti i files (*.*)|*.*"));
    if (name.isEmpty())
        return;
    ReportWriters *writers = AppEngineServices().writers;
    QString written;
    if (writers) {
        // The delimited export always separates by a comma, whatever the report settings say.
        written = index == 0
            ? writers->WriteTextReport(name, reportWithDetails(), false)
            : writers->WriteDelimitedReport(name, reportWithDetails(), false, QStringLiteral(","));
    }
    setPointer(PointerShape::Normal);
    // The path is empty too when there are no writers, and then no message appears. Otherwise the
    // message gives the path the writer returned, not the one chosen.
    if (!written.isEmpty())
        MsgBox(QStringLiteral("Il rapporto è stato esportato con successo nel percorso "
                              "specificato (%1).")
                   .arg(written),
               MessageButtons::Ok, MessageIcon::Information);
}

void ContextMenusFrm::mnuR_HTML_Click()
{
    const QString name = chooseExportFile(
        QStringLiteral("htm"), QStringLiteral("File html (htm)|*.htm|Tutti i files (*.*)|*.*"));
    if (name.isEmpty())
        return;
    ReportWriters *writers = AppEngineServices().writers;
    // This writer answers with a bool, so missing writers and a failed write both come out false
    // and end without a message.
    const bool written = writers && writers->WriteHtmlDetailFile(name);
    setPointer(PointerShape::Normal);
    // The path as chosen: on this system another case names another file.
    if (written)
        MsgBox(QStringLiteral("Il rapporto è stato esportato nel percorso specificato (%1).")
                   .arg(name),
               MessageButtons::Ok, MessageIcon::Information);
}
