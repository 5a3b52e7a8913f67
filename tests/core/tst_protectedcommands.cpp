/*
 * Checks how commands numbered -1 to -4 are guarded, either by a name and password or by a count
 * of remaining uses that is kept in the archive. A test writes an archive with a count, puts an
 * equal or deliberately different record into the Questionnaire in memory, queues the presses for
 * the protection window and calls AuthorizeFunction or DecrementFunctionUses. It then compares the
 * answer, the messages and the count in both places. The scripted windows and messages are set up
 * before the call, because they supply the answers and record what was shown.
 */
#include "Platform/ArchiveLock.h"
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireArchive.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <thread>

namespace {

const QString kWriteProtected
    = QStringLiteral("Impossibile continuare: il disco è protetto dalla scrittura.");

} // namespace

class TestProtectedCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Gives every archive its own name, so one made read-only or damaged by a test is not met
    // again by the next.
    int m_serial = 0;

    // An open questionnaire whose command -1 has the given protection; the archive's Function1
    // holds archiveUses (nullopt: no key).
    Questionnaire open(const ProtectionRecord &begin, std::optional<QString> archiveUses)
    {
        Questionnaire q;
        q.QuestionnairePath = m_dir.filePath(QStringLiteral("c%1.qrl").arg(++m_serial));
        QrlBuilder().addUser({}).function(1, archiveUses).write(q.QuestionnairePath);
        // Commands are indexed by negative numbers, so the bounds must be set before -1 can be
        // assigned. Command -n belongs to the key Function n; the other three records keep their
        // defaults.
        q.FunctionProtection.reset(-4, -1);
        q.FunctionProtection[-1] = begin;
        return q;
    }

    // A record with no name or password, so the count alone guards the command. Here -1 means
    // unlimited and 0 means used up.
    static ProtectionRecord uses(qint16 n)
    {
        ProtectionRecord r;
        r.Accesses = n;
        return r;
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
    }

    void unlimitedRunsWithoutWindow()
    {
        Questionnaire q = open(uses(-1), QStringLiteral("-1"));
        ScriptedProtection pages;
        ScriptedMessages messages;
        QVERIFY(AuthorizeFunction(-1, q));
        QVERIFY(pages->shown.isEmpty());
        QVERIFY(messages->shown.isEmpty());
    }

    void passwordWinsOverUses_data()
    {
        QTest::addColumn<QList<ProtectionPress>>("presses");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("wrongMessages");
        // Prof and Lavagna are stored; the capitals show that both name and password are compared
        // without case.
        QTest::newRow("other case accepted") << QList<ProtectionPress> {ProtectionPress::ok(
            QStringLiteral("PROF"), QStringLiteral("LAVAGNA"))}
                                             << true << 0;
        QTest::newRow("wrong, then right")
            << QList<ProtectionPress> {ProtectionPress::ok(QStringLiteral("prof"),
                                                           QStringLiteral("gesso")),
                                       ProtectionPress::ok(QStringLiteral("prof"),
                                                           QStringLiteral("lavagna"))}
            << true << 1;
        QTest::newRow("cancel") << QList<ProtectionPress> {ProtectionPress::cancel()} << false << 0;
    }
    void passwordWinsOverUses()
    {
        QFETCH(QList<ProtectionPress>, presses);
        QFETCH(bool, granted);
        QFETCH(int, wrongMessages);
        // The record has both a password and 3 uses. The password decides, so the count must still
        // be 3 in memory and in the archive afterwards.
        ProtectionRecord r = uses(3);
        r.UserName = QStringLiteral("Prof");
        r.Password = QStringLiteral("Lavagna");
        Questionnaire q = open(r, QStringLiteral("3"));
        ScriptedProtection pages;
        pages->presses = presses;
        ScriptedMessages messages;
        QCOMPARE(AuthorizeFunction(-1, q), granted);
        // A wrong password keeps the same window open for the next press, so even two presses
        // count as one window.
        QCOMPARE(pages->shown.size(), 1);
        QCOMPARE(pages->shown.first().page, ProtectionPage::Password);
        QCOMPARE(pages->shown.first().window, ProtectionWindow::Command);
        // This constructor repeats the text the given number of times; 0 gives an empty list,
        // meaning no message at all.
        QCOMPARE(messages->texts(), QStringList(wrongMessages, WrongPasswordText()));
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), 3);
        QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function1")),
                 QStringLiteral("3"));
    }

    void lastUseIsWrittenBackThenRefused()
    {
        Questionnaire q = open(uses(1), QStringLiteral("1"));
        // Declared outside the block so that it collects messages across both calls, while each
        // call gets a fresh record of the pages shown.
        ScriptedMessages messages;
        {
            ScriptedProtection pages;
            pages->presses = {ProtectionPress::ok()};
            QVERIFY(AuthorizeFunction(-1, q));
            QCOMPARE(pages->shown.first().page, ProtectionPage::Accesses);
            // The page shows the count before this use is taken: 1 here, 0 in memory and archive
            // once the call returns.
            QCOMPARE(pages->shown.first().count, QStringLiteral("1"));
        }
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), 0);
        QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function1")),
                 QStringLiteral("0"));
        QVERIFY(!QFileInfo::exists(workingIniPath()));

        ScriptedProtection pages;
        // With 0 left, OK brings the message and leaves the page open, so a Cancel is queued to
        // end it.
        pages->presses = {ProtectionPress::ok(), ProtectionPress::cancel()};
        QVERIFY(!AuthorizeFunction(-1, q));
        QCOMPARE(pages->shown.first().count, QStringLiteral("0"));
        QCOMPARE(messages->texts(), QStringList(ExhaustedAccessesText()));
    }

    void missingCounterKeyRefuses()
    {
        // The data file gives the command no name or password; the loader copied a missing key as
        // 0.
        Questionnaire q = open(uses(0), std::nullopt);
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::ok(), ProtectionPress::cancel()};
        ScriptedMessages messages;
        QVERIFY(!AuthorizeFunction(-1, q));
        QCOMPARE(messages->texts(), QStringList(ExhaustedAccessesText()));
    }

    void readOnlyArchiveKeepsTheCount()
    {
        Questionnaire q = open(uses(2), QStringLiteral("2"));
        QFile::setPermissions(q.QuestionnairePath, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        ScriptedProtection pages;
        // Each OK tries to write the reduced count, fails and leaves the page open, which gives
        // two messages before Cancel ends it.
        pages->presses = {ProtectionPress::ok(), ProtectionPress::ok(), ProtectionPress::cancel()};
        ScriptedMessages messages;
        QVERIFY(!AuthorizeFunction(-1, q));
        QCOMPARE(messages->texts(), QStringList(2, kWriteProtected));
        // A failed write takes nothing: not a use, and never turns the count into unlimited.
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), 2);
        QFile::setPermissions(q.QuestionnairePath,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function1")),
                 QStringLiteral("2"));
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void damagedArchiveKeepsTheCount()
    {
        // The archive is then overwritten with plain text: the file exists and is writable, but it
        // is no zip, so the count cannot be updated and must stay 2.
        Questionnaire q = open(uses(2), QStringLiteral("2"));
        QFile file(q.QuestionnairePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no longer a zip archive");
        file.close();
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::ok(), ProtectionPress::cancel()};
        ScriptedMessages messages;
        QVERIFY(!AuthorizeFunction(-1, q));
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->texts().first().startsWith(
            QStringLiteral("Si è verificato un errore durante la compressione.")));
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), 2);
    }

    // Memory starts at 1 in all rows, while the archive says otherwise. With 5 in the archive the
    // use is granted and both end at 4. With 0 it is refused and memory drops to 0. With -1 it is
    // granted, nothing is subtracted and memory becomes -1.
    void archiveCountWinsOverMemory_data()
    {
        QTest::addColumn<QString>("archiveUses");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("memoryAfter");
        QTest::addColumn<QString>("archiveAfter");
        QTest::newRow("another player took the last use") << "0" << false << 0 << "0";
        QTest::newRow("the author added uses") << "5" << true << 4 << "4";
        QTest::newRow("the archive says unlimited") << "-1" << true << -1 << "-1";
    }
    void archiveCountWinsOverMemory()
    {
        QFETCH(QString, archiveUses);
        QFETCH(bool, granted);
        QFETCH(int, memoryAfter);
        QFETCH(QString, archiveAfter);
        Questionnaire q = open(uses(1), archiveUses);
        ScriptedProtection pages;
        // The Cancel matters for the refused row, where OK does not close the page.
        pages->presses = {ProtectionPress::ok(), ProtectionPress::cancel()};
        ScriptedMessages messages;
        QCOMPARE(AuthorizeFunction(-1, q), granted);
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), memoryAfter);
        QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function1")), archiveAfter);
        QCOMPARE(messages->texts(), granted ? QStringList() : QStringList(ExhaustedAccessesText()));
    }

    void waitsForAnotherPlayerAndReadsItsCount()
    {
        Questionnaire q = open(uses(1), QStringLiteral("1"));
        // Another player holds the archive, spends the last use and puts the new archive in place.
        const QString replacement = m_dir.filePath(QStringLiteral("replacement.qrl"));
        QVERIFY(QrlBuilder().addUser({}).function(1, QStringLiteral("0")).write(replacement));
        // Taken before the thread starts, so DecrementFunctionUses is sure to find the archive
        // locked.
        auto other = std::make_unique<ArchiveLock>(q.QuestionnairePath);
        QVERIFY(other->isLocked());
        // The replacement must be in place before the lock is released. In the other order the
        // waiting call could still read the old count of 1 and spend a use that is already gone.
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::rename(QFile::encodeName(replacement).constData(),
                        QFile::encodeName(q.QuestionnairePath).constData());
            other.reset();
        });
        ScriptedMessages messages;
        const bool spent = DecrementFunctionUses(true, -1, QString(), q);
        // Joined before any check, because a failing QVERIFY returns at once, and destroying a
        // thread that is still joinable ends the program. The thread also uses locals of this
        // function by reference.
        player.join();
        QVERIFY(!spent);
        QCOMPARE(messages->texts(), QStringList(ExhaustedAccessesText()));
        QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function1")),
                 QStringLiteral("0"));
        // The refused call still brings memory into line with the archive, from 1 to 0.
        QCOMPARE(int(q.FunctionProtection[-1].Accesses), 0);
    }

    void everyCommandHasItsKey_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("begin") << -1;
        QTest::newRow("finish") << -2;
        QTest::newRow("print") << -3;
        QTest::newRow("options") << -4;
    }
    void everyCommandHasItsKey()
    {
        QFETCH(int, index);
        Questionnaire q;
        q.QuestionnairePath = m_dir.filePath(QStringLiteral("keys%1.qrl").arg(-index));
        QrlBuilder builder;
        // The four keys start at 10, 20, 30 and 40, so a change to the wrong one shows. For index
        // -3 memory starts at 30; afterwards Function3 and memory hold 29 and the other keys are
        // unchanged.
        for (int n = 1; n <= 4; ++n)
            builder.function(n, QString::number(10 * n));
        QVERIFY(builder.addUser({}).write(q.QuestionnairePath));
        q.FunctionProtection.reset(-4, -1);
        q.FunctionProtection[index].Accesses = qint16(-10 * index);
        ScriptedMessages messages;
        QVERIFY(DecrementFunctionUses(true, index, QString(), q));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(archiveIniValue(q.QuestionnairePath, QStringLiteral("Function%1").arg(n)),
                     QString::number(n == -index ? 10 * n - 1 : 10 * n));
        QCOMPARE(int(q.FunctionProtection[index].Accesses), -10 * index - 1);
    }

    void promptForPassword_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("errors");
        QTest::newRow("other case")
            << QList<std::optional<QString>> {QStringLiteral("CHIUDI")} << true << 0;
        QTest::newRow("cancel") << QList<std::optional<QString>> {std::nullopt} << false << 0;
        // An empty answer ends the prompt like Cancel, without the error message a wrong password
        // brings.
        QTest::newRow("empty") << QList<std::optional<QString>> {QString()} << false << 0;
        QTest::newRow("wrong then right")
            << QList<std::optional<QString>> {QStringLiteral("apri"), QStringLiteral("chiudi")}
            << true << 1;
        QTest::newRow("wrong then cancel")
            << QList<std::optional<QString>> {QStringLiteral("apri"), std::nullopt} << false << 1;
    }
    void promptForPassword()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(bool, result);
        QFETCH(int, errors);
        ScriptedMessages messages;
        for (const auto &a : answers)
            messages->inputs.enqueue(a);
        QCOMPARE(PromptForPassword(QStringLiteral("Chiudi")), result);
        QCOMPARE(messages->texts(),
                 QStringList(errors, QStringLiteral("La password specificata è errata.")));
        // Each answer takes its own input window, and none is asked for once the result is
        // settled.
        QCOMPARE(messages->inputsShown.size(), answers.size());
        const InputRequest &asked = messages->inputsShown.first();
        QCOMPARE(asked.title, QStringLiteral("Password"));
        QCOMPARE(asked.prompt,
                 QStringLiteral("Inserire la password richiesta per questa operazione:"));
        QVERIFY(asked.password);
    }
};

QTEST_GUILESS_MAIN(TestProtectedCommands)
#include "tst_protectedcommands.moc"
