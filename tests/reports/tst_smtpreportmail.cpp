/*
 * Sends mail through SmtpReportMail to an SMTP server on the loopback, then compares three things:
 * the result returned, the boxes shown and the events and messages the server recorded. A typical
 * test sets up ScriptedMessages, starts a server and writes its port to the settings with
 * setUpMail before it sends, as the port is known only once the server runs. The settings store is
 * shared by the tests, so the ones that send mail rewrite it first. initTestCase has to come
 * first, since it prepares the environment and tries out the server. The tests of the README
 * example, header texts and addresses send nothing and call the functions directly.
 */
#include "reports/MailMessage.h"
#include "reports/SmtpReportMail.h"

#include "Platform/Registry.h"
#include "core/PlayerSettings.h"
#include "engine/EndOfTest.h"
#include "engine/RunControl.h"
#include "engine/services/TestTimers.h"

#include "engine/EngineFakes.h"
#include "engine/RunFakes.h"
#include "support/LoopbackSmtpServer.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// messageAsReceived expects a Message-ID that ends in "@scuola.test>", the domain of this address,
// so a new domain here has to be carried over to that check.
const QString mailSender = QStringLiteral("segreteria@scuola.test");
const QString recipient = QStringLiteral("docente@scuola.test");
const QString user = QStringLiteral("mario");
const QString password = QStringLiteral("Pa55-segreta!");
// The dash and the accented letter cannot stand as they are in an ASCII header, so a test that
// reads this subject back also checks that it was encoded and can be decoded.
const QString subject = QString::fromUtf8("Rapporto – perché");
const QString bodyText = QString::fromUtf8("Gentile docente,\nin allegato il rapporto è pronto.");
// The form in which bodyText has to arrive: its line feed has become CR LF, and the accented
// letter is the two UTF-8 bytes C3 A8. Change the two constants together.
const QByteArray bodyBytes
    = QByteArray("Gentile docente,\r\nin allegato il rapporto ") + "\xc3\xa8" + " pronto.";

// Builds the whole text of the error box, closing full stop included, so the description is passed
// without one. failure(550, "5.1.1 Casella sconosciuta") ends in "elettronica (550). 5.1.1 Casella
// sconosciuta."
QString failure(int code, const QString &description)
{
    // The code is filled in before the description, so a percent sign followed by a digit in the
    // description is not taken for a marker by a later arg().
    return QStringLiteral("Si è verificato un errore durante l'invio del messaggio di posta "
                          "elettronica (%1). %2.")
        .arg(code)
        .arg(description);
}

// The mail settings of a run against the loopback server; no CA file trusts the system's store.
void setUpMail(quint16 port, const QString &security = QStringLiteral("none"),
               const QString &smtpUser = QString(),
               const QString &server = QStringLiteral("127.0.0.1"),
               const QString &from = mailSender, const QString &caFile = QString())
{
    // The six settings are written on every call, those left at their defaults too. Otherwise a
    // user, a CA file or a security mode from an earlier test would still be in the store and
    // change the next one.
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpServer"), server);
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpPort"), QString::number(port));
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpSecurity"), security);
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpSender"), from);
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpUser"), smtpUser);
    SaveRegistrySetting(MailSection(), QStringLiteral("SmtpCaFile"), caFile);
}

// A server that takes the test's user and password, over the link given; a recipient it refuses.
LoopbackSmtpServer::Options signOn(LoopbackSmtpServer::Tls tls = LoopbackSmtpServer::Tls::None,
                                   const QString &refused = QString())
{
    LoopbackSmtpServer::Options options;
    options.user = user;
    options.password = password;
    options.tls = tls;
    // An empty name means that nobody is refused; without the check an empty string would go into
    // the list of refused recipients.
    if (!refused.isEmpty())
        options.refusedRecipients << refused;
    return options;
}
// Sets no user or password, unlike signOn, so a test can meet the refusal of the recipient without
// a password prompt before it. The parameter hides the file's recipient constant inside this
// function.
LoopbackSmtpServer::Options refusing(const QString &recipient)
{
    LoopbackSmtpServer::Options options;
    options.refusedRecipients << recipient;
    return options;
}

// The events of one kind the server recorded.
QList<QJsonObject> eventsNamed(const LoopbackSmtpServer &server, const QString &name)
{
    // Keeps the server's order and may come back empty. encryptedSendWithSignOn calls first() on
    // the result, which holds because it has compared the full list of event names before.
    QList<QJsonObject> found;
    for (const QJsonObject &event : server.events())
        if (event.value(QLatin1String("event")).toString() == name)
            found.append(event);
    return found;
}

// A message without this key, or with something else under it, gives an empty array, so the tests'
// size checks report it.
QJsonArray parts(const QJsonObject &message)
{
    return message.value(QLatin1String("parts")).toArray();
}

// These are the envelope's recipients, the ones the server was asked to deliver to, and not the To
// header. A test compares both where they could differ.
QStringList rcptTos(const QJsonObject &message)
{
    QStringList result;
    for (const QJsonValue &value : message.value(QLatin1String("rcpt_tos")).toArray())
        result.append(value.toString());
    return result;
}

// A report file of the kind's sort: Windows-1252 text, or binary bytes that hold every byte value
// and the lines a careless SMTP client would take for the end of the data.
QByteArray cp1252Report()
{
    // The bytes E9, 80 and E8 are single Windows-1252 characters and not valid UTF-8 where they
    // stand, so a change of character set on the way would alter the file. The line with a lone
    // dot is what ends the data in SMTP; unless it is escaped when sent, the rest of the report is
    // cut off.
    return QByteArray("Cognome;Nome;Esito\r\nRossi;Andr") + '\xe9' + ";" + '\x80' + " 10\r\n.\r\n"
        + "Caff" + '\xe8' + "\r\n";
}
QByteArray binaryReport()
{
    // The length 9 counts P, K, two control bytes, CR, LF, the dot, CR and LF, and leaves out the
    // literal's closing NUL.
    QByteArray bytes("PK\x03\x04\r\n.\r\n", 9);
    // Runs through the byte values 0 to 255 twice, which brings in NUL and a CR and an LF that do
    // not form a pair. The finished report is 9 + 512 = 521 bytes long.
    for (int i = 0; i < 512; ++i)
        bytes.append(char(i % 256));
    return bytes;
}

// Writers that write a real file of their kind and answer its path; the kinds told to fail
// give up as after a cancelled error box, with no name.
class FileWriters final : public ReportWriters
{
public:
    // Paths in the order they were written. A kind that fails adds nothing, so the size counts the
    // files really made.
    QStringList written;
    // Holds the numbers the overrides below hand to write(): 0 archive, 1 text, 2 delimited, 3
    // shared HTML, 4 HTML detail. The first four are also the report kinds that
    // endQuestionnaireMailsEachKindInOrder sets up.
    QList<int> failingKinds;

    QString SaveReportArchive(const QString &path) override
    {
        return write(0, path, binaryReport());
    }
    QString WriteTextReport(const QString &path, bool, bool) override
    {
        return write(1, path, cp1252Report());
    }
    QString WriteDelimitedReport(const QString &path, bool, bool, const QString &) override
    {
        return write(2, path, QByteArray("a;b;c\r\n1;2;3\r\n"));
    }
    QString UpdateSharedHtmlReport(const QString &path) override
    {
        return write(3, path, QByteArray("<html><body>Rapporto</body></html>\r\n"));
    }
    // Answers success instead of a path, so the empty path that write() gives for a failing kind
    // becomes false.
    bool WriteHtmlDetailFile(const QString &path) override
    {
        return !write(4, path, QByteArray("<html><body>Dettagli</body></html>\r\n")).isEmpty();
    }
    // Prints nothing and leaves the two integers passed by reference as the caller set them.
    void PrintGeneralReport(int, bool, bool, int &, int &, bool, const QString &) override { }

private:
    // The overrides that make a file all end here. A failing kind returns before the disk is
    // touched: no file, no entry in written, and an empty path as the answer.
    QString write(int kind, const QString &path, const QByteArray &bytes)
    {
        if (failingKinds.contains(kind))
            return QString();
        writeTestFile(path, bytes);
        written << path;
        return path;
    }
};

// Catches everything written to the debug log and to the process's standard error.
class CapturedOutput
{
public:
    // Takes over two channels, as a Qt message handler sees only what goes through Qt's logging.
    // Text written straight to descriptor 2, such as libcurl's verbose trace by default, is caught
    // by pointing that descriptor at a file.
    explicit CapturedOutput(const QString &stderrPath)
    {
        // The list outlives the objects of this class, so lines caught by an earlier one are
        // dropped first.
        log().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // reach the lines through the static log().
        m_previousHandler
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                        const QString &message) { log().append(message); });
        // Text still in the buffer belongs to the time before the capture; unflushed, it would end
        // up in the file.
        std::fflush(stderr);
        // Keeps a second descriptor for the real standard error, without which restore() could not
        // bring it back.
        m_savedStderr = ::dup(2);
        // Truncated on opening, so a file left from before adds nothing to the search. Once dup2
        // has made descriptor 2 refer to the file, this first descriptor is no longer needed and
        // is closed.
        const int file
            = ::open(stderrPath.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    // Covers the early way out: a failed QCOMPARE returns from the test function, and standard
    // error and the handler still have to be put back.
    ~CapturedOutput() { restore(); }
    // Can be called more than once. The test calls it before it reads the file, and the
    // destructor's call then finds -1 and returns.
    void restore()
    {
        if (m_savedStderr < 0)
            return;
        // Has to come before descriptor 2 is switched back, or the last buffered text would go to
        // the real standard error and be absent from the file.
        std::fflush(stderr);
        ::dup2(m_savedStderr, 2);
        ::close(m_savedStderr);
        // Marks the capture as undone; a second pass would otherwise use a descriptor that is
        // already closed.
        m_savedStderr = -1;
        qInstallMessageHandler(m_previousHandler);
    }
    // Kept in a function-local static, so the lines can still be read after the capturing object
    // is gone, as passwordIsNeverWrittenAnywhere does.
    static QStringList &log()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
    // -1 says there is nothing to restore; a descriptor got from dup is not negative.
    int m_savedStderr = -1;
};

} // namespace

// Skips a test that needs the mail server where none can run at all.
#define REQUIRE_MAIL_SERVER()                                                                      \
    do {                                                                                           \
        if (!m_noServer.isEmpty())                                                                 \
            QSKIP(qPrintable(m_noServer));                                                         \
    } while (false)

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without that ending runs once for each row, reading
// its columns with QFETCH.
class TestSmtpReportMail : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, removed with the test object. It holds the servers' folders,
    // the attachments and the captured standard error, and its own path serves as the attachment
    // in the "folder" row.
    QTemporaryDir m_folder;
    QString m_noServer; // why no server can run here, when none can

    // A server for one test, in a fresh folder; the test is skipped only where no server can run.
    std::unique_ptr<LoopbackSmtpServer> startServer(const LoopbackSmtpServer::Options &options = {})
    {
        // Answers null when the server does not start, so callers check with QVERIFY(server)
        // before they ask for its port.
        auto server = std::make_unique<LoopbackSmtpServer>();
        // A new UUID in plain hexadecimal digits gives a folder name that does not repeat.
        // untrustedCertificateIsRefused needs this, as it runs two servers at once and uses the CA
        // file of the second.
        const QString folder = m_folder.filePath(QUuid::createUuid().toString(QUuid::Id128));
        QDir().mkpath(folder);
        if (!server->start(folder, options))
            return nullptr;
        return server;
    }

private slots:
    void initTestCase()
    {
        // Comes before anything that could read or write settings, so the tests work in the
        // prepared environment.
        prepareTestEnvironment();
        QVERIFY(m_folder.isValid());
        // Tries once whether a server can run on this machine. A skip in initTestCase makes Qt
        // leave out the test functions as well; after a good probe, a server that does not start
        // is a failed test and no longer a skip.
        LoopbackSmtpServer probe;
        const QString folder = m_folder.filePath(QStringLiteral("probe"));
        QDir().mkpath(folder);
        if (!probe.start(folder))
            QSKIP(qPrintable(QStringLiteral("no mail server on the loopback: ")
                             + probe.errorString()));
    }

    // A row with contents is a file that has to arrive. The three rows without contents name
    // nothing that can be attached, and the mail is still expected to go out as plain text, with
    // no box shown.
    void messageAsReceived_data()
    {
        QTest::addColumn<QString>("attachment"); // the file's title, or how it is missing
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("cp1252 text report") << "rapporto.txt" << cp1252Report();
        QTest::newRow("binary report archive") << "storia 3.rpt" << binaryReport();
        QTest::newRow("non-ASCII file title") << "verifica perché.txt" << cp1252Report();
        QTest::newRow("empty file name") << "" << QByteArray();
        // The words in angle brackets are not file names; the test turns them into a path that
        // does not exist and into the path of a folder.
        QTest::newRow("missing file") << "<missing>" << QByteArray();
        QTest::newRow("folder") << "<folder>" << QByteArray();
    }
    void messageAsReceived()
    {
        QFETCH(QString, attachment);
        QFETCH(QByteArray, contents);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        setUpMail(server->port());
        QString fileName;
        // Contents decide whether an attachment is expected, so an existing but empty file cannot
        // be described by a row of this table.
        const bool attached = !contents.isEmpty();
        if (attached)
            fileName = writeTestFile(m_folder.filePath(attachment), contents);
        else if (attachment == u"<missing>")
            fileName = m_folder.filePath(QStringLiteral("non-esiste.txt"));
        else if (attachment == u"<folder>")
            fileName = m_folder.path();

        SmtpReportMail mail;
        // The Date header carries whole seconds: a mail sent at 10:00:05.9 is dated 10:00:05,
        // which is earlier than the moment of sending. The second taken off here makes room for
        // that.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The blanks around the recipient are deliberate. Both the envelope and the To header are
        // compared below with the address without them.
        QCOMPARE(mail.SendMapiMail(QStringLiteral("  ") + recipient + QStringLiteral(" "), subject,
                                   bodyText, fileName),
                 ReportMail::Result::Sent);
        QCOMPARE(messages->texts(), QStringList());

        const QList<QJsonObject> received = server->messages();
        // Has to precede first(), which must not be called on an empty list.
        QCOMPARE(received.size(), 1);
        const QJsonObject &message = received.first();
        QCOMPARE(message.value(QLatin1String("mail_from")).toString(), mailSender);
        QCOMPARE(rcptTos(message), QStringList {recipient});
        QCOMPARE(LoopbackSmtpServer::header(message, QStringLiteral("from")), mailSender);
        QCOMPARE(LoopbackSmtpServer::header(message, QStringLiteral("to")), recipient);
        QCOMPARE(LoopbackSmtpServer::header(message, QStringLiteral("subject")), subject);
        const QDateTime date = QDateTime::fromString(
            LoopbackSmtpServer::header(message, QStringLiteral("date")), Qt::RFC2822Date);
        QVERIFY(date.isValid());
        // Together with the second already taken off, the date may lie from two seconds before the
        // start of the send to one second after the present moment.
        QVERIFY(date >= before.addSecs(-1) && date <= QDateTime::currentDateTime().addSecs(1));
        const QString messageId = LoopbackSmtpServer::header(message, QStringLiteral("message-id"));
        QVERIFY2(messageId.startsWith(u'<') && messageId.endsWith(QStringLiteral("@scuola.test>")),
                 qPrintable(messageId));
        QCOMPARE(message.value(QLatin1String("defects")).toArray().size(), 0);

        const QJsonArray shown = parts(message);
        // With an attachment the message is multipart, the text at index 0 and the file at index
        // 1. Without one it is a single text part and not a multipart with one member.
        QCOMPARE(message.value(QLatin1String("multipart")).toBool(), attached);
        QCOMPARE(shown.size(), attached ? 2 : 1);
        const QJsonObject text = shown.at(0).toObject();
        QCOMPARE(text.value(QLatin1String("content_type")).toString(),
                 QStringLiteral("text/plain"));
        QCOMPARE(text.value(QLatin1String("charset")).toString(), QStringLiteral("utf-8"));
        QCOMPARE(LoopbackSmtpServer::partData(text), bodyBytes);
        if (attached) {
            const QJsonObject file = shown.at(1).toObject();
            QCOMPARE(file.value(QLatin1String("filename")).toString(), attachment);
            QCOMPARE(file.value(QLatin1String("disposition")).toString(),
                     QStringLiteral("attachment"));
            // Compared byte for byte, which covers the lone dots, the NUL and the Windows-1252
            // letters of the sample reports.
            QCOMPARE(LoopbackSmtpServer::partData(file), contents);
        }
    }

    // Three ways of having no recipient. The last one shows that line breaks and tabs count as
    // blanks too.
    void blankRecipientTouchesNothing_data()
    {
        QTest::addColumn<QString>("sendTo");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("line breaks and a tab") << "\r\n\t \r\n";
    }
    // The server wants a sign-on and no password is scripted, so a send that went too far would
    // show in inputsShown or in the server's events. The answer is Failed, yet without a box,
    // unlike the malformed addresses of the next test.
    void blankRecipientTouchesNothing()
    {
        QFETCH(QString, sendTo);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(signOn());
        QVERIFY(server);
        setUpMail(server->port(), QStringLiteral("none"), user);
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(sendTo, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts(), QStringList());
        QCOMPARE(messages->inputsShown.size(), 0);
        QCOMPARE(server->eventNames(), QStringList());
    }

    // The code 553 in these boxes comes from the player and not from a server's reply, as the test
    // also checks that the server recorded nothing.
    void refusedBeforeAnyConnection_data()
    {
        QTest::addColumn<QString>("sendTo");
        QTest::addColumn<QString>("box");
        QTest::newRow("no @") << "mario.rossi"
                              << failure(
                                     553,
                                     QStringLiteral("L'indirizzo del destinatario \"mario.rossi\" "
                                                    "non è valido"));
        QTest::newRow("CR LF and a Bcc header")
            << "a@b.test\r\nBcc: x@y.test"
            << failure(553,
                       QStringLiteral("L'indirizzo del destinatario \"a@b.testBcc: x@y.test\" "
                                      "non è valido"));
        // A list is not split into its addresses; the comma and the second @ make the whole text
        // invalid.
        QTest::newRow("two recipients")
            << "a@b.test, c@d.test"
            << failure(553,
                       QStringLiteral("L'indirizzo del destinatario "
                                      "\"a@b.test, c@d.test\" non è valido"));
    }
    void refusedBeforeAnyConnection()
    {
        QFETCH(QString, sendTo);
        QFETCH(QString, box);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        setUpMail(server->port());
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(sendTo, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts(), QStringList {box});
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        // The server records a "connect" event as soon as a client reaches it, so an empty list
        // means that no connection was made.
        QCOMPARE(server->eventNames(), QStringList());
    }

    void subjectCannotAddHeadersOrRecipients()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        setUpMail(server->port());
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, QStringLiteral("Esito\r\nBcc: x@y.test\r\n\r\nCorpo"),
                                   bodyText, QString()),
                 ReportMail::Result::Sent);
        const QList<QJsonObject> received = server->messages();
        QCOMPARE(received.size(), 1);
        QCOMPARE(rcptTos(received.first()), QStringList {recipient});
        QCOMPARE(LoopbackSmtpServer::header(received.first(), QStringLiteral("subject")),
                 QStringLiteral("EsitoBcc: x@y.testCorpo"));
        QVERIFY(!received.first()
                     .value(QLatin1String("headers"))
                     .toObject()
                     .contains(QLatin1String("bcc")));
        // Looks at the bytes as received too, besides the parsed headers, so a Bcc line is also
        // found if the parser put it somewhere else, for example in the body.
        const QByteArray raw = server->rawMessage(1);
        QVERIFY(!raw.contains("\r\nBcc:"));
        // The subject held an empty line, which in a mail ends the headers. An unchanged body
        // shows that the header block was not cut short there.
        QCOMPARE(LoopbackSmtpServer::partData(parts(received.first()).at(0).toObject()), bodyBytes);
    }

    // Server and sender are both required. A server name of blanks counts as none.
    void noMailSetUpIsUnavailable_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("from");
        QTest::newRow("no server") << "" << mailSender;
        QTest::newRow("blank server") << "  " << mailSender;
        QTest::newRow("no sender") << "127.0.0.1"
                                   << "";
    }
    // Unavailable is a different answer from Failed: no mail is set up, so no box appears. No
    // server is started either, and port 25 merely fills the setting.
    void noMailSetUpIsUnavailable()
    {
        QFETCH(QString, server);
        QFETCH(QString, from);
        ScriptedMessages messages;
        setUpMail(25, QStringLiteral("none"), QString(), server, from);
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Unavailable);
        QCOMPARE(messages->texts(), QStringList());
    }

    // Starting a server and stopping it again yields a port on which nobody listens any more.
    // Number 7 is libcurl's code for a connection that could not be made, used in the box because
    // there is no SMTP reply to quote.
    void serverDownGivesLibcurlsCode()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        // Read while the server still runs, since the settings need the port after stop().
        const quint16 port = server->port();
        server->stop();
        setUpMail(port);
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY2(messages->texts().first().startsWith(QStringLiteral(
                     "Si è verificato un errore durante l'invio del messaggio di posta "
                     "elettronica (7). ")),
                 qPrintable(messages->texts().first()));
        // The wording after the code is libcurl's and may differ between its versions, so only the
        // ending is compared: exactly one full stop.
        QVERIFY(messages->texts().first().endsWith(u'.'));
        QVERIFY(!messages->texts().first().endsWith(QStringLiteral("..")));
    }

    // When the server has answered, the box carries its reply: code 550 and the text with its
    // 5.1.1, in place of a libcurl code.
    void refusedRecipientGivesTheServersReply()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(refusing(QStringLiteral("nessuno@scuola.test")));
        QVERIFY(server);
        setUpMail(server->port());
        SmtpReportMail mail;
        QCOMPARE(
            mail.SendMapiMail(QStringLiteral("nessuno@scuola.test"), subject, bodyText, QString()),
            ReportMail::Result::Failed);
        QCOMPARE(messages->texts(),
                 QStringList {failure(550, QStringLiteral("5.1.1 Casella sconosciuta"))});
        // After the refused recipient the client must stop; a "data" event would mean that it sent
        // the message all the same.
        QVERIFY(!server->eventNames().contains(QStringLiteral("data")));
        // The failure leaves the service usable for the next mail.
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(server->messages().size(), 1);
    }

    // Only one password is scripted for two mails. The single prompt shows that the service keeps
    // an accepted password for as long as the object lives.
    void twoMailsOnePasswordPrompt()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(signOn());
        QVERIFY(server);
        setUpMail(server->port(), QStringLiteral("none"), user);
        messages->inputs << password;
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(mail.SendMapiMail(recipient, QStringLiteral("Secondo"), bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(messages->inputsShown.size(), 1);
        QVERIFY(messages->inputsShown.first().password);
        QVERIFY(messages->inputsShown.first().prompt.contains(user));
        // Each mail opens a connection of its own and signs on again, which gives the same four
        // events twice. The password is kept between mails, the connection is not.
        QCOMPARE(
            server->eventNames(),
            (QStringList {QStringLiteral("connect"), QStringLiteral("auth"), QStringLiteral("rcpt"),
                          QStringLiteral("data"), QStringLiteral("connect"), QStringLiteral("auth"),
                          QStringLiteral("rcpt"), QStringLiteral("data")}));
        for (const QJsonObject &event : server->events())
            if (event.value(QLatin1String("event")).toString() == u"auth")
                QVERIFY(event.value(QLatin1String("accepted")).toBool());
        QCOMPARE(messages->texts(), QStringList());
    }

    // Three sends and two prompts: the first fails with the wrong password, the second asks again
    // and succeeds, the third uses the password kept from the second. A refused password must not
    // be kept, or each later mail would fail without a prompt.
    void refusedPasswordIsAskedAgain()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(signOn());
        QVERIFY(server);
        setUpMail(server->port(), QStringLiteral("none"), user);
        messages->inputs << QStringLiteral("sbagliata") << password;
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY2(messages->texts().first().startsWith(QStringLiteral(
                     "Si è verificato un errore durante l'invio del messaggio di posta "
                     "elettronica (535). ")),
                 qPrintable(messages->texts().first()));
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(messages->inputsShown.size(), 2);
        QCOMPARE(server->messages().size(), 2);
    }

    // The password is asked for before the connection is made, so a cancelled prompt leaves the
    // server without a single event. The box gives 67, libcurl's code for a refused login.
    void cancelledPromptSendsNothing()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(signOn());
        QVERIFY(server);
        setUpMail(server->port(), QStringLiteral("none"), user);
        // The empty optional plays the cancelled prompt, and the password answers the next one.
        // Two prompts in the end show that cancelling is not remembered.
        messages->inputs << std::nullopt << password;
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts(),
                 QStringList {failure(
                     67, QStringLiteral("L'accesso al server di posta è stato annullato"))});
        QCOMPARE(server->eventNames(), QStringList());
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(messages->inputsShown.size(), 2);
    }

    // Code 64 is libcurl's for a required TLS level that could not be reached. An unknown word in
    // the setting has to lead to encryption and not to a plain link, so a mistyped value does not
    // expose the password.
    void securedLinkOrNothing_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<int>("code"); // 0: whatever libcurl says
        QTest::newRow("the default, as on a machine where nobody set it") << "" << 64;
        QTest::newRow("starttls") << "starttls" << 64;
        QTest::newRow("an unknown value counts as starttls") << "ssl3" << 64;
        QTest::newRow("tls from the start") << "tls" << 0;
    }
    // The server speaks plain SMTP only, while each row asks for encryption. The right password is
    // scripted and ready, so only the player's refusal to go on keeps it from being sent.
    void securedLinkOrNothing()
    {
        QFETCH(QString, security);
        QFETCH(int, code);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(signOn());
        QVERIFY(server);
        setUpMail(server->port(), security, user);
        messages->inputs << password;
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts().size(), 1);
        if (code != 0)
            QVERIFY2(messages->texts().first().startsWith(
                         QStringLiteral("Si è verificato un errore durante l'invio del messaggio "
                                        "di posta elettronica (%1). ")
                             .arg(code)),
                     qPrintable(messages->texts().first()));
        // The server that cannot secure the link saw neither the password nor the message.
        QCOMPARE(server->eventNames(), QStringList {QStringLiteral("connect")});
    }

    // The two encrypted links a school's server offers, with a certificate made for the test and
    // trusted through the CA file setting: the sign-on and the message go only over TLS.
    void encryptedSendWithSignOn_data()
    {
        // The second and third columns are the settings that belong to the server's kind of link.
        // The host differs in one row, so the certificate has to be accepted under the name
        // localhost as well as under 127.0.0.1.
        QTest::addColumn<LoopbackSmtpServer::Tls>("tls");
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("host");
        QTest::newRow("STARTTLS") << LoopbackSmtpServer::Tls::StartTls << "starttls"
                                  << "127.0.0.1";
        QTest::newRow("STARTTLS by the default setting, to localhost")
            << LoopbackSmtpServer::Tls::StartTls << ""
            << "localhost";
        QTest::newRow("TLS from the start") << LoopbackSmtpServer::Tls::Implicit << "tls"
                                            << "127.0.0.1";
    }
    void encryptedSendWithSignOn()
    {
        QFETCH(LoopbackSmtpServer::Tls, tls);
        QFETCH(QString, security);
        QFETCH(QString, host);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        const LoopbackSmtpServer::Options options = signOn(tls);
        auto server = startServer(options);
        QVERIFY(server);
        // Checks the CA file before the send, so a certificate that was not made shows up here and
        // not as a mail error that is harder to trace.
        QVERIFY(QFileInfo(server->caFile()).size() > 0);
        setUpMail(server->port(), security, user, host, mailSender, server->caFile());
        messages->inputs << password;
        const QString report
            = writeTestFile(m_folder.filePath(QStringLiteral("esito.txt")), cp1252Report());
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, report), ReportMail::Result::Sent);
        QCOMPARE(messages->texts(), QStringList());

        // STARTTLS begins in plain text and adds one event: connect, starttls, auth, rcpt, data.
        // With TLS from the start there are four events, and the "connect" event itself is already
        // marked as encrypted.
        const bool startTls = tls == LoopbackSmtpServer::Tls::StartTls;
        QStringList expected {QStringLiteral("connect")};
        if (startTls)
            expected << QStringLiteral("starttls");
        expected << QStringLiteral("auth") << QStringLiteral("rcpt") << QStringLiteral("data");
        QCOMPARE(server->eventNames(), expected);
        QCOMPARE(
            eventsNamed(*server, QStringLiteral("connect")).first().value(QLatin1String("tls")),
            QJsonValue(!startTls));
        const QJsonObject auth = eventsNamed(*server, QStringLiteral("auth")).first();
        QVERIFY(auth.value(QLatin1String("accepted")).toBool());
        QCOMPARE(auth.value(QLatin1String("login")).toString(), user);
        // The order of the events alone does not prove encryption, so the sign-on here and the
        // data below are also checked for the TLS mark the server put on them.
        QVERIFY(auth.value(QLatin1String("tls")).toBool());
        QVERIFY(eventsNamed(*server, QStringLiteral("data"))
                    .first()
                    .value(QLatin1String("tls"))
                    .toBool());
        const QList<QJsonObject> received = server->messages();
        QCOMPARE(received.size(), 1);
        QCOMPARE(rcptTos(received.first()), QStringList {recipient});
        const QJsonArray shown = parts(received.first());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(LoopbackSmtpServer::partData(shown.at(1).toObject()), cp1252Report());
    }

    // A certificate the player cannot trust for the server: the mail is refused with the
    // design's message, and the server sees neither the password nor the message.
    void untrustedCertificateIsRefused_data()
    {
        // Number 60 is libcurl's code for a certificate that did not pass verification, and 77 the
        // one for a CA file it could not read. A setting that names a file which does not exist
        // must fail the mail and not fall back to the system's store.
        QTest::addColumn<LoopbackSmtpServer::Tls>("tls");
        QTest::addColumn<QString>("trust"); // "system", "other", "missing" or "own"
        QTest::addColumn<QString>("certificateHost");
        QTest::addColumn<int>("code");
        const auto startTls = LoopbackSmtpServer::Tls::StartTls;
        const auto implicit = LoopbackSmtpServer::Tls::Implicit;
        QTest::newRow("STARTTLS, the system's store") << startTls << "system"
                                                      << "" << 60;
        QTest::newRow("TLS, the system's store") << implicit << "system"
                                                 << "" << 60;
        QTest::newRow("another authority's file") << startTls << "other"
                                                  << "" << 60;
        // Here the authority is the right one and only the name is wrong: the certificate is for
        // posta.scuola.test and the player connects to 127.0.0.1. A trusted authority alone must
        // not be enough.
        QTest::newRow("a certificate for another server") << implicit << "own"
                                                          << "posta.scuola.test" << 60;
        QTest::newRow("a CA file that does not exist") << startTls << "missing"
                                                       << "" << 77;
    }
    void untrustedCertificateIsRefused()
    {
        QFETCH(LoopbackSmtpServer::Tls, tls);
        QFETCH(QString, trust);
        QFETCH(QString, certificateHost);
        QFETCH(int, code);
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        LoopbackSmtpServer::Options options = signOn(tls);
        options.certificateHost = certificateHost;
        auto server = startServer(options);
        QVERIFY(server);
        // Declared outside the branch, so that the second server stays alive until the send is
        // over. Its CA file is a real one that did not sign the certificate of the first server.
        std::unique_ptr<LoopbackSmtpServer> other;
        // Stays empty for "system", which matches none of the branches below.
        QString caFile;
        if (trust == u"own") {
            caFile = server->caFile();
        } else if (trust == u"other") {
            other = startServer(options);
            QVERIFY(other);
            caFile = other->caFile();
        } else if (trust == u"missing") {
            caFile = m_folder.filePath(QStringLiteral("nessuna-autorita.pem"));
        }
        setUpMail(server->port(),
                  tls == LoopbackSmtpServer::Tls::StartTls ? QStringLiteral("starttls")
                                                           : QStringLiteral("tls"),
                  user, QStringLiteral("127.0.0.1"), mailSender, caFile);
        messages->inputs << password;
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                 ReportMail::Result::Failed);
        QCOMPARE(messages->texts().size(), 1);
        const QString box = messages->texts().first();
        QVERIFY2(box.startsWith(QStringLiteral("Si è verificato un errore durante l'invio del "
                                               "messaggio di posta elettronica (%1). ")
                                    .arg(code)),
                 qPrintable(box));
        QVERIFY(box.endsWith(u'.') && !box.endsWith(QStringLiteral("..")));
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Information);
        // The link never carried a command past the handshake: a plain connection before
        // STARTTLS, or a TLS one that the player dropped at once (its SMTP is reached only when
        // the handshake is done, which may come before the player checks the name).
        const QStringList names = server->eventNames();
        if (tls == LoopbackSmtpServer::Tls::StartTls)
            QCOMPARE(names, QStringList {QStringLiteral("connect")});
        // An empty list passes too, as both numbers are then 0. For TLS from the start, no event
        // or a single "connect" is accepted.
        QVERIFY2(names.size() <= 1 && names.count(QStringLiteral("connect")) == names.size(),
                 qPrintable(names.join(u' ')));
        QCOMPARE(server->messages().size(), 0);
    }

    // Runs a mail that succeeds, one with a refused recipient and one with a wrong password, then
    // searches the places where text could have been left: files under the configuration folder,
    // standard error, the debug log, the boxes and the prompts.
    void passwordIsNeverWrittenAnywhere()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer(
            signOn(LoopbackSmtpServer::Tls::None, QStringLiteral("nessuno@scuola.test")));
        QVERIFY(server);
        setUpMail(server->port(), QStringLiteral("none"), user);
        // Used up in this order: the first service takes the password once for its two mails; the
        // second is given the wrong one, fails, asks again and gets the right one.
        messages->inputs << password << QStringLiteral("Sbagliata-9") << password;
        // Lies in the test's own folder and not under the configuration folder, and is read
        // separately once the capture has ended.
        const QString stderrPath = m_folder.filePath(QStringLiteral("stderr.txt"));
        {
            CapturedOutput output(stderrPath);
            SmtpReportMail mail;
            QCOMPARE(mail.SendMapiMail(recipient, subject, bodyText, QString()),
                     ReportMail::Result::Sent);
            QCOMPARE(mail.SendMapiMail(QStringLiteral("nessuno@scuola.test"), subject, bodyText,
                                       QString()),
                     ReportMail::Result::Failed);
            // A second service of the same run asks anew; its wrong password fails.
            SmtpReportMail other;
            QCOMPARE(other.SendMapiMail(recipient, subject, bodyText, QString()),
                     ReportMail::Result::Failed);
            QCOMPARE(other.SendMapiMail(recipient, subject, bodyText, QString()),
                     ReportMail::Result::Sent);
            // Ends the capture, with its flush, before the file is read. The destructor at the end
            // of the block then has nothing left to do.
            output.restore();
        }
        const QStringList secrets {password, QStringLiteral("Sbagliata-9")};
        QStringList places;
        QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        // Makes sure there is at least one file to search; with an empty folder the test would
        // pass without having looked at the settings.
        QVERIFY(files.hasNext());
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            places << QString::fromUtf8(file.readAll());
        }
        QFile captured(stderrPath);
        QVERIFY(captured.open(QIODevice::ReadOnly));
        places << QString::fromUtf8(captured.readAll());
        places << CapturedOutput::log();
        places << messages->texts();
        for (const InputRequest &input : messages->inputsShown)
            places << input.prompt << input.defaultText << input.title;
        // Only the first 200 characters of a place are printed on failure, which keeps a long file
        // out of the test's output.
        for (const QString &secret : secrets)
            for (const QString &place : places)
                QVERIFY2(!place.contains(secret), qPrintable(place.left(200)));
        // Two of the four sends fail, the refused recipient and the wrong password, and each shows
        // one box. The count confirms that the boxes searched above were really there.
        QCOMPARE(messages->texts().size(), 2);
    }

    // Every kind is mailed in its order; the delimited writer gives up, and its mail still goes
    // out, without an attachment.
    void endQuestionnaireMailsEachKindInOrder()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        setUpMail(server->port());
        QStringList log;
        // A run with one question, whose arrays nevertheless hold two entries: QuestionOrder is
        // {0, 1}, so question number 1 sits at index 1.
        QList<QuestionRecord> questions {makeQuestion(QuestionType::MultipleChoice, 2)};
        Questionnaire qn = makeQuestionnaire(questions);
        qn.QuestionnairePath = m_folder.filePath(QStringLiteral("storia.qrl"));
        RunState run;
        run.RunQuestionCount = 1;
        run.QuestionOrder = {0, 1};
        run.QuestionStates.resize(2);
        run.Judgements.resize(2);
        run.ScaleScores = {0};
        ReportOutputList outputs;
        const QString folder = m_folder.filePath(QStringLiteral("end"));
        QDir().mkpath(folder);
        const QStringList names {QStringLiteral("archivio.rpt"), QStringLiteral("testo.txt"),
                                 QStringLiteral("campi.txt"), QStringLiteral("classe.htm")};
        for (int kind = 0; kind < 4; ++kind) {
            qn.ReportSettings.ReportKindEnabled[std::size_t(kind)] = -1;
            ReportOutput output;
            output.Kind = qint16(kind);
            output.Folder = folder;
            output.FileName = names.at(kind);
            outputs.Outputs << output;
            ReportKindSettings &settings = qn.ReportSettings.KindSettings[std::size_t(kind)];
            settings.SendByMail = 1;
            settings.Mail = {QStringLiteral("tipo%1@scuola.test").arg(kind),
                             QStringLiteral("Rapporto %1").arg(kind),
                             QStringLiteral("Testo del tipo %1").arg(kind)};
        }
        FakeQuestionDisplay display {log};
        FakeResultWindows results {log};
        FileWriters writers;
        // Kind 2 is the delimited report; its writer answers an empty path and makes no file.
        writers.failingKinds = {2};
        SmtpReportMail mail;
        FakeDialogs dialogs;
        FakeTextBlocks texts;
        TestTimersModel timers;
        RunControl control;
        // Holds plain pointers to the locals above, which therefore have to live until
        // EndQuestionnaire has returned.
        EngineServices services;
        services.display = &display;
        services.results = &results;
        services.writers = &writers;
        services.mail = &mail;
        services.dialogs = &dialogs;
        services.texts = &texts;
        services.timers = &timers;
        services.control = &control;

        EndQuestionnaire(qn, run, outputs, services);

        // Kinds 0, 1 and 3. A detail file would have been counted here as well, so the number also
        // shows that none was written.
        QCOMPARE(writers.written.size(), 3);
        const QList<QJsonObject> received = server->messages();
        QCOMPARE(received.size(), 4);
        // Entry 2 is not compared, since the loop leaves kind 2 early. It keeps the index equal to
        // the kind for the entry after it.
        const QList<QByteArray> contents {binaryReport(), cp1252Report(),
                                          QByteArray("a;b;c\r\n1;2;3\r\n"),
                                          QByteArray("<html><body>Rapporto</body></html>\r\n")};
        for (int kind = 0; kind < 4; ++kind) {
            const QJsonObject &message = received.at(kind);
            QCOMPARE(rcptTos(message),
                     QStringList {QStringLiteral("tipo%1@scuola.test").arg(kind)});
            QCOMPARE(LoopbackSmtpServer::header(message, QStringLiteral("subject")),
                     QStringLiteral("Rapporto %1").arg(kind));
            const QJsonArray shown = parts(message);
            QCOMPARE(LoopbackSmtpServer::partData(shown.at(0).toObject()),
                     QStringLiteral("Testo del tipo %1").arg(kind).toUtf8());
            // The report that was not written must leave a plain text mail, with neither a second
            // part nor a multipart wrapper.
            if (kind == 2) {
                QCOMPARE(shown.size(), 1);
                QVERIFY(!message.value(QLatin1String("multipart")).toBool());
                continue;
            }
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(1).toObject().value(QLatin1String("filename")).toString(),
                     names.at(kind));
            QCOMPARE(LoopbackSmtpServer::partData(shown.at(1).toObject()), contents.at(kind));
        }
        // The writer that gave up and the mail without its attachment must not bring up a box of
        // the mail service.
        QCOMPARE(messages->texts(), QStringList());
    }

    // The README's example of a school's mail settings, written into the settings file as it
    // stands there, is what the player reads.
    void readmeExampleIsRead()
    {
        // The environment variable has to name the source folder. If it is not set, the path
        // becomes /README.md and opening it is expected to fail.
        QFile readme(qEnvironmentVariable("QUORILO_SOURCE_DIR") + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // The line breaks on both sides make this match the heading itself and not a longer
        // heading or a mention in the text. Each position is checked before use, as indexOf
        // answers -1 when it finds nothing.
        const qsizetype section = text.indexOf(QStringLiteral("\n## Mail\n"));
        QVERIFY(section >= 0);
        const qsizetype start = text.indexOf(QStringLiteral("```ini\n"), section);
        QVERIFY(start >= 0);
        // The opening fence, the word ini and the line break are 3 + 3 + 1 = 7 characters.
        // Starting 7 further on skips that fence, which would otherwise be found as the closing
        // one.
        const qsizetype end = text.indexOf(QStringLiteral("```"), start + 7);
        QVERIFY(end > start);
        const QString example = text.mid(start + 7, end - start - 7);
        // Written as a file and not through SaveRegistrySetting, so the test covers the format a
        // person would type. Truncating drops what earlier tests had stored; a later test that
        // sends mail writes its settings anew.
        QFile settings(RegistryFilePath());
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(example.toUtf8());
        // Closed before the settings are read back, as bytes still in the buffer would not be in
        // the file yet.
        settings.close();
        const QStringList expected {QStringLiteral("smtp.scuola.example"),
                                    QStringLiteral("587"),
                                    QStringLiteral("starttls"),
                                    QStringLiteral("quorilo@scuola.example"),
                                    QStringLiteral("segreteria"),
                                    QStringLiteral("/etc/quorilo/scuola-ca.pem")};
        // Goes with the list above by position, so a setting added to the example needs an entry
        // in both.
        const QStringList names {QStringLiteral("SmtpServer"),   QStringLiteral("SmtpPort"),
                                 QStringLiteral("SmtpSecurity"), QStringLiteral("SmtpSender"),
                                 QStringLiteral("SmtpUser"),     QStringLiteral("SmtpCaFile")};
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(GetRegistrySetting(MailSection(), names.at(i), QStringLiteral("<none>")),
                     expected.at(i));
    }

    // Control characters are removed and not replaced by blanks: a, tab, b becomes "ab". The line
    // separators U+2028 and U+2029 go as well, while accented letters and the dash stay, so the
    // cleaning does not reduce the text to ASCII.
    void headerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("CR LF") << "a\r\nBcc: b"
                               << "aBcc: b";
        // NUL is appended as a QChar, because inside an ordinary string literal it would end the
        // text when that is converted to a QString.
        QTest::newRow("tab, NUL and DEL")
            << QStringLiteral("a\tb") + QChar(0) + QChar(0x7f) + u'c' << "abc";
        QTest::newRow("C1 controls and line separators")
            << QStringLiteral("a") + QChar(0x85) + QChar(0x2028) + QChar(0x2029) + u'b' << "ab";
        QTest::newRow("accents stay")
            << QString::fromUtf8("perché – è") << QString::fromUtf8("perché – è");
    }
    void headerTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(WithoutControlCharacters(text), cleaned);
    }

    // What counts as a plain address here: ASCII, exactly one @ with text on both sides, no
    // blanks, brackets or list separators, and no dot at the end of the domain. Plus signs and
    // digits are allowed before the @.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "mario.rossi@scuola.test" << true;
        QTest::newRow("plus and digits") << "m+2@sub.scuola.test" << true;
        QTest::newRow("no @") << "mario.rossi" << false;
        QTest::newRow("two @") << "a@b@c.test" << false;
        QTest::newRow("nothing before @") << "@scuola.test" << false;
        QTest::newRow("nothing after @") << "mario@" << false;
        QTest::newRow("blank inside") << "mario rossi@scuola.test" << false;
        QTest::newRow("angle brackets") << "<mario@scuola.test>" << false;
        QTest::newRow("a list") << "a@b.test;c@d.test" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("andré@scuola.test") << false;
        QTest::newRow("dot at the domain's end") << "a@scuola." << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, plain);
        QCOMPARE(IsMailAddress(address), plain);
    }

    // Repeats a piece with characters of two, three and four UTF-8 bytes twelve times, so the
    // folds fall at different places among them. A fold that cut a character in two would spoil
    // the subject when it is read back.
    void longSubjectIsFoldedAndReadBack()
    {
        ScriptedMessages messages;
        REQUIRE_MAIL_SERVER();
        auto server = startServer();
        QVERIFY(server);
        setUpMail(server->port());
        QString longSubject;
        for (int i = 0; i < 12; ++i)
            longSubject += QString::fromUtf8("Verifica n° %1 — più è meglio 😀 ").arg(i);
        // Takes off the blank that ends the last piece, so the comparison does not hang on whether
        // a blank at the very end of a header survives.
        longSubject = longSubject.trimmed();
        SmtpReportMail mail;
        QCOMPARE(mail.SendMapiMail(recipient, longSubject, bodyText, QString()),
                 ReportMail::Result::Sent);
        QCOMPARE(LoopbackSmtpServer::header(server->messages().first(), QStringLiteral("subject")),
                 longSubject);
        // Splitting at LF leaves the CR on a line that ends in CR LF, so it counts towards the 78.
        // The limit is checked for the lines of the body as well as for those of the headers.
        for (const QByteArray &line : server->rawMessage(1).split('\n'))
            QVERIFY2(line.size() <= 78, line.constData());
    }
};

QTEST_MAIN(TestSmtpReportMail)
#include "tst_smtpreportmail.moc"
