/*
 * Repeats opening and appending one block until both succeed or the user cancels. The file object
 * outlives a failed step, so a retry after a failed append opens again only if the file is no
 * longer open.
 */
#include "ReportFileAppend.h"

#include "ReportFileWait.h"
#include "SharedReportFile.h"

#include "Platform/MessageService.h"

namespace {

bool askToRetry(int error)
{
    return MsgBox(ReportSaveErrorText(error), MessageButtons::RetryCancel, MessageIcon::Warning)
        == MessageAnswer::Retry;
}

} // namespace

QString ReportSaveErrorText(int error)
{
    return QStringLiteral("Si è verificato un errore durante il salvataggio del rapporto. %1.")
        .arg(ReportFileErrorDescription(error));
}

QString AppendReportBlock(QString &path, bool lockFile, const ReportRecordShape &shape,
                          const std::function<QByteArray(bool reportStartsHere)> &build)
{
    SharedReportFile file(shape);
    for (;;) {
        if (!file.isOpen()) {
            if (lockFile)
                WaitForReportFile(path, int(ReportWaitMode::AppendLocked), file);
            else
                file.open(path, /*lock=*/false);
            if (!file.isOpen()) {
                if (askToRetry(file.error()))
                    continue;
                return {};
            }
        }
        // build runs only after prepareAppend has succeeded, and again on each retry, so it must
        // bear repeated calls. For an unlocked open it gets true without holdsNoLine() being
        // asked.
        if (file.prepareAppend() && file.append(build(!file.isLocked() || file.holdsNoLine()))) {
            file.close();
            return path;
        }
        if (!askToRetry(file.error())) {
            file.close();
            return {};
        }
    }
}
