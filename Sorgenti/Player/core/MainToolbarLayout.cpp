/*
 * Fills the command bars from literal tables, one row for each tool. A band is made first,
 * addTools then adds its rows, and only afterwards are single tools looked up by name for what a
 * row can't hold: the pause key, the time and date display, and the tools hidden at start. Those
 * lookups depend on the names in the rows, so a tool renamed in a table must be renamed there too.
 */
#include "MainToolbarLayout.h"

#include "core/CommandIds.h"

#include "Platform/CommandBar.h"

#include <QAction>

namespace {

// One row of a toolbar table. A null caption, toolTip or icon means that addTools does not set
// that property, so the tool keeps what addTool gave it.
struct ToolSpec
{
    ToolKind kind;
    const char16_t *name;
    int id;
    const char16_t *caption;
    const char16_t *toolTip;
    const char16_t *icon;
};

// Adds the rows in table order, so moving a row changes the order in which the band receives its
// tools.
void addTools(CommandBand &band, std::initializer_list<ToolSpec> specs)
{
    for (const ToolSpec &s : specs) {
        // Held by reference, so the settings below reach the band's own tool and not a copy.
        CommandTool &tool = band.addTool(s.kind, QString::fromUtf16(s.name), s.id);
        if (s.caption)
            tool.setCaption(QString::fromUtf16(s.caption));
        if (s.toolTip)
            tool.setToolTip(QString::fromUtf16(s.toolTip));
        if (s.icon)
            tool.setIconName(QString::fromUtf16(s.icon));
        // Matches the label in both barMain and barTest. The labels of the status band are named
        // Time and Date and so are not set to expand.
        if (s.kind == ToolKind::Label && tool.name() == u"mnuLabel")
            tool.setExpanding(true);
    }
}

// Short aliases for the first column of the tables below.
constexpr ToolKind B = ToolKind::Button;
constexpr ToolKind S = ToolKind::Separator;
constexpr ToolKind L = ToolKind::Label;
constexpr ToolKind H = ToolKind::Hosted;

} // namespace

// Builds both bands on the same bar. Some names occur in both: mnuStart carries BeginTestCommand
// in barMain but FirstQuestionCommand in barTest. A tool must therefore be looked up through its
// own band.
void BuildMainToolbar(CommandBar &bar)
{
    // Three separators here share the name mnuSeparator and the id 0, so neither singles one out;
    // the one beside the animation has its own name and id 130.
    CommandBand &main = bar.addBand(QStringLiteral("barMain"), QStringLiteral("Main toolbar"));
    addTools(
        main,
        {
            {B, u"mnuOpen", OpenQuestionnaireCommand, u"Apri", u"Apre un questionario",
             u"document-open"},
            {S, u"mnuSeparator", 0, nullptr, nullptr, nullptr},
            {B, u"mnuOptions", QuestionnaireOptionsCommand, u"Opzioni",
             u"Imposta le opzioni del questionario", u"document-properties"},
            {B, u"mnuPrint", PrintCommand, u"Stampa", u"Stampa il questionario", u"document-print"},
            {S, u"mnuSeparator", 0, nullptr, nullptr, nullptr},
            {B, u"mnuStart", BeginTestCommand, u"Inizia", u"Inizia il questionario",
             u"media-playback-start"},
            {S, u"mnuSeparator", 0, nullptr, nullptr, nullptr},
            {B, u"mnuHelp", HelpContentsCommand, u"Guida", u"Guida", u"help-browser"},
            {B, u"mnuExit", ExitCommand, u"Esci", u"Esce dal programma", u"system-log-out"},
            {L, u"mnuLabel", 131, nullptr, nullptr, nullptr},
            {S, u"mnuSeparatorAnimation", 130, nullptr, nullptr, nullptr},
            {H, u"mnuAnimation", 132, nullptr, nullptr, nullptr},
        });

    // Unlike the plain separators of barMain, those here have distinct names, so each can be found
    // by name although three of them share the id 0.
    CommandBand &test = bar.addBand(QStringLiteral("barTest"), QStringLiteral("Test toolbar"));
    addTools(
        test,
        {
            {B, u"mnuHints", HintCommand, u"Suggerimento", u"Chiede un suggerimento",
             u"dialog-information"},
            {B, u"mnuComment", CommentsCommand, u"Commento", u"Scrive un commento",
             u"accessories-text-editor"},
            {S, u"mnubarTestSeparator1", 0, nullptr, nullptr, nullptr},
            {B, u"mnuStart", FirstQuestionCommand, u"Prima", u"Mostra la prima domanda",
             u"go-first"},
            {B, u"mnuBack", PreviousQuestionCommand, u"Precedente", u"Mostra la domanda precedente",
             u"go-previous"},
            {B, u"mnuNext", NextQuestionCommand, u"Successiva", u"Mostra la domanda successiva",
             u"go-next"},
            {B, u"mnuEnd", LastQuestionCommand, u"Ultima", u"Mostra l'ultima domanda", u"go-last"},
            {S, u"mnubarTestSeparator2", 0, nullptr, nullptr, nullptr},
            {B, u"mnuCheck", CheckAnswerCommand, u"Verifica", u"Verifica la risposta",
             u"edit-find"},
            {B, u"mnuContinue", ContinueCommand, u"Continua", u"Continua", u"go-jump"},
            {B, u"mnuSave", SaveAnswerCommand, u"Salva", u"Salva la risposta", u"document-save"},
            {S, u"mnubarTestSeparator3", 0, nullptr, nullptr, nullptr},
            {B, u"mnuPause", PauseCommand, u"Pausa", u"Pausa", u"media-playback-pause"},
            {B, u"mnuStop", FinishTestCommand, u"Termina", u"Termina il questionario",
             u"process-stop"},
            {L, u"mnuLabel", 147, nullptr, nullptr, nullptr},
            {S, u"mnuSeparatorAnimation", 149, nullptr, nullptr, nullptr},
            {H, u"mnuAnimation", 148, nullptr, nullptr, nullptr},
        });
    // The key rests on the tool's own action, live wherever the band is shown: it gives the
    // command only while the tool could be clicked, and once for a key held down.
    CommandTool *pause = test.tool(QStringLiteral("mnuPause"));
    pause->action()->setShortcut(PauseKey());
    pause->action()->setShortcutContext(Qt::WindowShortcut);
    pause->action()->setAutoRepeat(false);
    // Replaces the plain "Pausa" tip set from the table. The key's name comes from PauseKeyName,
    // so the tip follows a change of key.
    pause->setToolTip(QStringLiteral("Pausa (%1)").arg(PauseKeyName()));
    test.setVisible(false);
}

// The tools here have the literal ids 1 to 7, and 0 for separators, where the buttons of the other
// bands take command identifiers.
void BuildStatusToolbar(CommandBar &bar)
{
    CommandBand &status = bar.addBand(QStringLiteral("barStatus"));
    addTools(status,
             {
                 {B, u"InformationWindow", 1, u"Finestra informazioni", u"Finestra informazioni",
                  u"dialog-information"},
                 {H, u"Message", 2, nullptr, nullptr, nullptr},
                 {H, u"FillOcx2", 3, nullptr, nullptr, nullptr},
                 {S, u"TimeSeparator", 0, nullptr, nullptr, nullptr},
                 {H, u"QuestionTime", 4, nullptr, u"Tempo della domanda", nullptr},
                 {S, u"TimeSeparator2", 0, nullptr, nullptr, nullptr},
                 {H, u"QuestionnaireTime", 5, nullptr, u"Tempo del questionario", nullptr},
                 {S, u"Separator", 0, nullptr, nullptr, nullptr},
                 {L, u"Time", 6, nullptr, nullptr, nullptr},
                 {L, u"Date", 7, nullptr, nullptr, nullptr},
             });
    // These two labels get a display kind in place of the caption their rows leave null.
    status.tool(QStringLiteral("Time"))->setDisplayKind(DisplayKind::Time);
    status.tool(QStringLiteral("Date"))->setDisplayKind(DisplayKind::Date);
    // Shown by the engine and the question window while a test runs.
    for (const char16_t *name : {u"InformationWindow", u"FillOcx2", u"TimeSeparator",
                                 u"QuestionTime", u"TimeSeparator2", u"QuestionnaireTime"})
        status.tool(QString::fromUtf16(name))->setVisible(false);
}

// The key is chosen here alone: the tool's shortcut, its tip and the menu text all derive from
// this value.
QKeySequence PauseKey()
{
    return QKeySequence(Qt::Key_Pause);
}

// NativeText is the form meant for display and may differ between platforms and languages, so the
// result should not be stored or compared.
QString PauseKeyName()
{
    return PauseKey().toString(QKeySequence::NativeText);
}

// The ampersand makes P the item's mnemonic, and a menu shows what follows the tab in its shortcut
// column.
QString PauseItemText()
{
    return QStringLiteral("&Pausa\t") + PauseKeyName();
}
