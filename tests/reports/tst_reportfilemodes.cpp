#include "HtmlReportFixtures.h"
#include "ReportWriterFixtures.h"

#include "reports/DelimitedReport.h"
#include "reports/SharedHtmlReport.h"
#include "reports/TextReport.h"

#include "core/AppFolders.h"
#include "engine/ReportFiles.h"
#include "engine/RunFakes.h"

#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The mode of the report files a player creates on a class share: every kind gets 0666 less the
// umask, so that under a group's umask (002) the group may do with one report what it may do
// with the others; a report that is there keeps its mode.

namespace {

int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// Sets the process's umask until it goes out of scope.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask)
        : m_saved(::umask(mask))
    { }
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_saved;
};

} // namespace

class TestReportFileModes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_root;
    int m_folders = 0;

    QString freshFolder()
    {
        const QString folder = m_root->filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder;
    }

    // Writes one respondent's report of the kind into path; the names of the files written
    // (the report, and an HTML report's detail page).
    QStringList writeReport(const QString &kind, const QString &path)
    {
        QString name = path;
        if (kind == u"text") {
            if (WriteTextReport(name, true, true, sampleReportModel(), pinnedCreation()).isEmpty())
                return {};
            return {name};
        }
        if (kind == u"delimited") {
            Questionnaire questionnaire;
            questionnaire.Questions.reset(1, 5);
            if (WriteDelimitedReport(name, true, true, QStringLiteral(";"), sampleReportModel(),
                                     questionnaire)
                    .isEmpty())
                return {};
            return {name};
        }
        HtmlFixture fixture;
        if (!fixture.load(QFileInfo(path).absolutePath()))
            return {};
        const QString detail = UpdateSharedHtmlReport(name, fixture.source());
        if (detail.isEmpty())
            return {};
        return {name, detail};
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }

    void newAndExistingReports_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mask");
        // The mode of a report already there; -1: none; -2: a unique name reserved for it under
        // the same umask, as a player does for a report kept in a file of its own.
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("reportMode");
        QTest::addColumn<int>("pageMode"); // of an HTML report's new detail page
        for (const char *kind : {"text", "delimited", "html"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, new, umask 002", kind) << k << 002 << -1 << 0664 << 0664;
            QTest::addRow("%s, new, umask 027", kind) << k << 027 << -1 << 0640 << 0640;
            // The HTML report is one file for every respondent, never under a reserved name.
            if (k != u"html")
                QTest::addRow("%s, reserved name, umask 002", kind)
                    << k << 002 << -2 << 0664 << 0664;
            QTest::addRow("%s, there at 0640, umask 002", kind) << k << 002 << 0640 << 0640 << 0664;
            QTest::addRow("%s, there at 0666, umask 022", kind) << k << 022 << 0666 << 0666 << 0644;
        }
    }
    void newAndExistingReports()
    {
        QFETCH(QString, kind);
        QFETCH(int, mask);
        QFETCH(int, existing);
        QFETCH(int, reportMode);
        QFETCH(int, pageMode);
        EngineClockScope clock;
        clock->wallClock = pinnedCreation();
        ScriptedMessages messages;
        const QString folder = freshFolder();
        const QString path
            = folder + (kind == u"html" ? QStringLiteral("/rep.htm") : QStringLiteral("/rep.txt"));
        if (existing >= 0) {
            // The first respondent's report, then its mode as a teacher set it.
            QVERIFY(!writeReport(kind, path).isEmpty());
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
        }
        QStringList written;
        {
            UmaskScope umask {mode_t(mask)};
            if (existing == -2) {
                QString reserved = path;
                QCOMPARE(MakeUniqueFileName(reserved), path);
                QVERIFY(QFileInfo(path).isFile());
            }
            written = writeReport(kind, path);
        }
        QVERIFY2(!written.isEmpty(), qPrintable(messages->texts().join(u'|')));
        QCOMPARE(written.first(), path);
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(reportMode, 8));
        if (kind == u"html")
            QCOMPARE(QString::number(modeOf(written.at(1)), 8), QString::number(pageMode, 8));
        QVERIFY(messages->shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportFileModes)
#include "tst_reportfilemodes.moc"
