#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

// The real report-writing processes of a test (the report_writer tool beside the test), all
// under one deadline; whatever still runs when the test leaves is killed.
class ReportWriterProcesses
{
public:
    explicit ReportWriterProcesses(int deadlineMs)
        : m_deadline(deadlineMs)
    { }
    ~ReportWriterProcesses()
    {
        for (auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    ReportWriterProcesses(const ReportWriterProcesses &) = delete;
    ReportWriterProcesses &operator=(const ReportWriterProcesses &) = delete;

    QProcess &start(const QStringList &arguments)
    {
        return startProgram(
            QCoreApplication::applicationDirPath() + QStringLiteral("/report_writer"), arguments);
    }

    // Any program, under the same deadline: another tool, or one that starts the writer.
    QProcess &startProgram(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment
                           = QProcessEnvironment::systemEnvironment())
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Reads until the process has printed the line, within the test's deadline.
    bool waitForLine(QProcess &process, const QByteArray &line)
    {
        QByteArray &seen = m_output[&process];
        while (!seen.contains(line + '\n')) {
            if (m_deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return false;
            if (process.waitForReadyRead(int(std::min<qint64>(m_deadline.remainingTime(), 1000))))
                seen += process.readAllStandardOutput();
        }
        return true;
    }

    // The whole output once the process has ended normally, or "" past the deadline.
    QByteArray finish(QProcess &process)
    {
        if (!process.waitForFinished(int(std::max<qint64>(1, m_deadline.remainingTime())))
            || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished(5000);
            return {};
        }
        return m_output[&process] + process.readAllStandardOutput();
    }

    // Kills the process and reaps it, so that its pid names no live process any more.
    void kill(QProcess &process)
    {
        process.kill();
        process.waitForFinished(5000);
    }

private:
    QDeadlineTimer m_deadline;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QHash<QProcess *, QByteArray> m_output;
};
