/*
 * Checks the report writers by letting them write real files into a temporary folder and comparing
 * each file with what the plain report functions return for the same model and questionnaire. Both
 * sides must carry the same creation time, so a fixed engine clock is installed before the first
 * writer runs and the earlier clock is put back at the end.
 */
#include "reports/forms/ReportWriterForms.h"

#include "reports/DelimitedReport.h"
#include "reports/HtmlDetailPage.h"
#include "reports/SharedHtmlReport.h"
#include "reports/TextReport.h"

#include "reports/ReportWriterFixtures.h"

#include "core/Questionnaire.h"
#include "engine/EngineClock.h"
#include "engine/ReportOutputs.h"
#include "engine/RunState.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class PinnedClock final : public EngineClock
{
public:
    std::int64_t elapsedMilliseconds() const override { return 1000; }
    QDateTime now() const override { return pinnedCreation(); }
};

QByteArray readAll(const QString &path)
{
    // A file that can't be opened gives a marker text instead of empty bytes, so a report that was
    // never written can't pass for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The program's writers as the engine and the report menus call them.
class TestReportWriterForms : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void theWritersWriteTheModelAtTheEngineClocksTime()
    {
        // setEngineClock() hands back the clock it replaces. The test owns that clock until it is
        // moved back in the last step.
        auto previous = setEngineClock(std::make_unique<PinnedClock>());
        ScriptedMessages messages;
        Questionnaire questionnaire;
        questionnaire.Questions.reset(1, 5);
        const ReportModel model = sampleReportModel();
        ReportWriterForms writers(questionnaire, model);

        const QString text = m_dir.filePath(QStringLiteral("testo.txt"));
        QCOMPARE(writers.WriteTextReport(text, true, true), text);
        QCOMPARE(readAll(text), TextReportBlock(model, true, pinnedCreation()));

        const QString delimited = m_dir.filePath(QStringLiteral("delimitato.txt"));
        QCOMPARE(writers.WriteDelimitedReport(delimited, false, false, QStringLiteral(";")),
                 delimited);
        const DelimitedReportLines lines = DelimitedReportOf(model, questionnaire, false, ';');
        QCOMPARE(readAll(delimited), lines.header + lines.values);

        // The HTML pages of the program's run and respondent.
        const HtmlReportSource source {questionnaire, AppRunState(),
                                       AppReportOutputs().UserDataValues};
        // The path asked for is a.htm, but the returned path is that of the numbered page,
        // a0000.htm. The next check reads a.htm itself, whose text is built with the numbered
        // page's name.
        QCOMPARE(writers.UpdateSharedHtmlReport(m_dir.filePath(QStringLiteral("a.htm"))),
                 m_dir.filePath(QStringLiteral("a0000.htm")));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("a.htm"))),
                 NewHtmlReport(source, QStringLiteral("a0000.htm"), pinnedCreation()));
        QVERIFY(writers.WriteHtmlDetailFile(m_dir.filePath(QStringLiteral("d.htm"))));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("d.htm"))),
                 HtmlDetailPage(source, pinnedCreation()));

        QCOMPARE(messages->shown.size(), 0);
        setEngineClock(std::move(previous));
    }
};

QTEST_MAIN(TestReportWriterForms)
#include "tst_reportwriterforms.moc"
