/*
 * Stands in for the system dialogs, so that code asking for files, printers, colours, fonts or
 * folders runs without a user. A test creates a ScriptedDialogs, queues answers through its arrow
 * operator, runs the code and then reads the recorded requests. Each kind of dialog has its own
 * queue and record: answers are used first in, first out within a kind, and the order between
 * kinds is not kept.
 */
#pragma once

#include "Platform/CommonDialogService.h"

#include <QQueue>

// The standard dialogs of the tests: every request is recorded and answered from a script; a
// dialog with no scripted answer left is cancelled.
class ScriptedCommonDialogService final : public CommonDialogService
{
public:
    FileDialogAnswer showFileDialog(const FileDialogRequest &request) override
    {
        // Recorded before an answer is taken, so cancelled dialogs are listed too.
        fileRequests.append(request);
        return fileAnswers.isEmpty() ? FileDialogAnswer {} : fileAnswers.dequeue();
    }
    PrintDialogAnswer showPrintDialog(const PrintDialogRequest &request) override
    {
        printRequests.append(request);
        return printAnswers.isEmpty() ? PrintDialogAnswer {} : printAnswers.dequeue();
    }
    std::optional<quint32> showColorDialog(QObject *, quint32 color,
                                           const QList<quint32> &customColors) override
    {
        colorRequests.append(color);
        // Overwritten by each call, while colorRequests keeps the whole history.
        lastCustomColors = customColors;
        // The queue holds optionals, so a test can queue std::nullopt to cancel one dialog and
        // still answer the next.
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    }
    std::optional<FontChoice> showFontDialog(QObject *, const FontChoice &initial, int,
                                             int) override
    {
        fontRequests.append(initial);
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.dequeue();
    }
    std::optional<QString> browseForFolder(QObject *, const QString &prompt,
                                           const QString &initialFolder) override
    {
        folderRequests.append({prompt, initialFolder});
        return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.dequeue();
    }

    QList<FileDialogRequest> fileRequests;
    QQueue<FileDialogAnswer> fileAnswers;
    QList<PrintDialogRequest> printRequests;
    QQueue<PrintDialogAnswer> printAnswers;
    QList<quint32> colorRequests;
    QList<quint32> lastCustomColors;
    QQueue<std::optional<quint32>> colorAnswers;
    QList<FontChoice> fontRequests;
    QQueue<std::optional<FontChoice>> fontAnswers;
    QList<QPair<QString, QString>> folderRequests;
    QQueue<std::optional<QString>> folderAnswers;
};

// Installs a scripted service for the lifetime of the object and puts the previous one back.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        auto service = std::make_unique<ScriptedCommonDialogService>();
        // Taken before the move, which leaves service empty.
        m_service = service.get();
        m_previous = setCommonDialogs(std::move(service));
    }
    // Nested objects must go in reverse order of creation, as they do in a block; otherwise a
    // service that was already replaced is put back.
    ~ScriptedDialogs() { setCommonDialogs(std::move(m_previous)); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    ScriptedCommonDialogService *operator->() { return m_service; }

private:
    // Not owned; usable only while the service stays installed.
    ScriptedCommonDialogService *m_service;
    std::unique_ptr<CommonDialogService> m_previous;
};
