/*
 * Drives the services of an engine run without a screen, printer or mail program. Display, result
 * windows, writers and mail append text entries to a QStringList that the test owns and passes in
 * by reference, so sharing one list puts their calls in a single sequence. The error dialog,
 * header and information window record into their own public members instead. Replies are scripted
 * in members the test fills, and callbacks let it act at the moment a window would be open. The
 * clock is installed by a scope object, which puts the former clock back when it ends.
 */
#pragma once

// Fakes of the windows around a running test (display, header, information window, clocks,
// result windows, report writers, mail, report-file dialog) that write what they are asked into
// one shared log, so a test can assert the order of every step. Header-only.

#include "engine/EngineClock.h"
#include "engine/services/InformationWindow.h"
#include "engine/services/QuestionDisplay.h"
#include "engine/services/QuestionHeaderView.h"
#include "engine/services/ReportErrorDialog.h"
#include "engine/services/ReportMail.h"
#include "engine/services/ReportWriters.h"
#include "engine/services/ResultWindows.h"

#include <QFile>
#include <QHash>
#include <QQueue>
#include <QStringList>

#include <functional>

// A clock the test moves by hand.
class FakeEngineClock final : public EngineClock
{
public:
    std::int64_t milliseconds = 1000000;
    QDateTime wallClock = QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));

    std::int64_t elapsedMilliseconds() const override { return milliseconds; }
    QDateTime now() const override { return wallClock; }
    // Both times move by the same amount, so durations and dates agree: advance(1500) turns
    // 1000000 into 1001500 and 09:00:00 into 09:00:01.500. Writing to one member directly moves
    // that time alone.
    void advance(std::int64_t ms)
    {
        milliseconds += ms;
        wallClock = wallClock.addMSecs(ms);
    }
};

// Installs a clock for a test's lifetime.
class EngineClockScope
{
public:
    EngineClockScope()
    {
        auto clock = std::make_unique<FakeEngineClock>();
        // The raw pointer has to be taken before the move, which leaves clock null. It is valid
        // only while this fake stays installed.
        m_clock = clock.get();
        m_previous = setEngineClock(std::move(clock));
    }
    // Nested scopes must end in reverse order, as local variables do; otherwise a scope would
    // bring back a clock that is not the one in force before it.
    ~EngineClockScope() { setEngineClock(std::move(m_previous)); }
    FakeEngineClock *operator->() { return m_clock; }

private:
    FakeEngineClock *m_clock;
    std::unique_ptr<EngineClock> m_previous;
};

class FakeQuestionDisplay final : public QuestionDisplay
{
public:
    // The log is held by reference, so the list must outlive the fake.
    explicit FakeQuestionDisplay(QStringList &log)
        : m_log(log)
    { }
    bool cover = false;
    std::function<void(int)> onShow; // what the real window does while it shows a question
    int unloads = 0;

    bool coverVisible() const override { return cover; }
    void ShowQuestion(int position) override
    {
        m_log << QStringLiteral("show %1").arg(position);
        // The entry is already logged, so whatever onShow logs comes after it. The check is needed
        // because calling an empty std::function throws.
        if (onShow)
            onShow(position);
    }
    void closeObjectWindows() override { m_log << QStringLiteral("close objects"); }
    void hideInformationWindow() override { m_log << QStringLiteral("hide information"); }
    void unloadQuestionWindow() override
    {
        ++unloads;
        m_log << QStringLiteral("unload question window");
    }

private:
    QStringList &m_log;
};

class FakeResultWindows final : public ResultWindows
{
public:
    explicit FakeResultWindows(QStringList &log)
        : m_log(log)
    { }
    QList<EvaluationTab> tabs;
    std::function<void(const QString &)> duringModal; // runs inside each modal window

    void showFinalCheck() override { modal(QStringLiteral("final check")); }
    void showEvaluationWait() override { modal(QStringLiteral("evaluation wait")); }
    void showEvaluation(const QList<EvaluationTab> &shown) override
    {
        // Stored before the window "opens", so duringModal can already look at the tabs.
        tabs = shown;
        modal(QStringLiteral("evaluation"));
    }
    QString plainTextOf(const QString &richText) override
    {
        // Markup stays in place and nothing is logged; the prefix alone shows that a text went
        // through this conversion.
        return QStringLiteral("plain:") + richText;
    }
    void loadReportWindow() override { m_log << QStringLiteral("load report window"); }
    void showReportWindow() override { modal(QStringLiteral("report window")); }
    void unloadReportWindow() override { m_log << QStringLiteral("unload report window"); }
    void showReportWait() override { m_log << QStringLiteral("report wait"); }
    void unloadReportWait() override { m_log << QStringLiteral("unload report wait"); }

private:
    // Stands for the whole time a modal window is open: the name is logged, the callback runs, and
    // returning means the window was closed. The load, unload and report wait calls do not pass
    // through here, so they never trigger the callback.
    void modal(const QString &name)
    {
        m_log << name;
        if (duringModal)
            duringModal(name);
    }
    QStringList &m_log;
};

// Writers that log their call and answer the path, or an empty name for the kinds told to fail.
// With writeFiles they also append a line to the file of every call that does not fail.
class FakeReportWriters final : public ReportWriters
{
public:
    explicit FakeReportWriters(QStringList &log)
        : m_log(log)
    { }
    // Holds the first argument of written(): 0 archive, 1 text, 2 delimited, 3 shared HTML, 4 HTML
    // detail. Printing has no kind, so it cannot be told to fail.
    QList<int> failingKinds;
    bool writeFiles = false;

    QString SaveReportArchive(const QString &path) override
    {
        return written(0, QStringLiteral("archive ") + path, path);
    }
    QString WriteTextReport(const QString &path, bool withDetails, bool lockFile) override
    {
        // The flags are formatted as integers: a.txt with details and without a lock gives "text
        // a.txt 1 0".
        return written(1, QStringLiteral("text %1 %2 %3").arg(path).arg(withDetails).arg(lockFile),
                       path);
    }
    QString WriteDelimitedReport(const QString &path, bool withDetails, bool lockFile,
                                 const QString &separator) override
    {
        return written(2,
                       QStringLiteral("delimited %1 %2 %3 [%4]")
                           .arg(path)
                           .arg(withDetails)
                           .arg(lockFile)
                           .arg(separator),
                       path);
    }
    QString UpdateSharedHtmlReport(const QString &path) override
    {
        return written(3, QStringLiteral("html ") + path, path);
    }
    bool WriteHtmlDetailFile(const QString &path) override
    {
        // An empty answer means failure, so kind 4 in failingKinds gives false, and so does an
        // empty path.
        return !written(4, QStringLiteral("detail ") + path, path).isEmpty();
    }
    void PrintGeneralReport(int action, bool withDetails, bool showDialog, int &copies, int &filter,
                            bool pageSetting, const QString &fileName) override
    {
        // copies and filter are non-const references but are only read here, so the caller gets
        // its own values back.
        m_log << QStringLiteral("print %1 %2 %3 %4 %5 %6 [%7]")
                     .arg(action)
                     .arg(withDetails)
                     .arg(showDialog)
                     .arg(copies)
                     .arg(filter)
                     .arg(pageSetting)
                     .arg(fileName);
    }

private:
    QString written(int kind, const QString &entry, const QString &path)
    {
        // Logged before the failure check, so a call told to fail still has its place in the
        // sequence.
        m_log << entry;
        if (failingKinds.contains(kind))
            return QString();
        if (writeFiles) {
            // Append creates a missing file and keeps earlier lines, so two calls on one path
            // leave two lines.
            QFile file(path);
            if (file.open(QIODevice::Append))
                file.write(entry.toUtf8() + "\r\n");
        }
        return path;
    }
    QStringList &m_log;
};

class FakeReportMail final : public ReportMail
{
public:
    explicit FakeReportMail(QStringList &log)
        : m_log(log)
    { }
    QQueue<Result> results; // Sent when the script ran out

    Result SendMapiMail(const QString &sendTo, const QString &subject, const QString &text,
                        const QString &fileName) override
    {
        // The four-argument arg() fills the places in one pass, so a %1 inside the subject or text
        // is kept literally.
        m_log << QStringLiteral("mail %1|%2|%3|%4").arg(sendTo, subject, text, fileName);
        return results.isEmpty() ? Result::Sent : results.dequeue();
    }

private:
    QStringList &m_log;
};

class FakeReportErrorDialog final : public ReportErrorDialog
{
public:
    QStringList asked;
    QQueue<bool> answers; // cancel when the script ran out
    std::function<void(const QString &)> whenAsked;

    bool askToContinue(int errorType, const QString &fileName) override
    {
        asked << QStringLiteral("%1 %2").arg(errorType).arg(fileName);
        // Runs before the answer is taken, so the callback can still enqueue the reply to this
        // very question.
        if (whenAsked)
            whenAsked(fileName);
        // The emptiness check must come first, as dequeue() needs a filled queue. With a single
        // true queued, the first question continues and the second cancels.
        return !answers.isEmpty() && answers.dequeue();
    }
};

// The header in memory: strips, lines and buttons as drawn.
class FakeHeaderView final : public QuestionHeaderView
{
public:
    struct Strip
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 420;
        bool visible = false;
        QString title;
        bool banded = false;
        QList<HeaderLine> lines;
    };
    int width = 9000;
    int button0Width = 1410;
    // Indexed directly by the strip argument, so only 0 and 1 are valid.
    Strip strips[2];
    QList<HeaderLine> windowLines;
    QHash<int, HeaderButton> buttons; // placed, visible
    int removals = 0;

    int scaleWidth() const override { return width; }
    int stripTop(int strip) const override { return strips[strip].top; }
    int stripHeight(int strip) const override { return strips[strip].height; }
    bool stripVisible(int strip) const override { return strips[strip].visible; }
    void moveStrip(int strip, int left, int top, int w) override
    {
        strips[strip].left = left;
        strips[strip].top = top;
        strips[strip].width = w;
    }
    void setStripVisible(int strip, bool visible) override { strips[strip].visible = visible; }
    void drawTitleBand(int strip, const QString &title) override
    {
        strips[strip].banded = true;
        strips[strip].title = title;
        // A new band starts the strip afresh, so lines drawn before it are lost and the band has
        // to come first. windowLines has no such reset and keeps growing.
        strips[strip].lines.clear();
    }
    void drawStripLine(int strip, const HeaderLine &line) override { strips[strip].lines << line; }
    void drawWindowLine(const HeaderLine &line) override { windowLines << line; }
    int buttonWidth() const override { return button0Width; }
    void placeObjectButton(int index, const HeaderButton &button) override
    {
        buttons[index] = button;
    }
    void removeObjectButtons() override
    {
        // Counted even when no button was placed.
        ++removals;
        buttons.clear();
    }
};

// Setters overwrite, so the members show the latest state; only shows tells how often the window
// was displayed.
class FakeInformationWindow final : public InformationWindow
{
public:
    QList<QPair<QString, QString>> rows;
    bool tabVisible[2] = {false, false};
    std::array<QString, 3> points;
    bool nullLine = false;
    int shows = 0;
    bool focusedAnswerBox = false;

    void setProgressRows(const QList<QPair<QString, QString>> &newRows) override { rows = newRows; }
    void setTabVisible(int tab, bool visible) override { tabVisible[tab] = visible; }
    void setPoints(const std::array<QString, 3> &newPoints, bool nullLineVisible) override
    {
        points = newPoints;
        nullLine = nullLineVisible;
    }
    void showBesideQuestion(bool focusAnswerBox) override
    {
        ++shows;
        focusedAnswerBox = focusAnswerBox;
    }
};
