#include "shell/Main.h"
#include "Platform/FontConfigurationReader.h"
#include "Platform/MessageService.h"
#include "Platform/RuntimeFolder.h"
#include "Platform/forms/ProgramStyle.h"
#include "Platform/forms/QtCommonDialogs.h"
#include "Platform/forms/QtMessageService.h"
#include "Platform/forms/QtSoundPlayer.h"
#include "Platform/forms/WindowFrames.h"
#include "core/Questionnaire.h"
#include "core/forms/ProtectionFrm.h"
#include "engine/QuestionTextBlocks.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"
#include "question/forms/ObjectWindowLauncher.h"
#include "reports/ReportModel.h"
#include "reports/SmtpReportMail.h"
#include "reports/forms/FileWaitFrm.h"
#include "reports/forms/ReportErrorFrm.h"
#include "reports/forms/ReportWriterForms.h"
#include "reports/forms/ResultForms.h"
#include "shell/CheckAnswerFrm.h"
#include "shell/ShellDialogs.h"
#include "shell/TestDriver.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareRuntimeFolder();
    FontConfigurationReader fontConfiguration;
    // The menus stay in the window, as in locked mode they must: no desktop-wide menu bar.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    fontConfiguration.wait();
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("qoplayer"));
    installWindowFrames();
    setMessageService(std::make_unique<QtMessageService>());
    setCommonDialogs(std::make_unique<QtCommonDialogs>());
    setSoundPlayer(std::make_unique<QtSoundPlayer>());
    installProtectionWindows();
    // The engine reads question texts from the open questionnaire's text files.
    QuestionTextBlocks questionTexts(AppQuestionnaire().data());
    AppEngineServices().texts = &questionTexts;
    // The end of a test shows its results and fills the report model from the program's run.
    ResultForms resultForms(AppQuestionnaire().data(), AppRunState(), AppReportOutputs(),
                            AppReportModel());
    AppEngineServices().results = &resultForms;
    ReportErrorForms reportErrors;
    AppEngineServices().reportErrors = &reportErrors;
    // One mail service for the whole run, so that its sign-on is asked once.
    SmtpReportMail reportMail;
    AppEngineServices().mail = &reportMail;
    // The message window and the feedback box the engine opens while a test runs.
    ShellDialogs dialogs;
    dialogs.setManualCheckDialog(ShowCheckAnswer);
    AppEngineServices().dialogs = &dialogs;
    // The writers read the report model the result windows filled; a shared file's wait shows
    // its window.
    ReportWriterForms reportWriters(AppQuestionnaire().data(), AppReportModel());
    AppEngineServices().writers = &reportWriters;
    FileWaitForms fileWait;
    // Pictures, sounds, videos, documents and links of questions and evaluations.
    AppEngineServices().objects = &AppObjectWindowLauncher();
    LoadTestDriver();
    return Main(app);
}
