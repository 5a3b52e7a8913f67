#pragma once

// The player's commands by the design's numbers. ExecuteCommand takes them, and the toolbar tools
// carry the same numbers as their identifiers, so a tool click passes its identifier unchanged.
// Every int is a CommandId (the animation tools carry numbers that name no command).
enum CommandId : int {
    OpenQuestionnaireCommand = 1, // Param1 the file or empty, Param2 hide the welcome page
    QuestionnaireOptionsCommand = 2,
    PrintCommand = 3, // Param2 true: the print dialog; false: the print preview
    BeginTestCommand = 4,
    HelpContentsCommand = 5,
    ExitCommand = 6,
    HintCommand = 7,
    CommentsCommand = 8,
    FirstQuestionCommand = 9,
    PreviousQuestionCommand = 10,
    NextQuestionCommand = 11,
    LastQuestionCommand = 12,
    CheckAnswerCommand = 13, // 13, 14 and 15 confirm the answer and go on
    ContinueCommand = 14,
    SaveAnswerCommand = 15,
    PauseCommand = 16,
    FinishTestCommand = 17,
    OnlineArchiveCommand = 18,
    CloseQuestionnaireCommand = 19,
    EnvironmentOptionsCommand = 20,
    AboutCommand = 21,
};
