/*
 * Builds and shows the popup menu of the print preview and turns the chosen item into a call on
 * the host. Page items reach it as toolbar commands by name; the percent items and the custom
 * percent meet in applyPercentItem, so the host alone judges which zooms it accepts.
 * ShowPreviewMenu hands over to the installed popup, if there is one, and otherwise builds a fresh
 * menu from the host's states at that moment.
 */
#include "PreviewMenu.h"

#include <QMenu>

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/Units.h"
#include "core/NumericValue.h"

#include <limits>
#include <optional>

PreviewMenuHost::~PreviewMenuHost() = default;

namespace {

PreviewMenuPopup &installedPopup()
{
    static PreviewMenuPopup popup;
    return popup;
}

// Position 4 lies just past the fitting modes, which the preview window takes from positions 0 to
// 3, so the percent is read from the text even for a custom "90 %" that its list lacks.
void applyPercentItem(PreviewMenuHost &host, const QString &caption)
{
    PreviewTool tool;
    tool.name = QStringLiteral("mnuZoom");
    tool.text = caption;
    tool.listIndex = 4;
    // A refused percent keeps the box on the zoom in force, as the message says.
    if (host.ApplyZoomCombo(tool))
        host.setZoomBoxText(caption);
}

} // namespace

// The items keep a reference to the host, so it must outlive the menu. Checks and enabled states
// are read once, here: a menu kept for a second showing would show old ones.
QMenu *buildPreviewMenu(PreviewMenuHost &host, QWidget *parent)
{
    const PreviewMenuState state = host.previewMenuState();
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mnuPrintPreview"));
    const auto busy = [](const std::function<void()> &work) {
        return [work] {
            BusyPointerScope scope;
            work();
        };
    };
    QAction *copy = menu->addAction(QStringLiteral("&Copia"));
    copy->setObjectName(QStringLiteral("mnuPP_Copy"));
    QObject::connect(copy, &QAction::triggered, menu, busy([&host] { host.copyShownPage(); }));
    QAction *print = menu->addAction(QStringLiteral("&Stampa"));
    print->setObjectName(QStringLiteral("mnuPP_Print"));
    QObject::connect(print, &QAction::triggered, menu, busy([&host] { host.printShownPage(); }));

    QMenu *zoom = menu->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnuPP_Zoom"));
    for (size_t i = 0; i < PreviewMenuPercents.size(); ++i) {
        const QString caption = QStringLiteral("%1 %").arg(PreviewMenuPercents[i]);
        QAction *item = zoom->addAction(caption);
        item->setObjectName(QStringLiteral("mnuPP_Zoom_Percent%1").arg(i));
        item->setCheckable(true);
        item->setChecked(state.percentChecked[i]);
        QObject::connect(item, &QAction::triggered, menu,
                         busy([&host, caption] { applyPercentItem(host, caption); }));
    }
    zoom->addSeparator();
    QAction *custom = zoom->addAction(QStringLiteral("&Personalizzato..."));
    custom->setObjectName(QStringLiteral("mnuPP_Zoom_Custom"));
    custom->setCheckable(true);
    custom->setChecked(state.customChecked);
    QObject::connect(custom, &QAction::triggered, menu,
                     busy([&host] { applyCustomPreviewZoom(host); }));

    menu->addSeparator();
    static const char *const captions[] = {"&Prima", "P&recedente", "S&uccessiva", "&Ultima"};
    static const char *const tools[]
        = {"mnuFirstPage", "mnuPreviousPage", "mnuNextPage", "mnuLastPage"};
    // The two arrays and pageEnabled share one order: i = 2 gives "S&uccessiva", mnuNextPage and
    // the state for the next page.
    for (int i = 0; i < 4; ++i) {
        QAction *item = menu->addAction(QLatin1String(captions[i]));
        item->setObjectName(QStringLiteral("mnuPP_Page%1").arg(i));
        item->setEnabled(state.pageEnabled[size_t(i)]);
        const QString name = QLatin1String(tools[i]);
        QObject::connect(item, &QAction::triggered, menu, busy([&host, name] {
                             PreviewTool tool;
                             tool.name = name;
                             host.ExecutePreviewTool(tool);
                         }));
    }
    return menu;
}

void applyCustomPreviewZoom(PreviewMenuHost &host)
{
    std::optional<QString> answer;
    {
        NormalPointerScope normal;
        InputRequest request;
        request.prompt = QStringLiteral("Inserisci la percentuale di zoom (10..250):");
        request.title = QStringLiteral("Zoom");
        answer = messageService().input(request);
    }
    if (!answer)
        return;
    bool inRange = true;
    // An answer without a number counts as 0 and ends here in silence, as does 40000. An answer of
    // 5 goes on, and the host refuses it with its message.
    const std::int64_t value = LeadingWholeValue(*answer, &inRange);
    if (!inRange || value == 0 || value < std::numeric_limits<qint16>::min()
        || value > std::numeric_limits<qint16>::max())
        return;
    applyPercentItem(host, QStringLiteral("%1 %").arg(value));
}

// An empty function takes the installed popup away, and ShowPreviewMenu goes back to its own menu.
void setPreviewMenuPopup(PreviewMenuPopup popup)
{
    installedPopup() = std::move(popup);
}

void ShowPreviewMenu(PreviewMenuHost &host, const QPoint &globalPos)
{
    if (installedPopup()) {
        installedPopup()(host, globalPos);
        return;
    }
    QMenu *menu = buildPreviewMenu(host, host.hostWindow());
    // popup() returns while the menu is still open, so the menu has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
