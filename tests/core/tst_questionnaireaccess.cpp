/*
 * Checks what happens between opening a questionnaire and being let in: the extracted ini is read,
 * its version checked, the user logged in, the period and the remaining openings tested, and the
 * count written back. The first half feeds tables of values to the parsing, matching and period
 * functions on their own. The second half builds whole archives with prepare, which leaves the ini
 * in the working folder, and runs CheckQuestionnaireAccess against scripted windows. That call
 * removes the ini on success and on refusal, so a second opening of the same archive has to
 * extract it again.
 */
#include "Platform/ZipArchive.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ProtectedCommands.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireAccess.h"
#include "core/QuestionnaireArchive.h"
#include "core/WebAddresses.h"
#include "support/QrlBuilder.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedProtectionPages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a date in the form the period fields of a user line use, so a test can build a period
// around the current moment.
QString dateText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy"));
}

// Drops the milliseconds, as the time fields of a user line hold whole seconds.
QString timeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

class TestQuestionnaireAccess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the archives q1.qrl, q2.qrl and so on, so that no test writes over or reads the
    // archive of another.
    int m_serial = 0;

    // Writes the archive and extracts its ini into the working folder, as the open does.
    QString prepare(const QrlBuilder &builder)
    {
        // Returns the path of the new archive, or an empty text if writing or extracting fails.
        const QString archive = m_dir.filePath(QStringLiteral("q%1.qrl").arg(++m_serial));
        if (!builder.write(archive))
            return {};
        // Clears any ini left from before. If the extraction failed, an old one could otherwise be
        // taken for the ini of this archive.
        QFile::remove(workingIniPath());
        ZipArchive zip;
        zip.setPassword(ArchivePassword());
        zip.open(archive);
        if (zip.extract(TempFolder(), QStringLiteral("qofile.ini")) != ZipResult::Ok)
            return {};
        return archive;
    }

private slots:
    void initTestCase()
    {
        // The working folder must exist before the first prepare, which extracts into it.
        prepareTestEnvironment();
        QVERIFY(EnsureTempFolder());
    }

    void parseUserLine_data()
    {
        // A user line holds name, password, count, start date, start time, end date and end time,
        // each ended by a semicolon. The table checks the first three and the last, which is
        // enough to show that the fields are counted correctly.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("accesses");
        QTest::addColumn<QString>("endTime");
        QTest::newRow("seven fields") << "Mario;Segreto;3;01/02/2026;08:00:00;28/02/2026;18:30:00;"
                                      << "Mario"
                                      << "Segreto" << 3 << "18:30:00";
        // An empty count means unlimited and is read as -1.
        QTest::newRow("empty count unlimited") << ";;;;;;;"
                                               << ""
                                               << "" << -1 << "";
        // Other negative counts are kept as they are, not turned into -1.
        QTest::newRow("negative count") << "a;b;-5;;;;;"
                                        << "a"
                                        << "b" << -5 << "";
        // Text that is no number gives 0, so no openings. This differs from an empty count, which
        // gives -1.
        QTest::newRow("count not a number") << "a;b;abc;;;;;"
                                            << "a"
                                            << "b" << 0 << "";
        // The count is held in 16 bits with a sign, so 99999 is limited to 32767. Plain wrapping
        // would give -31073, a negative count.
        QTest::newRow("count beyond 16 bits") << "a;b;99999;;;;;"
                                              << "a"
                                              << "b" << 32767 << "";
        // Absent fields are treated as empty, so a lone name also gets the unlimited count.
        QTest::newRow("fewer fields") << "solo"
                                      << "solo"
                                      << "" << -1 << "";
        QTest::newRow("fields after the seventh ignored") << "a;b;2;;;;23:59:59;x;y"
                                                          << "a"
                                                          << "b" << 2 << "23:59:59";
    }
    void parseUserLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, accesses);
        QFETCH(QString, endTime);
        const ProtectionRecord user = ParseUserLine(value);
        QCOMPARE(user.UserName, name);
        QCOMPARE(user.Password, password);
        QCOMPARE(int(user.Accesses), accesses);
        QCOMPARE(user.EndTime, endTime);
        // Writing the record and parsing it again must change nothing. Records are compared and
        // not texts, because a line such as solo comes back with all its semicolons added.
        QCOMPARE(ParseUserLine(UserLine(user)), user);
    }

    void userLineEndsEveryField()
    {
        ProtectionRecord user;
        user.UserName = QStringLiteral("Anna");
        // Zero has to be written as 0. Left empty, it would be read back as -1 and turn a used-up
        // count into an unlimited one.
        user.Accesses = 0;
        user.StartDate = QStringLiteral("01/01/2026");
        QCOMPARE(UserLine(user), QStringLiteral("Anna;;0;01/01/2026;;;;"));
    }

    void readUserList_data()
    {
        QTest::addColumn<QByteArray>("protection");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("firstAccesses");
        // Without User0 the list is not empty: it holds one record with no name and 0 openings. A
        // User0 that is present with an empty count gives -1 instead.
        QTest::newRow("no User0") << QByteArray("Function1=1\r\n") << QStringList {QString()} << 0;
        // The lower case user1 shows that key names are matched without case.
        QTest::newRow("two users") << QByteArray("User0=a;x;;;;;;\r\nuser1=b;y;2;;;;;\r\n")
                                   << QStringList {QStringLiteral("a"), QStringLiteral("b")} << -1;
        // Users are read in order from User0 and reading stops at the first missing number, so
        // User2 is not reached.
        QTest::newRow("stops at a gap") << QByteArray("User0=a;x;4;;;;;\r\nUser2=c;z;;;;;;\r\n")
                                        << QStringList {QStringLiteral("a")} << 4;
        // A key with an empty value ends the list just like a missing one.
        QTest::newRow("stops at an empty value")
            << QByteArray("User0=a;;;;;;;\r\nUser1=\r\nUser2=c;;;;;;;\r\n")
            << QStringList {QStringLiteral("a")} << -1;
        // With the first number missing, User1 is not looked at and the result is the same as with
        // no users.
        QTest::newRow("User1 without User0")
            << QByteArray("User1=b;y;;;;;;\r\n") << QStringList {QString()} << 0;
    }
    void readUserList()
    {
        QFETCH(QByteArray, protection);
        QFETCH(QStringList, names);
        QFETCH(int, firstAccesses);
        const QString file = m_dir.filePath(QStringLiteral("users.ini"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The Protection section comes last so that the keys of the row, appended as raw bytes,
        // fall inside it.
        out.write("[Questionnaire]\r\nFileVersion=350\r\n[Protection]\r\n" + protection);
        out.close();
        const QList<ProtectionRecord> users = ReadUserList(file);
        QStringList read;
        for (const auto &u : users)
            read.append(u.UserName);
        // Checked before first() is called below: every row expects at least one name, so an empty
        // list fails here and first() is not reached.
        QCOMPARE(read, names);
        QCOMPARE(int(users.first().Accesses), firstAccesses);
    }

    void matchLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("index"); // -1: no match
        QTest::newRow("exact") << "Luca"
                               << "pw1" << 1;
        QTest::newRow("other case") << "LUCA"
                                    << "PW1" << 1;
        // Users 2 and 3 are equal when case is ignored, so this input fits both and the search
        // must stop at 2.
        QTest::newRow("differ only in case: lower index wins") << "anna"
                                                               << "SEGRETO" << 2;
        // User 0 keeps its empty name and password, and empty input matches it like any other
        // pair.
        QTest::newRow("empty inputs log in as the empty user") << ""
                                                               << "" << 0;
        QTest::newRow("wrong password") << "Luca"
                                        << "pw2" << -1;
        // An empty password is compared like any other text; it does not mean that the name is
        // enough.
        QTest::newRow("name alone") << "Luca"
                                    << "" << -1;
    }
    void matchLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, index);
        // Four empty records. The first stays empty on purpose, for the row that logs in with
        // empty inputs.
        QList<ProtectionRecord> users(4);
        users[1].UserName = QStringLiteral("Luca");
        users[1].Password = QStringLiteral("pw1");
        users[2].UserName = QStringLiteral("Anna");
        users[2].Password = QStringLiteral("Segreto");
        users[3].UserName = QStringLiteral("ANNA");
        users[3].Password = QStringLiteral("segreto");
        const auto match = MatchLogin(users, user, password);
        // No match comes back as an empty optional, turned into -1 here because the table holds
        // plain numbers.
        QCOMPARE(match.value_or(-1), index);
    }

    void period_data()
    {
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<bool>("outside");
        // now is 15/03/2026 10:20:30.400
        QTest::newRow("no period") << ""
                                   << ""
                                   << ""
                                   << "" << false;
        QTest::newRow("start equals now") << "15/03/2026"
                                          << "10:20:30"
                                          << ""
                                          << "" << false;
        QTest::newRow("start one second later") << "15/03/2026"
                                                << "10:20:31"
                                                << ""
                                                << "" << true;
        // Now is 400 milliseconds past this end and still counts as inside, so the end second
        // belongs to the period in full.
        QTest::newRow("end equals now") << ""
                                        << ""
                                        << "15/03/2026"
                                        << "10:20:30" << false;
        QTest::newRow("end one second earlier") << ""
                                                << ""
                                                << "15/03/2026"
                                                << "10:20:29" << true;
        QTest::newRow("end date only, later") << ""
                                              << ""
                                              << "16/03/2026"
                                              << "" << false;
        // An end date without a time means 00:00:00 of that day. At 10:20:30 on the 15th a period
        // ending on the 15th is therefore over, while the row above, ending on the 16th, is still
        // open.
        QTest::newRow("end date only, same day ends at midnight") << ""
                                                                  << ""
                                                                  << "15/03/2026"
                                                                  << "" << true;
        // A time without its date sets no limit, so these two are ignored although 10:20 lies
        // outside both.
        QTest::newRow("only times") << ""
                                    << "23:00:00"
                                    << ""
                                    << "01:00:00" << false;
        QTest::newRow("inside a period") << "01/03/2026"
                                         << ""
                                         << "31/03/2026"
                                         << "23:59:59" << false;
        QTest::newRow("before a period") << "01/04/2026"
                                         << ""
                                         << "30/04/2026"
                                         << "" << true;
        // 31 February is no date, so the start side is treated as if nothing had been given.
        QTest::newRow("invalid date leaves the side open") << "31/02/2026"
                                                           << ""
                                                           << ""
                                                           << "" << false;
        // The start date has passed, so midnight would let the user in. The row expects a refusal:
        // beside a valid date, an unreadable time closes the period, unlike an unreadable date,
        // which leaves it open.
        QTest::newRow("time that is no time") << "01/03/2026"
                                              << "ore 8"
                                              << ""
                                              << "" << true;
        QTest::newRow("short time") << "15/03/2026"
                                    << "10:21"
                                    << ""
                                    << "" << true;
    }
    void period()
    {
        QFETCH(QString, startDate);
        QFETCH(QString, startTime);
        QFETCH(QString, endDate);
        QFETCH(QString, endTime);
        QFETCH(bool, outside);
        ProtectionRecord user;
        user.StartDate = startDate;
        user.StartTime = startTime;
        user.EndDate = endDate;
        user.EndTime = endTime;
        const QDateTime now(QDate(2026, 3, 15), QTime(10, 20, 30, 400));
        QCOMPARE(IsOutsidePeriod(user, now), outside);
    }

    void noUsersOpensWithoutWindow()
    {
        QrlBuilder builder;
        // One user with nothing filled in needs no login, has no period and no limit, so no page
        // appears. The four function keys cover the cases of a missing key, unlimited, a plain
        // count and text that is no number.
        builder.addUser({})
            .compilationCode(QStringLiteral("C-77"))
            .function(1, std::nullopt)
            .function(2, QStringLiteral("-1"))
            .function(3, QStringLiteral("3"))
            .function(4, QStringLiteral("abc"));
        const QString archive = prepare(builder);
        QVERIFY(!archive.isEmpty());
        ScriptedMessages messages;
        ScriptedProtection pages;
        Questionnaire q;
        QVERIFY(CheckQuestionnaireAccess(workingIniPath(), archive, q));
        QVERIFY(pages->shown.isEmpty());
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(q.CompilationCode, QStringLiteral("C-77"));
        // Function1 to Function4 land at -1 to -4. The missing key and the text abc both become 0,
        // so neither can pass for unlimited.
        QCOMPARE(int(q.FunctionUseCounts[-1].Accesses), 0);
        QCOMPARE(int(q.FunctionUseCounts[-2].Accesses), -1);
        QCOMPARE(int(q.FunctionUseCounts[-3].Accesses), 3);
        QCOMPARE(int(q.FunctionUseCounts[-4].Accesses), 0);
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void missingUser0CannotBeOpened()
    {
        // A builder without addUser writes no User0, which is read as a user with 0 openings. No
        // login page comes first, since that user has neither name nor password.
        const QString archive = prepare(QrlBuilder());
        ScriptedMessages messages;
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::ok(), ProtectionPress::cancel()};
        Questionnaire q;
        // Marks the object so the check below can show that a refused opening copies nothing from
        // the archive into it.
        q.CompilationCode = QStringLiteral("before");
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), archive, q));
        QCOMPARE(pages->shown.size(), 1);
        QCOMPARE(pages->shown.first().page, ProtectionPage::Accesses);
        QCOMPARE(pages->shown.first().count, QStringLiteral("0"));
        QCOMPARE(messages->texts(), QStringList(ExhaustedAccessesText()));
        QCOMPARE(q.CompilationCode, QStringLiteral("before"));
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void loginRules_data()
    {
        QTest::addColumn<QList<ProtectionPress>>("presses");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("wrongMessages");
        QTest::newRow("right at once, other case") << QList<ProtectionPress> {ProtectionPress::ok(
            QStringLiteral("MARIA"), QStringLiteral("ROSSA"))}
                                                   << true << 0;
        // Two wrong tries bring two messages but no new window: the first one stays open until the
        // third press is right.
        QTest::newRow("wrong keeps the window open") << QList<ProtectionPress> {
            ProtectionPress::ok(QStringLiteral("maria"), QStringLiteral("blu")),
            ProtectionPress::ok(QStringLiteral("x"), QStringLiteral("y")),
            ProtectionPress::ok(
                QStringLiteral("maria"),
                QStringLiteral("rossa"))} << true << 2;
        QTest::newRow("cancel") << QList<ProtectionPress> {ProtectionPress::cancel()} << false << 0;
        QTest::newRow("wrong then cancel")
            << QList<ProtectionPress> {ProtectionPress::ok(QStringLiteral("maria"), QString()),
                                       ProtectionPress::cancel()}
            << false << 1;
    }
    void loginRules()
    {
        QFETCH(QList<ProtectionPress>, presses);
        QFETCH(bool, granted);
        QFETCH(int, wrongMessages);
        QrlBuilder builder;
        builder.addUser({QStringLiteral("Anna"), QStringLiteral("verde")})
            .addUser({QStringLiteral("Maria"), QStringLiteral("Rossa")});
        const QString archive = prepare(builder);
        ScriptedMessages messages;
        ScriptedProtection pages;
        for (const auto &p : presses)
            pages->presses.append(p);
        Questionnaire q;
        QCOMPARE(CheckQuestionnaireAccess(workingIniPath(), archive, q), granted);
        // One page in every row, even the granted ones: these users are given no count and no
        // period, so nothing follows the login.
        QCOMPARE(pages->shown.size(), 1);
        QCOMPARE(pages->shown.first().page, ProtectionPage::Password);
        QCOMPARE(pages->shown.first().window, ProtectionWindow::Questionnaire);
        QCOMPARE(messages->texts(), QStringList(wrongMessages, WrongPasswordText()));
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void periodRefusal_data()
    {
        // Both limits are days from the current moment, because CheckQuestionnaireAccess takes no
        // time to test against. The nearest limit is a full day away, so the running time of the
        // test cannot change the outcome.
        QTest::addColumn<int>("startDays");
        QTest::addColumn<int>("endDays");
        QTest::newRow("not begun") << 2 << 5;
        QTest::newRow("over") << -5 << -1;
    }
    void periodRefusal()
    {
        QFETCH(int, startDays);
        QFETCH(int, endDays);
        // Read once, so that both limits are derived from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        QrlUser user;
        user.startDate = dateText(now.addDays(startDays));
        user.startTime = timeText(now);
        user.endDate = dateText(now.addDays(endDays));
        user.endTime = timeText(now);
        const QString archive = prepare(QrlBuilder().addUser(user));
        ScriptedMessages messages;
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::ok()};
        Questionnaire q;
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), archive, q));
        QCOMPARE(pages->shown.size(), 1);
        QCOMPARE(pages->shown.first().page, ProtectionPage::DateTime);
        // The page itself tells the user about the period, so a single OK ends the attempt and no
        // message is shown.
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void lastOpeningIsWrittenBackAndThenRefused()
    {
        // The values follow the order of the user line: one opening left, no start, and an end
        // date far enough ahead that the period does not interfere.
        QrlUser user {QStringLiteral("Anna"),
                      QStringLiteral("verde"),
                      QStringLiteral("1"),
                      QString(),
                      QString(),
                      QStringLiteral("31/12/2099"),
                      QString()};
        const QString archive = prepare(QrlBuilder().addUser(user));
        ScriptedMessages messages;
        {
            ScriptedProtection pages;
            // The login page comes first and the page with the remaining openings second, so each
            // needs its own press.
            pages->presses = {ProtectionPress::ok(QStringLiteral("anna"), QStringLiteral("VERDE")),
                              ProtectionPress::ok()};
            Questionnaire q;
            QVERIFY(CheckQuestionnaireAccess(workingIniPath(), archive, q));
            QCOMPARE(pages->shown.size(), 2);
            QCOMPARE(pages->shown.at(1).page, ProtectionPage::Accesses);
            QCOMPARE(pages->shown.at(1).count, QStringLiteral("1"));
        }
        QVERIFY(messages->shown.isEmpty());
        // The count alone has changed. Name and password keep the spelling of the archive,
        // although they were typed as anna and VERDE.
        QCOMPARE(archiveIniValue(archive, QStringLiteral("User0")),
                 QStringLiteral("Anna;verde;0;;;31/12/2099;;"));
        QVERIFY(!QFileInfo::exists(workingIniPath()));

        // The next open sees 0 and cannot get past the page.
        ZipArchive zip;
        // The first opening removed the working ini, so it is extracted again from the updated
        // archive before the second attempt.
        zip.setPassword(ArchivePassword());
        zip.open(archive);
        QCOMPARE(zip.extract(TempFolder(), QStringLiteral("qofile.ini")), ZipResult::Ok);
        ScriptedProtection pages;
        pages->presses = {ProtectionPress::ok(QStringLiteral("Anna"), QStringLiteral("verde")),
                          ProtectionPress::ok()};
        Questionnaire q;
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), archive, q));
        QCOMPARE(pages->shown.at(1).count, QStringLiteral("0"));
        QCOMPARE(messages->texts(), QStringList(ExhaustedAccessesText()));
        // The refusal leaves the count at 0. Taking one more would give -1, which means unlimited.
        QCOMPARE(archiveIniValue(archive, QStringLiteral("User0")),
                 QStringLiteral("Anna;verde;0;;;31/12/2099;;"));
    }

    void readOnlyArchiveKeepsTheOpeningsPageOpen()
    {
        const QString archive
            = prepare(QrlBuilder().addUser({QString(), QString(), QStringLiteral("2")}));
        QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        ScriptedMessages messages;
        ScriptedProtection pages;
        // Each OK tries to write the count 1, fails, shows the message and leaves the page open;
        // Cancel then ends the attempt.
        pages->presses = {ProtectionPress::ok(), ProtectionPress::ok(), ProtectionPress::cancel()};
        Questionnaire q;
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), archive, q));
        QCOMPARE(
            messages->texts(),
            QStringList(
                2, QStringLiteral("Impossibile continuare: il disco è protetto dalla scrittura.")));
        QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A failed write must not cost an opening, so the archive still says 2.
        QCOMPARE(archiveIniValue(archive, QStringLiteral("User0")), QStringLiteral(";;2;;;;;"));
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void versionRefusals_data()
    {
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<QString>("message");
        const QString older = QStringLiteral(
            "Impossibile continuare: il file %1 è stato creato con una versione "
            "precedente di Quorilo Editor. Convertirlo nel nuovo formato e riprovare.");
        // A missing version counts as older, with the same message as 349.
        QTest::newRow("missing") << std::optional<QString>() << older;
        QTest::newRow("349") << std::optional<QString>(QStringLiteral("349")) << older;
        // One above 350, the number the user list test writes, is already refused as later, with a
        // different message that names the site.
        QTest::newRow("351")
            << std::optional<QString>(QStringLiteral("351"))
            << QStringLiteral("Il file %1 è stato creato con una versione successiva di Quorilo "
                              "Editor.\r\n\r\n"
                              "Collegati al sito ")
                + ProductSiteAddress()
                + QStringLiteral(
                    " per verificare la disponibilità di un aggiornamento del programma.");
    }
    void versionRefusals()
    {
        QFETCH(std::optional<QString>, version);
        QFETCH(QString, message);
        const QString archive = prepare(QrlBuilder().fileVersion(version).addUser({}));
        ScriptedMessages messages;
        ScriptedProtection pages;
        Questionnaire q;
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), archive, q));
        // The text from the table still holds %1, which is filled in here because the archive path
        // is not known until prepare has run.
        QCOMPARE(messages->texts(), QStringList(message.arg(archive)));
        // The version is checked before any login, so no page may appear.
        QVERIFY(pages->shown.isEmpty());
        // Its passwords are in the clear: the ini goes even after these refusals.
        QVERIFY(!QFileInfo::exists(workingIniPath()));
    }

    void missingIni()
    {
        // Makes sure no ini from another test is left. The archive named below is not created
        // either, so the missing ini must be reported without needing it.
        QFile::remove(workingIniPath());
        ScriptedMessages messages;
        Questionnaire q;
        QVERIFY(!CheckQuestionnaireAccess(workingIniPath(), m_dir.filePath(QStringLiteral("x.qrl")),
                                          q));
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral(
                     "Impossibile trovare il file di inizializzazione. Probabilmente il file .QRL "
                     "è stato rinominato. Assegnare al file il nome originale e riprovare.")));
    }
};

// Runs the tests with a core application and no display, which works because the windows are
// scripted. The moc file is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestQuestionnaireAccess)
#include "tst_questionnaireaccess.moc"
