/*
 * Tests the windows that show results at the end of a run, along with the waiting box and the file
 * error dialog. One questionnaire is written to disk and loaded back once; tests that need
 * questions start from it, or from an altered copy, together with a fixed run state. Report
 * windows take a model filled from these two, while final check and evaluation windows take them
 * directly. Menus, writers, dialogs and messages are replaced by recording or scripted ones, so a
 * test can click real widgets and compare what was asked for.
 */
#include "reports/ReportModel.h"
#include "reports/forms/AnswerTable.h"
#include "reports/forms/EvalWaitFrm.h"
#include "reports/forms/EvaluationFrm.h"
#include "reports/forms/FinalCheckFrm.h"
#include "reports/forms/ReportErrorFrm.h"
#include "reports/forms/ReportFrm.h"
#include "reports/forms/ResultFormParts.h"
#include "reports/forms/ResultForms.h"

#include "Platform/RichTextDocument.h"
#include "Platform/Units.h"
#include "Platform/forms/RichTextControl.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"
#include "core/forms/SharedPopupMenus.h"
#include "engine/EndOfTest.h"
#include "engine/ReportOutputs.h"
#include "engine/RunControl.h"
#include "engine/services/EngineServices.h"
#include "engine/services/ReportWriters.h"

#include "support/QuestionnaireBuilder.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Menus that record what a window asked of them.
class RecordingMenus final : public SharedPopupMenus
{
public:
    // One line for each call, in call order. Comparing the whole list therefore also catches a
    // swapped, repeated or extra call.
    QStringList log;
    // The control passed last, or null once a window has withdrawn it. It is only compared, never
    // owned or dereferenced here.
    RichTextControl *target = nullptr;

    void setMessageTarget(int activeForm, RichTextControl *control) override
    {
        log << QStringLiteral("target %1 %2")
                   .arg(activeForm)
                   .arg(control ? QStringLiteral("set") : QStringLiteral("none"));
        target = control;
    }
    void setActiveForm(int activeForm) override
    {
        log << QStringLiteral("active %1").arg(activeForm);
    }
    void setMessageCopyCaption(const QString &caption) override
    {
        log << QStringLiteral("caption ") + caption;
    }
    void popupMessageMenu(const QPoint &) override { log << QStringLiteral("popup message"); }
    void popupReportPrintMenu(QWidget *owner, const QPoint &) override
    {
        // The owner's object name goes into the line, so a test can tell which window asked for
        // the menu. The position is not recorded.
        log << QStringLiteral("popup print ") + owner->objectName();
    }
    void popupReportExportMenu(QWidget *owner, const QPoint &) override
    {
        log << QStringLiteral("popup export ") + owner->objectName();
    }
};

// Installs the recording menus for as long as it lives and puts the earlier ones back afterwards.
// Declare it before the window under test: locals are destroyed in reverse order, so the window
// can still reach the recorder while it is being torn down.
class MenusScope
{
public:
    RecordingMenus menus;
    MenusScope() { m_previous = setAppSharedPopupMenus(&menus); }
    ~MenusScope() { setAppSharedPopupMenus(m_previous); }

private:
    SharedPopupMenus *m_previous = nullptr;
};

// A writer that notes what the report model held when it was asked to write.
class ModelReadingWriters final : public ReportWriters
{
public:
    // Keeps a reference to the model and no copy, because the counts have to be those at the
    // moment of each call. The model must outlive the writer.
    explicit ModelReadingWriters(const ReportModel &model)
        : m_model(model)
    { }
    QStringList log;

    // Makes SaveReportArchive() return an empty path, which stands for an archive that could not
    // be packed. The other writers don't look at it.
    bool failing = false;

    QString SaveReportArchive(const QString &path) override
    {
        // The call is logged before the failure is applied, so a failed save still leaves its
        // "rpt" line in the log.
        const QString saved = seen(QStringLiteral("rpt"), path);
        return failing ? QString() : saved;
    }
    QString WriteTextReport(const QString &path, bool, bool) override
    {
        return seen(QStringLiteral("txt"), path);
    }
    QString WriteDelimitedReport(const QString &path, bool, bool, const QString &) override
    {
        return seen(QStringLiteral("csv"), path);
    }
    QString UpdateSharedHtmlReport(const QString &path) override
    {
        return seen(QStringLiteral("htm"), path);
    }
    bool WriteHtmlDetailFile(const QString &path) override
    {
        // Succeeds for any path that isn't empty, since seen() returns the path it was given.
        return !seen(QStringLiteral("detail"), path).isEmpty();
    }
    void PrintGeneralReport(int, bool, bool, int &, int &, bool, const QString &) override { }

private:
    // Logs the kind of report and the present sizes of the model, and returns the path unchanged
    // as the sign of success. With 4 answers and 15 info rows a text report would log "txt info 15
    // answers 4". No file is written.
    QString seen(const QString &kind, const QString &path)
    {
        log << QStringLiteral("%1 info %2 answers %3")
                   .arg(kind)
                   .arg(m_model.infoRows.size())
                   .arg(m_model.answers.size());
        return path;
    }
    const ReportModel &m_model;
};

// Runs `step` on the modal window as soon as it is up.
void onModal(std::function<void(QWidget *)> step)
{
    // The zero timer fires only when an event loop runs, and that is the loop of the modal window
    // about to open. So onModal() has to be called before the call that opens the window, because
    // that call blocks until the window closes. The step is copied into the timer, but whatever it
    // captures by reference must still exist when it runs.
    QTimer::singleShot(0, qApp, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(modal);
    });
}

} // namespace

// The result windows on the offscreen platform, over questions read from real text files.
class TestResultWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Questionnaire m_loaded;

    // A run of four shown positions: p1 question 2 right, p2 question 1 wrong, p3 question 5
    // never shown, p4 question 4 null, p5 question 3 not checked; question 2 has a comment of
    // two lines.
    RunState run() const
    {
        RunState run;
        run.RunQuestionCount = 5;
        // Maps a position to a question number, with entry 0 as filler because positions count
        // from 1. Position 1 holds question 2, and position 3 holds question 5, which gets no
        // Shown flag. The answer tables therefore have four rows: row 0 is question 2, row 1
        // question 1, row 2 question 4 and row 3 question 3.
        run.QuestionOrder = {0, 2, 1, 5, 4, 3};
        run.QuestionStates.resize(7);
        for (int q : {1, 2, 3, 4})
            run.QuestionStates[q].Shown = true;
        // QuestionStates is indexed by question number, whereas Judgements below is indexed by
        // position. Mixing the two up would still compile and stay in range, but would mark the
        // wrong questions.
        run.QuestionStates[2].Answer = QStringLiteral("Roma");
        run.QuestionStates[1].ResultClass = ResultClass::Wrong;
        // One character for each answer, with 1 for a given one: answers 2 and 3 were chosen. The
        // key set in initTestCase() is 1010, so answers 1 and 3 are right and the question counts
        // as wrong.
        run.QuestionStates[1].Answer = QStringLiteral("0110");
        run.QuestionStates[4].ResultClass = ResultClass::Null;
        run.QuestionStates[2].Comment = QStringLiteral("prima riga\r\nseconda riga");
        run.Judgements.resize(6);
        // Positions 1, 2 and 4 are questions 2, 1 and 4. Position 5, the question that isn't
        // checked, stays unjudged although it was shown.
        for (int p : {1, 2, 4})
            run.Judgements[p].Judged = true;
        run.HasCheckedAnswers = true;
        run.ResultCounts = {1, 1, 1};
        run.ScaleScores = {7.5f, 3.0f, 1.0f};
        run.RunStart = QDateTime(QDate(2024, 2, 1), QTime(9, 5, 7));
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so the run ends at 10:07:12. Hours,
        // minutes and seconds all differ from zero and from each other.
        run.RunEnd = run.RunStart.addSecs(3725);
        return run;
    }

    ReportModel modelOf(const Questionnaire &questionnaire, const RunState &state) const
    {
        // The model is returned by value, and the windows are given it by name afterwards. Keep it
        // in a local declared before the window, as the tests here do, so that it is destroyed
        // after the window.
        ReportModel model;
        ScriptedMessages messages;
        FillReportModel(questionnaire, state, {}, model);
        return model;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
        QVERIFY(EnsureTempFolder());
        QuestionnaireBuilder builder;
        builder.questionnaire = QuestionnaireBuilder::sampleQuestionnaire();
        Questionnaire &q = builder.questionnaire;
        for (int i = 1; i <= q.QuestionCount; ++i) {
            QStringList answers;
            // Each answer text names its question and its own number, such as 1.3 for the third
            // answer of question 1. A test can then see from a message alone which answer was
            // picked.
            for (int a = 1; a <= q.Questions[i].AnswerCount; ++a)
                answers << QStringLiteral("%1.%2").arg(i).arg(a);
            builder.textBlocks << QuestionnaireBuilder::questionBlock(
                QStringLiteral("Domanda %1").arg(i), answers);
            // Question 3 is the one that isn't checked; the tests on missing pictures and missing
            // right-answer buttons rely on it.
            q.Questions[i].CheckMode = i == 3 ? 2 : 0;
            // The three flags stand for a right, a wrong and a null result, in that order. All are
            // on here, and tests that need less feedback switch single flags off in their own
            // copy.
            q.Questions[i].ShowResultText = {true, true, true};
            q.Questions[i].ShowCorrectAnswer = {true, true, true};
        }
        q.Questions[1].AnswerKey = QStringLiteral("1010");
        q.ReportSettings.ReportWindowMode = 2;
        q.ReportSettings.AnswerFilter = 0;
        // Any value other than 0 allows a panel; the data rows of panelsStackInOrder() use both -1
        // and 1 for it.
        q.ReportSettings.ReportPanelsAllowed = {-1, -1, -1};
        q.EvaluationOptions = {};
        ScriptedMessages messages;
        const QString path = m_dir.filePath(QStringLiteral("risultati.qop"));
        QVERIFY(builder.writeTo(path));
        // The questions are loaded from the written file instead of being taken from the builder,
        // so the windows work on a questionnaire that has been through the real reader. Tests copy
        // m_loaded before changing it, since the later tests share it.
        QVERIFY(LoadQuestionnaireData(path, m_loaded));
    }

    void panelsStackInOrder_data()
    {
        QTest::addColumn<QList<int>>("allowed");
        // Places are 960 apart and start at 480. A panel that isn't allowed leaves no gap: with
        // only the third one allowed, it moves up from 2400 to 480. With none allowed the list is
        // empty and the whole tools tab goes away.
        QTest::addColumn<QList<int>>("tops"); // of the shown panels, in their order
        QTest::addColumn<bool>("toolsTab");
        QTest::newRow("all three")
            << QList<int> {-1, -1, -1} << QList<int> {480, 1440, 2400} << true;
        QTest::newRow("export and print")
            << QList<int> {0, -1, -1} << QList<int> {480, 1440} << true;
        QTest::newRow("save and print") << QList<int> {1, 0, 1} << QList<int> {480, 1440} << true;
        QTest::newRow("only print") << QList<int> {0, 0, -1} << QList<int> {480} << true;
        QTest::newRow("none") << QList<int> {0, 0, 0} << QList<int> {} << false;
    }

    void panelsStackInOrder()
    {
        QFETCH(QList<int>, allowed);
        QFETCH(QList<int>, tops);
        QFETCH(bool, toolsTab);
        Questionnaire questionnaire = m_loaded;
        for (std::size_t i = 0; i < 3; ++i)
            questionnaire.ReportSettings.ReportPanelsAllowed[i] = qint16(allowed.at(qsizetype(i)));
        const ReportModel model = modelOf(questionnaire, run());
        ReportFrm window(questionnaire, model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<int> shown;
        for (QFrame *panel : window.Picture1) {
            // isHidden() asks for the panel's own state. isVisible() would also be false when a
            // parent is hidden, such as a tab page lying behind another one.
            if (!panel->isHidden())
                shown << panel->property("Top").toInt();
        }
        QCOMPARE(shown, tops);
        QCOMPARE(window.fpTabPro1->isTabVisible(2), toolsTab);
        // The caption is checked in every row, even where the tab is hidden, because hiding a tab
        // keeps both its index and its text.
        QCOMPARE(window.fpTabPro1->tabText(2), QStringLiteral("Str&umenti"));
    }

    void modeOneHidesTheDetailsButFillsTheTable()
    {
        Questionnaire questionnaire = m_loaded;
        questionnaire.ReportSettings.ReportWindowMode = 1;
        const ReportModel model = modelOf(questionnaire, run());
        ReportFrm window(questionnaire, model);
        QVERIFY(!window.fpTabPro1->isTabVisible(1));
        // Four rows for five questions, because question 5 was never shown. The table is filled
        // although its tab can't be reached in this mode.
        QCOMPARE(window.fpSpread2->rowCount(), 4);
        QCOMPARE(window.fpSpread1->rowCount(), int(model.infoRows.size()));
        QCOMPARE(window.fpSpread1->item(1, 1)->text(), QStringLiteral("Nome file:"));
    }

    void legendOnlyOnTheDetailsTabWithCheckedAnswers_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("checked answers") << true;
        QTest::newRow("nothing checked") << false;
    }

    void legendOnlyOnTheDetailsTabWithCheckedAnswers()
    {
        QFETCH(bool, checked);
        RunState state = run();
        state.HasCheckedAnswers = checked;
        const ReportModel model = modelOf(m_loaded, state);
        ReportFrm window(m_loaded, model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The legend must be hidden before any tab has been chosen. The steps below then enter the
        // details tab twice, from the first tab and from the tools tab, so the legend has to
        // follow each change and not just the first one.
        QVERIFY(!window.Picture5->isVisible());
        window.fpTabPro1->setCurrentIndex(1);
        QCOMPARE(window.Picture5->isVisible(), checked);
        window.fpTabPro1->setCurrentIndex(2);
        QVERIFY(!window.Picture5->isVisible());
        window.fpTabPro1->setCurrentIndex(1);
        QCOMPARE(window.Picture5->isVisible(), checked);
        window.fpTabPro1->setCurrentIndex(0);
        QVERIFY(!window.Picture5->isVisible());
    }

    void commentRowShowsTheCommentWithItsLineBreaks()
    {
        const ReportModel model = modelOf(m_loaded, run());
        ReportFrm window(m_loaded, model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int row = -1;
        for (int r = 0; r < window.fpSpread1->rowCount(); ++r) {
            // The label carries the position and not the question number: the comment belongs to
            // question 2, which was shown first, and so its row reads "Domanda 1:".
            if (window.fpSpread1->item(r, 1)->text() == QLatin1String("Domanda 1:"))
                row = r;
        }
        QVERIFY(row >= 0);
        // In the cell the line break turns into two spaces, one each for the carriage return and
        // the line feed. The message opened by the click has to bring back the stored text with
        // its real break.
        QCOMPARE(window.fpSpread1->item(row, 2)->text(),
                 QStringLiteral("prima riga  seconda riga"));
        ScriptedMessages messages;
        // Scrolling comes before the rectangle is read, because visualItemRect() is relative to
        // the viewport and changes with the scroll position. A click outside the visible part
        // would miss the cell.
        window.fpSpread1->scrollToItem(window.fpSpread1->item(row, 2));
        const QRect cell = window.fpSpread1->visualItemRect(window.fpSpread1->item(row, 2));
        QTest::mouseClick(window.fpSpread1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("prima riga\r\nseconda riga")});
        QCOMPARE(messages->shown.at(0).request.title, QStringLiteral("Quorilo Player"));
        // A row without a comment shows nothing.
        const QRect plain = window.fpSpread1->visualItemRect(window.fpSpread1->item(1, 2));
        window.fpSpread1->scrollToItem(window.fpSpread1->item(1, 2));
        QTest::mouseClick(window.fpSpread1->viewport(), Qt::LeftButton, {}, plain.center());
        QCOMPARE(messages->shown.size(), 1);
    }

    void theTablesThreeBoxes()
    {
        const ReportModel model = modelOf(m_loaded, run());
        ReportFrm window(m_loaded, model);
        window.show();
        window.fpTabPro1->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AnswerTable *table = window.fpSpread2;
        // Row 1 is the choice question (answers 2 and 3 given, 1 and 3 right).
        QVERIFY(table->givenList(1));
        // Made from the answer 0110: the texts of answers 2 and 3, separated by a tab. The right
        // answers come from the key 1010 and appear in their message as 1.1 and 1.3, on lines of
        // their own.
        QCOMPARE(table->givenText(1), QStringLiteral("1.2\t1.3"));
        ScriptedMessages messages;
        // The order of the three clicks fixes the order of the messages compared below: first the
        // question, then its right answers, then the open answer.
        QTest::mouseClick(table->resultButton(1), Qt::LeftButton);
        QTest::mouseClick(table->rightAnswerButton(1), Qt::LeftButton);
        // Row 0 is the open question: its given answer is a plain cell.
        const QRect cell = table->visualItemRect(table->item(0, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(messages->texts(),
                 (QStringList {QStringLiteral("Domanda 1"), QStringLiteral("1.1\r\n1.3"),
                               QStringLiteral("Roma")}));
        QCOMPARE(messages->shown.at(0).request.title, QStringLiteral("Domanda"));
        QCOMPARE(messages->shown.at(1).request.title, QStringLiteral("Risposta esatta"));
        QCOMPARE(messages->shown.at(2).request.title, QStringLiteral("Quorilo Player"));
        // The question that is not checked has no right-answer button and no picture.
        QVERIFY(!table->rightAnswerButton(3));
        QVERIFY(table->resultButton(3)->icon().isNull());
        QVERIFY(!table->resultButton(0)->icon().isNull());
    }

    void finalCheckFollowsTheFeedbackBesideTheReport()
    {
        Questionnaire questionnaire = m_loaded;
        // Question 2 (right) shows neither result nor right answer; question 1 (wrong) its
        // result only; question 4 (null) both.
        questionnaire.Questions[2].ShowResultText = {false, true, true};
        questionnaire.Questions[2].ShowCorrectAnswer = {false, true, true};
        questionnaire.Questions[1].ShowCorrectAnswer = {true, false, true};
        const RunState state = run();
        ScriptedMessages messages;
        FinalCheckFrm check(questionnaire, state);
        const ReportModel model = modelOf(questionnaire, state);
        ReportFrm report(questionnaire, model);
        AnswerTable *final = check.fpSpread1;
        QCOMPARE(final->rowCount(), 4);
        // The rows follow the positions: row 0 is question 2 (right), row 1 question 1 (wrong) and
        // row 2 question 4 (null). For each of them only the flag of its own result class counts,
        // so question 2 loses both through its first flags and question 1 loses its right answer
        // through the second.
        QVERIFY(final->resultButton(0)->icon().isNull() && !final->rightAnswerButton(0));
        QVERIFY(!final->resultButton(1)->icon().isNull() && !final->rightAnswerButton(1));
        QVERIFY(!final->resultButton(2)->icon().isNull() && final->rightAnswerButton(2));
        // The report doesn't follow these feedback flags: for the same question 2 it shows both
        // the picture and the right-answer button.
        QVERIFY(!report.fpSpread2->resultButton(0)->icon().isNull());
        QVERIFY(report.fpSpread2->rightAnswerButton(0));
        // One right-answer button in the table is enough for the longer explanation; here only row
        // 2 has one.
        QVERIFY(check.Label1->text().endsWith(QLatin1String("domande e risposte esatte.")));
        // isVisibleTo() tells whether the legend would appear once the window is shown. This
        // window never is, so isVisible() would be false in any case.
        QVERIFY(check.Picture5->isVisibleTo(&check));

        // Without any right-answer button the explanation is the short one.
        for (int q = 1; q <= questionnaire.QuestionCount; ++q)
            questionnaire.Questions[q].ShowCorrectAnswer = {false, false, false};
        FinalCheckFrm shorter(questionnaire, state);
        QCOMPARE(shorter.Label1->text(),
                 QStringLiteral("Nella tabella sono elencate tutte le risposte date. Premi i "
                                "pulsanti a fianco di ogni risposta per visualizzare le relative "
                                "domande."));
    }

    // Position 1 (question 2) was on the screen when the test was finished and never judged:
    // both windows show it with the null picture, never the right one.
    void unjudgedQuestionShowsTheNullPicture()
    {
        RunState state = run();
        // Judgements counts by position, so entry 1 belongs to question 2. Its result class stays
        // as it was, which shows that the missing judgement outweighs a class that would give the
        // right picture.
        state.Judgements[1].Judged = false;
        const QImage null = ResultPicture(int(ResultClass::Null)).toImage();
        const QImage right = ResultPicture(int(ResultClass::Correct)).toImage();
        const auto pictureOf = [&null](AnswerTable *table, int row) {
            // The icon is drawn at the size of the null picture, so that the images can be
            // compared pixel by pixel.
            return table->resultButton(row)->icon().pixmap(null.size()).toImage();
        };
        ScriptedMessages messages;
        const ReportModel model = modelOf(m_loaded, state);
        ReportFrm report(m_loaded, model);
        FinalCheckFrm check(m_loaded, state);
        for (AnswerTable *table : {report.fpSpread2, check.fpSpread1}) {
            QCOMPARE(pictureOf(table, 0), null);
            // Guards the check above: if the null and right pictures were the same image, that
            // comparison would prove nothing.
            QVERIFY(pictureOf(table, 0) != right);
            // The wrong answer at position 2 keeps its own picture.
            QCOMPARE(pictureOf(table, 1), ResultPicture(int(ResultClass::Wrong)).toImage());
        }
    }

    void finalCheckWithNothingChecked()
    {
        RunState state = run();
        state.HasCheckedAnswers = false;
        Questionnaire questionnaire = m_loaded;
        // With nothing checked, this filter leaves one row of the four that filter 0 gives.
        questionnaire.ReportSettings.AnswerFilter = 8;
        ScriptedMessages messages;
        FinalCheckFrm check(questionnaire, state);
        QCOMPARE(check.fpSpread1->rowCount(), 1);
        QVERIFY(!check.Picture5->isVisibleTo(&check));
        QVERIFY(!check.Label1->text().contains(QLatin1String("esatte")));
    }

    // The side picture's place at the left is the margin the other edges keep too.
    void keepsItsMarginOnEverySide_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("final check") << QStringLiteral("FinalCheckFrm");
        QTest::newRow("report") << QStringLiteral("ReportFrm");
    }
    void keepsItsMarginOnEverySide()
    {
        QFETCH(QString, window);
        const RunState state = run();
        const ReportModel model = modelOf(m_loaded, state);
        ScriptedMessages messages;
        // Held through the common base class, so the checks below serve both windows. The side
        // picture is a member of the concrete class and has to be fetched before the pointer is
        // moved. The model and the run state are declared earlier and so outlive the window.
        std::unique_ptr<QDialog> shown;
        QLabel *sidePicture = nullptr;
        if (window == QLatin1String("FinalCheckFrm")) {
            auto check = std::make_unique<FinalCheckFrm>(m_loaded, state);
            sidePicture = check->Picture3;
            shown = std::move(check);
        } else {
            auto report = std::make_unique<ReportFrm>(m_loaded, model);
            sidePicture = report->Picture3;
            shown = std::move(report);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const int margin = sidePicture->x();
        QVERIFY(margin > 0);
        QCOMPARE(sidePicture->y(), margin);
        // The area that remains when the left margin is taken off all four sides. With a margin of
        // 10, a window of 400 by 300 leaves 380 by 280, starting at 10,10.
        const QRect inner = shown->contentsRect().adjusted(margin, margin, -margin, -margin);
        int right = 0;
        int bottom = 0;
        // Only direct children are looked at, since the geometry of deeper ones is relative to
        // their own parent and can't be compared with this rectangle.
        for (QWidget *child : shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            QVERIFY2(inner.contains(child->geometry()),
                     qPrintable(
                         QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                             .arg(child->objectName(), QString::number(child->x()),
                                  QString::number(child->y()), QString::number(child->width()),
                                  QString::number(child->height()), QString::number(shown->width()),
                                  QString::number(shown->height()))));
            right = std::max(right, child->geometry().right());
            bottom = std::max(bottom, child->geometry().bottom());
        }
        // Not only inside: the right and bottom margins are the left one, not more.
        QVERIFY(std::abs(inner.right() - right) <= 1);
        QVERIFY(std::abs(inner.bottom() - bottom) <= 1);
        if (auto *check = qobject_cast<FinalCheckFrm *>(shown.get())) {
            QVERIFY(check->Picture5->isVisible());
            // The table inside its frame, whole.
            QVERIFY(check->Picture1->contentsRect().contains(check->fpSpread1->geometry()));
        }
    }

    void evaluationOpensOnTheFirstTab()
    {
        Questionnaire questionnaire = m_loaded;
        // The first index runs from 0 to 1 and the second is only 0, which gives one text for each
        // of the two tabs below.
        questionnaire.EvaluationRanges.reset(0, 1, 0, 0);
        questionnaire.EvaluationRanges(0, 0).Text = QStringLiteral("Bene: <SCORE>");
        questionnaire.EvaluationRanges(1, 0).Text = QStringLiteral("Storia: <SCORE>");
        const RunState state = run();
        MenusScope scope;
        ScriptedMessages messages;
        {
            // The inner block destroys the window before the last checks, because the window has
            // to withdraw its control from the shared menus when it goes.
            EvaluationFrm window(questionnaire, state);
            QCOMPARE(scope.menus.target, window.TXTextControl1);
            window.setTabs({{QStringLiteral("Generale"), QStringLiteral("000000")},
                            {QStringLiteral("Storia"), QStringLiteral("001000")}});
            // Before it is shown the window still stands on its second tab; showing it brings the
            // first one to the front and fills in that text.
            QCOMPARE(window.fpTabPro1->currentIndex(), 1);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.fpTabPro1->currentIndex(), 0);
            // The mark in the text is replaced by the score of the tab: 7.5 from ScaleScores[0]
            // here, and 3.0 from ScaleScores[1] on the second tab, written as "3" without
            // decimals.
            QCOMPARE(window.TXTextControl1->document()->Text(), QStringLiteral("Bene: 7.5"));
            window.fpTabPro1->setCurrentIndex(1);
            QCOMPARE(window.TXTextControl1->document()->Text(), QStringLiteral("Storia: 3"));

            // Drops what was logged while the window was being built and shown, so that the list
            // below holds the two clicks only.
            scope.menus.log.clear();
            QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
            window.TXTextControl1->document()->SetSelStart(0);
            // The first click had no selection and offered to copy everything. With six characters
            // selected, the same button must change the caption before the menu opens.
            window.TXTextControl1->document()->SetSelLength(6);
            QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
            QCOMPARE(scope.menus.log,
                     (QStringList {QStringLiteral("caption &Copia"), QStringLiteral("active 2"),
                                   QStringLiteral("popup message"),
                                   QStringLiteral("caption &Copia selezione"),
                                   QStringLiteral("active 2"), QStringLiteral("popup message")}));
            QVERIFY(!window.CSCmdBtn1->isChecked());
            QCOMPARE(window.windowTitle(), QStringLiteral("Valutazione..."));
        }
        QCOMPARE(scope.menus.target, nullptr);
        QVERIFY(messages->shown.isEmpty());
    }

    void evaluationTextErrors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a picture left out (321) is silent") << 321 << QStringList();
        QTest::newRow("any other error is a warning")
            << 20001 << QStringList {QStringLiteral("Immagine non trovata")};
    }

    void evaluationTextErrors()
    {
        QFETCH(int, number);
        QFETCH(QStringList, shown);
        ScriptedMessages messages;
        EvaluationFrm window(m_loaded, run());
        bool suppress = false;
        // The signal is emitted by hand, in place of a real loading error. The handler answers
        // through the pointer, so suppress has its final value as soon as emit returns, provided
        // the connection is direct.
        emit window.TXTextControl1->Error(number, QStringLiteral("Immagine non trovata"),
                                          &suppress);
        // The control never shows its own box.
        QVERIFY(suppress);
        QCOMPARE(messages->texts(), shown);
        if (!shown.isEmpty())
            QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Warning);
    }

    void reportMenusOpenBelowTheirButtons()
    {
        MenusScope scope;
        const ReportModel model = modelOf(m_loaded, run());
        ReportFrm window(m_loaded, model);
        window.show();
        // The buttons are on the tools tab, which has to be the current one before they can be
        // clicked.
        window.fpTabPro1->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.CSCmdBtn1, Qt::LeftButton);
        QTest::mouseClick(window.CSCmdBtn2, Qt::LeftButton);
        QCOMPARE(scope.menus.log,
                 (QStringList {QStringLiteral("popup print ReportFrm"),
                               QStringLiteral("popup export ReportFrm")}));
        QVERIFY(!window.CSCmdBtn1->isChecked() && !window.CSCmdBtn2->isChecked());
    }

    void saveWritesTheArchiveIntoTheChosenFile_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("packed");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("shown");
        // No answer is scripted for this row, so the dialog counts as cancelled; the value for
        // packing has no effect.
        QTest::newRow("cancelled") << false << true << QStringList() << QStringList();
        QTest::newRow("saved") << true << true << QStringList {QStringLiteral("rpt")}
                               << QStringList {QStringLiteral(
                                      "Il rapporto è stato salvato con successo nel percorso "
                                      "specificato (%1).")};
        QTest::newRow("packing failed")
            << true << false << QStringList {QStringLiteral("rpt")} << QStringList();
    }

    void saveWritesTheArchiveIntoTheChosenFile()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, packed);
        QFETCH(QStringList, written);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        // An earlier file of that name is replaced, so the archive holds this report only.
        const QString name = writeTestFile(dir.filePath(QStringLiteral("vecchio.rpt")), "x");
        const ReportModel model = modelOf(m_loaded, run());
        ModelReadingWriters writers(model);
        writers.failing = !packed;
        ReportWriters *previous = AppEngineServices().writers;
        AppEngineServices().writers = &writers;
        ScriptedDialogs dialogs;
        if (chosen)
            dialogs->fileAnswers << FileDialogAnswer {true, {name}, 1};
        ScriptedMessages messages;
        ReportFrm window(m_loaded, model);
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        // Put back before the first check, because a failing check leaves the function at once and
        // the global services would keep a pointer to a local object.
        AppEngineServices().writers = previous;
        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests.at(0).title, QStringLiteral("Salva rapporto..."));
        QStringList kinds;
        for (const QString &line : std::as_const(writers.log))
            kinds << line.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(kinds, written);
        QCOMPARE(QFileInfo::exists(name), !chosen);
        for (QString &text : shown)
            text = text.arg(name);
        QCOMPARE(messages->texts(), shown);
    }

    void evaluationWaitClosesAtTheEleventhTick()
    {
        EvalWaitFrm window;
        QCOMPARE(window.Timer1->interval(), 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Escape would close an ordinary dialog, but this one has to stay until its ticks are
        // over.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        for (int tick = 1; tick <= 10; ++tick) {
            // The timer's handler is called directly, so the test doesn't wait through the real
            // seconds. At 1000 ms a tick, the eleventh comes after eleven seconds.
            window.Timer1_Timer();
            QVERIFY(window.isVisible());
        }
        // After ten ticks the bar is full: its last pixel has the end colour.
        const QImage bar = window.Picture1->pixmap().toImage();
        // Column 279 is the last one of a bar 280 pixels wide, read at half its height to stay
        // clear of the upper and lower edges.
        QCOMPARE(QColor(bar.pixel(279, bar.height() / 2)), QColor(0, 255, 255));
        window.Timer1_Timer();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.tickCount(), 11);
    }

    void reportErrorDialogShowsTheWholeNameInItsTip()
    {
        ReportErrorFrm dialog;
        const QString name = QStringLiteral("/una/cartella/molto/lunga/che/non/entra/nella/"
                                            "etichetta/del/dialogo/rapporto.txt");
        dialog.setErrorType(0);
        dialog.setFileName(name);
        QCOMPARE(dialog.Label1[1]->toolTip(), name);
        // The name is too long for the label and gets shortened, but its end has to stay so that
        // the file can still be recognised. The full name is then found only in the tip.
        QVERIFY(dialog.Label1[1]->text() != name);
        QVERIFY(dialog.Label1[1]->text().endsWith(QLatin1String("rapporto.txt")));
        QCOMPARE(dialog.Command1->text(), QStringLiteral("&Crea cartella..."));
        QVERIFY(dialog.Label1[0]->text().startsWith(QStringLiteral(
            "Si è verificato un errore durante la verifica dei files di rapporto.")));
    }

    void checkReportFilesWithTheRealDialog_data()
    {
        QTest::addColumn<QList<int>>("answers"); // scripted answers of the confirmation
        QTest::addColumn<bool>("cancelAtTheEnd"); // "&Annulla" after the confirmations
        QTest::addColumn<bool>("begins");
        QTest::addColumn<int>("dialogs");
        // OK confirms that the missing folder is to be created, so the check succeeds and the
        // dialog closes. Cancel refuses only the confirmation and returns to the open dialog,
        // which the test then leaves with Escape. Each row opens one dialog, however many
        // confirmations follow.
        QTest::newRow("OK creates the folder")
            << QList<int> {int(MessageAnswer::Ok)} << false << true << 1;
        QTest::newRow("Cancel keeps the dialog, then Annulla")
            << QList<int> {int(MessageAnswer::Cancel)} << true << false << 1;
        QTest::newRow("Annulla at once") << QList<int> {} << true << false << 1;
    }

    void checkReportFilesWithTheRealDialog()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, cancelAtTheEnd);
        QFETCH(bool, begins);
        QFETCH(int, dialogs);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("nuova"));
        ReportOutputList list;
        ReportOutput output;
        output.Kind = 1;
        // The folder doesn't exist yet, which is what makes the check fail and the dialog open.
        output.Folder = folder;
        output.FileName = QStringLiteral("rapporto.txt");
        list.Outputs << output;
        ScriptedMessages messages;
        for (int answer : answers)
            messages->answers << MessageAnswer(answer);
        int shown = 0;
        bool stayedOpen = true;
        std::function<void(QWidget *)> step = [&](QWidget *modal) {
            auto *dialog = qobject_cast<ReportErrorFrm *>(modal);
            QVERIFY(dialog);
            ++shown;
            // The folder is given without a closing slash, so the dialog has to put one between it
            // and the file name.
            QCOMPARE(dialog->fileName(), folder + QStringLiteral("/rapporto.txt"));
            for (qsizetype i = 0; i < answers.size(); ++i) {
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
                if (answers.at(i) == int(MessageAnswer::Cancel))
                    stayedOpen = stayedOpen && dialog->isVisible() && !dialog->Continue();
            }
            if (cancelAtTheEnd)
                QTest::keyClick(dialog, Qt::Key_Escape);
        };
        // Has to come before CheckReportFiles(), which doesn't return until the dialog is closed.
        onModal(step);
        ReportErrorForms forms;
        QCOMPARE(CheckReportFiles(m_loaded, list, &forms), begins);
        QCOMPARE(shown, dialogs);
        QVERIFY(stayedOpen);
        QCOMPARE(QFileInfo::exists(folder), begins);
        QCOMPARE(messages->beeps, dialogs);
        // One confirmation for each click on the create button; leaving with Escape asks nothing.
        QCOMPARE(messages->shown.size(), answers.size());
    }

    void theModelIsFullBeforeTheFirstWriter()
    {
        Questionnaire questionnaire = m_loaded;
        questionnaire.ReportSettings.ReportWindowMode = 0;
        // The entries are counted by kind: 1 and 2 are on, matching the text and the delimited
        // output set up below.
        questionnaire.ReportSettings.ReportKindEnabled = {0, -1, -1, 0};
        questionnaire.QuestionnaireOptions.CheckingMode = 0;
        questionnaire.EvaluationRanges.clear();
        QTemporaryDir dir;
        ReportOutputList outputs;
        for (int kind : {1, 2}) {
            ReportOutput output;
            output.Kind = qint16(kind);
            output.Folder = dir.path() + QLatin1Char('/');
            output.FileName = QStringLiteral("r%1.txt").arg(kind);
            outputs.Outputs << output;
        }
        RunState state = run();
        ReportModel model;
        // The result forms and the writer share this one model: the forms fill it and the writer
        // counts what it finds there. Only then can the log show whether filling came first.
        ResultForms forms(questionnaire, state, outputs, model);
        ModelReadingWriters writers(model);
        RunControl control;
        EngineServices services;
        services.results = &forms;
        services.writers = &writers;
        services.control = &control;
        ScriptedMessages messages;
        EndQuestionnaire(questionnaire, state, outputs, services);
        // Built from the final size of the model. If a writer had run before the model was full,
        // or rows had been added between the two writers, at least one log line would show a
        // smaller number.
        const QString seen = QStringLiteral("info %1 answers 4").arg(model.infoRows.size());
        QVERIFY(model.infoRows.size() > 11);
        QCOMPARE(writers.log,
                 (QStringList {QStringLiteral("txt ") + seen, QStringLiteral("csv ") + seen}));
        // Mode 0: the window was dropped unseen; the model stays for later writers.
        QVERIFY(!forms.reportWindow());
        QVERIFY(!forms.reportWait());
        QCOMPARE(model.answers.size(), 4);
    }
};

QTEST_MAIN(TestResultWindows)
#include "tst_resultwindows.moc"
