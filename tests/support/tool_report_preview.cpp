// The printed report's preview as a respondent sees it, for the test that looks at it on a real X
// server: the printed report's fixture (six questions, a block that runs over a page) is laid
// out and shown in the preview window until the window is closed or the process is ended.
//
//   report_preview
//
// Prints "box: <text>" for each box and "closed" when the preview was closed.

#include "reports/PrintedReportFixtures.h"
#include "reports/ReportWriterFixtures.h"

#include "reports/forms/ReportWriterForms.h"

#include "Platform/MessageService.h"
#include "core/AppFolders.h"

#include "support/FakePrinterSystem.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class ToolMessages final : public MessageService
{
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        std::printf("box: %s\n", request.text.toUtf8().constData());
        std::fflush(stdout);
        return MessageAnswer::Ok;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QApplication app(argc, argv);
    setMessageService(std::make_unique<ToolMessages>());
    FakePrinters printers;
    if (!EnsureTempFolder())
        return 2;
    Questionnaire questionnaire;
    if (!buildPrintedReportQuestionnaire(home.filePath(QStringLiteral("anteprima.qop")),
                                         questionnaire, 70))
        return 2;
    const ReportModel model = sampleReportModel();
    const RunState run = mixedPrintedRun();
    ReportWriterForms writers(questionnaire, model, run);
    int copies = 1;
    int filter = 15;
    writers.PrintGeneralReport(ReportWriters::PrintPreview, true, true, copies, filter, true,
                               QString());
    std::printf("closed\n");
    return 0;
}
