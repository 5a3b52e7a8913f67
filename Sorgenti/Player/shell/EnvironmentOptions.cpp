/*
 * Applies the choices of the options dialog to the running program. ApplyEnvironmentChoice first
 * updates the shared values and the print styles, then writes the settings from those values, and
 * last refreshes the toolbar if there is a main window.
 */
#include "EnvironmentOptions.h"

#include "Platform/CommandBar.h"
#include "core/Environment.h"
#include "core/MainWindowSurface.h"
#include "core/PlayerSettings.h"
#include "core/Questionnaire.h"
#include "core/StartUp.h"

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

EnvironmentChoice CurrentEnvironmentChoice()
{
    // Filled by position, so the order must stay that of the members of EnvironmentChoice.
    return {HideBackground, HideLogo, ShowWelcomeWindow, QuickPrint != 0, ArchivePath};
}

void ApplyQuickPrint(bool on, bool wasOn, PrintSettings &settings, QList<qint16> &saved)
{
    const qsizetype styles = qsizetype(settings.TextStyles.size());
    // Saving happens only on the change from off to on; a second pass would store the forced 1s
    // over the questionnaire's own flags. Flags 0, 1, 0 are saved as such and become 1, 1, 1.
    if (on && !wasOn) {
        saved.resize(styles);
        for (qsizetype i = 0; i < styles; ++i) {
            saved[i] = settings.TextStyles[size_t(i)].PlainText;
            settings.TextStyles[size_t(i)].PlainText = 1;
        }
    } else if (!on && saved.size() > 1) {
        // Stops at the shorter of the two lists, so a copy of another length is never read or
        // written past its end.
        for (qsizetype i = 0; i < styles && i < saved.size(); ++i)
            settings.TextStyles[size_t(i)].PlainText = saved.at(i);
    }
}

void ApplyEnvironmentChoice(const EnvironmentChoice &choice)
{
    // Read before QuickPrint is overwritten below, because ApplyQuickPrint needs the old state to
    // recognise a change.
    const bool wasQuickPrint = QuickPrint != 0;
    HideBackground = choice.hideBackground;
    HideLogo = choice.hideLogo;
    ShowWelcomeWindow = choice.showWelcomeWindow;
    QuickPrint = choice.quickPrint ? 1 : 0;
    ArchivePath = choice.archivePath;
    ApplyQuickPrint(choice.quickPrint, wasQuickPrint, AppQuestionnaire().data().PrintSettings,
                    SavedPlainTextFlags);

    // Every value is written on every confirmation, changed or not; quick printing is never
    // stored.
    const QString section = EnvironmentSection();
    SaveRegistrySetting(section, QStringLiteral("HideBackground"), flagText(HideBackground));
    SaveRegistrySetting(section, QStringLiteral("HideLogo"), flagText(HideLogo));
    SaveRegistrySetting(section, QStringLiteral("ShowWelcomeWindow"), flagText(ShowWelcomeWindow));
    SaveRegistrySetting(section, QStringLiteral("ArchivePath"), ArchivePath);

    if (MainWindowSurface *window = MainWindow()) {
        CommandBar &bar = window->ActiveBar21();
        if (CommandBand *band = bar.band(QStringLiteral("barMain"))) {
            for (const char16_t *name : {u"mnuAnimation", u"mnuSeparatorAnimation"}) {
                // A band or tool that is not found is skipped; the layout is recalculated after
                // both tools have been handled.
                if (CommandTool *tool = band->tool(QString::fromUtf16(name)))
                    tool->setVisible(!HideLogo);
            }
        }
        bar.RecalcLayout();
        ApplyToolbarBackground(!HideBackground);
    }
}
