/*
 * Checks what opening an attached object or showing a hint sets off: which window is made, which
 * of its members are written and in what order, or whether the object goes to the desktop or into
 * a message box instead. OpenAttachedObject is called with a bare object; ShowHint needs a test
 * session, which HintedTest supplies, and also charges costs and updates the hint commands.
 * SpyWindows logs the window calls, while RecordedDesktop and ScriptedMessages stand in for the
 * desktop and the user's answers. Scripted answers must be queued before the call under test,
 * which asks for them while it runs.
 */
#include "question/ObjectLaunching.h"

#include "Platform/CommandBar.h"
#include "core/Questionnaire.h"
#include "engine/RunControl.h"
#include "engine/RunSetup.h"
#include "engine/RunState.h"
#include "engine/services/EngineServices.h"

#include "engine/EngineFakes.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingDesktopOpener.h"
#include "support/ScriptedMessageService.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a caller can poll for one that another process
// has yet to write.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const char *className(ObjectWindowClass windowClass)
{
    switch (windowClass) {
    case ObjectWindowClass::Picture:
        return "picture";
    case ObjectWindowClass::Sound:
        return "sound";
    case ObjectWindowClass::Video:
        return "video";
    case ObjectWindowClass::Document:
        return "document";
    case ObjectWindowClass::Ole:
        break;
    }
    return "ole";
}

// Records every member written and the show, in order, as "name=value".
class SpyWindows final : public ObjectWindowFactory, public ObjectWindowTarget
{
public:
    QStringList log;

    // Factory and window are one object, so the creation and the writes that follow land in a
    // single log, in the order they were made.
    ObjectWindowTarget &create(ObjectWindowClass windowClass) override
    {
        log << QStringLiteral("new=") + QLatin1String(className(windowClass));
        return *this;
    }
    void setCaption(const QString &caption) override
    {
        log << QStringLiteral("caption=") + caption;
    }
    void setProperties(const QString &properties) override
    {
        log << QStringLiteral("Properties=") + properties;
    }
    void setAudioCd(bool audioCd) override
    {
        log << QStringLiteral("AudioCd=%1").arg(audioCd ? 1 : 0);
    }
    void setFileName(const QString &fileName) override
    {
        log << QStringLiteral("FileName=") + fileName;
    }
    void setButtonIndex(int index) override { log << QStringLiteral("ButtonIndex=%1").arg(index); }
    void setUnloadAtEnd(bool unloadAtEnd) override
    {
        log << QStringLiteral("UnloadAtEnd=%1").arg(unloadAtEnd ? 1 : 0);
    }
    void show(bool modal, bool owned) override
    {
        log << QStringLiteral("show=%1%2")
                   .arg(modal ? u"modal" : u"modeless", owned ? u",owned" : u"");
    }
};

// The parameter is an int so that rows can pass numbers outside the known kinds, such as 12 and
// -1; both fit the 16-bit field unchanged. The kinds used here are 0 picture, 1 sound file, 2 CD
// track, 3 video, 4 document, 5 embedded object, 6 link, 7 program and 9 message.
MediaObject object(int kind)
{
    MediaObject o;
    o.ObjectKind = qint16(kind);
    o.Caption = QStringLiteral("Oggetto");
    o.FileName = QStringLiteral("/q/file");
    o.Properties = QStringLiteral("p");
    return o;
}

HintRecord hint(const QString &title, int kind = 0)
{
    HintRecord h;
    h.Title = title;
    h.Object = object(kind);
    return h;
}

// One question with the given hints, in a session standing at that question. Each test builds its
// own, so scores and command states start fresh.
struct HintedTest
{
    explicit HintedTest(const QList<HintRecord> &hints, int scales = 1)
    {
        QuestionRecord q = makeQuestion(QuestionType::MultipleChoice, 2, scales);
        // Hints are numbered from 1 and the upper bound is inclusive: three hints need 0 to 3,
        // with element 0 left at its default.
        q.Hints.reset(0, int(hints.size()));
        for (int i = 0; i < hints.size(); ++i)
            q.Hints[i + 1] = hints.at(i);
        qn = makeQuestionnaire({q}, scales);
        // The questionnaire must be finished, hints included, before the session is set up from
        // it.
        InitTestSession(qn, run, 0, 0);
        run.CurrentPosition = 1;
    }
    Questionnaire qn;
    RunState run;
    EngineServices services;
    FakeMainWindow main;
};

} // namespace

class TestObjectLaunching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // After the caption, picture, sound and video windows get the properties before the file name,
    // document and embedded-object windows the file name first. A sound window is told between the
    // two whether it plays a CD. The button index, 3 in the call below, follows both.
    void membersInTheReceiversOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("unloadAtEnd");
        QTest::addColumn<QStringList>("log");
        const QString c = QStringLiteral("caption=Oggetto");
        const QString p = QStringLiteral("Properties=p");
        const QString f = QStringLiteral("FileName=/q/file");
        QTest::newRow("picture from a button")
            << 0 << false << false
            << QStringList {
                   QStringLiteral("new=picture"),        c, p, f, QStringLiteral("ButtonIndex=3"),
                   QStringLiteral("show=modeless,owned")};
        QTest::newRow("sound file, shown")
            << 1 << true << false
            << QStringList {QStringLiteral("new=sound"),       c, p,
                            QStringLiteral("AudioCd=0"),       f, QStringLiteral("ButtonIndex=3"),
                            QStringLiteral("show=modal,owned")};
        // With unloadAtEnd set, a sound window gets UnloadAtEnd in place of show and so stays
        // unseen. The video row below sets the same flag and is shown all the same.
        QTest::newRow("CD track, unseen")
            << 2 << true << true
            << QStringList {QStringLiteral("new=sound"),    c, p,
                            QStringLiteral("AudioCd=1"),    f, QStringLiteral("ButtonIndex=3"),
                            QStringLiteral("UnloadAtEnd=1")};
        QTest::newRow("video") << 3 << true << true
                               << QStringList {QStringLiteral("new=video"),
                                               c,
                                               p,
                                               f,
                                               QStringLiteral("ButtonIndex=3"),
                                               QStringLiteral("show=modal,owned")};
        QTest::newRow("document: file first")
            << 4 << true << false
            << QStringList {
                   QStringLiteral("new=document"),    c, f, p, QStringLiteral("ButtonIndex=3"),
                   QStringLiteral("show=modal,owned")};
        QTest::newRow("embedded object: file first")
            << 5 << false << false
            << QStringList {QStringLiteral("new=ole"),
                            c,
                            f,
                            p,
                            QStringLiteral("ButtonIndex=3"),
                            QStringLiteral("show=modeless,owned")};
        QTest::newRow("message: nothing") << 9 << true << false << QStringList();
        QTest::newRow("unknown kind: nothing") << 12 << true << false << QStringList();
        QTest::newRow("negative kind: nothing") << -1 << true << false << QStringList();
    }
    void membersInTheReceiversOrder()
    {
        QFETCH(int, kind);
        QFETCH(bool, modal);
        QFETCH(bool, unloadAtEnd);
        QFETCH(QStringList, log);
        ScriptedMessages messages;
        RecordedDesktop desktop;
        SpyWindows windows;
        OpenAttachedObject(object(kind), 3, modal, unloadAtEnd, windows);
        QCOMPARE(windows.log, log);
        // None of these kinds may reach the desktop or raise a box. For kinds 9, 12 and -1 the
        // window log is empty either way, so a wrong route would show up only here.
        QVERIFY(desktop->urls.isEmpty() && desktop->started.isEmpty());
        QVERIFY(messages->shown.isEmpty());
    }

    // A hint departs from the order above: document and embedded-object windows also get the
    // properties first, the button index is -1, and the window is shown modal but not owned. The
    // caption is the hint's title, not the object's own "Oggetto".
    void hintMembersAlwaysPropertiesFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("log");
        const QString c = QStringLiteral("caption=Il suggerimento");
        const QString p = QStringLiteral("Properties=p");
        const QString f = QStringLiteral("FileName=/q/file");
        const QString b = QStringLiteral("ButtonIndex=-1");
        const QString s = QStringLiteral("show=modal");
        QTest::newRow("picture") << 0 << QStringList {QStringLiteral("new=picture"), c, p, f, b, s};
        QTest::newRow("CD track")
            << 2
            << QStringList {
                   QStringLiteral("new=sound"), c, p, QStringLiteral("AudioCd=1"), f, b, s};
        QTest::newRow("document") << 4
                                  << QStringList {QStringLiteral("new=document"), c, p, f, b, s};
        QTest::newRow("embedded object")
            << 5 << QStringList {QStringLiteral("new=ole"), c, p, f, b, s};
    }
    void hintMembersAlwaysPropertiesFirst()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, log);
        HintedTest test({hint(QStringLiteral("Il suggerimento"), kind)});
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        QCOMPARE(windows.log, log);
    }

    void linkNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("address");
        QTest::newRow("stored with a prefix") << QStringLiteral("URL:/https://esempio.it/a")
                                              << QStringLiteral("https://esempio.it/a");
        QTest::newRow("web address used whole")
            << QStringLiteral("http://x") << QStringLiteral("http://x");
        QTest::newRow("secure address used whole")
            << QStringLiteral("HTTPS://x.it") << QStringLiteral("HTTPS://x.it");
        QTest::newRow("mail address used whole")
            << QStringLiteral("mailto:a@b.it") << QStringLiteral("mailto:a@b.it");
        QTest::newRow("no colon loses nothing")
            << QStringLiteral("www.esempio.it") << QStringLiteral("www.esempio.it");
    }
    void linkNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, address);
        QCOMPARE(LaunchLinkAddress(stored), address);
    }

    void linksAndProgramsGoThroughTheShell()
    {
        ScriptedMessages messages;
        RecordedDesktop desktop;
        SpyWindows windows;
        MediaObject link = object(6);
        link.FileName = QStringLiteral("URL:/https://esempio.it");
        OpenAttachedObject(link, -1, true, false, windows);
        QCOMPARE(desktop->urls, QList<QUrl> {QUrl(QStringLiteral("https://esempio.it"))});
        // Another scheme is refused by the link opener.
        link.FileName = QStringLiteral("file:///etc/passwd");
        OpenAttachedObject(link, -1, true, false, windows);
        // The count stays at 1: the refused address adds a message box, not a second entry.
        QCOMPARE(desktop->urls.size(), 1);
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(windows.log.isEmpty());

        // The hint hands the whole name over.
        HintedTest test({hint(QStringLiteral("Sito"), 6)});
        test.qn.Questions[1].Hints[1].Object.FileName = QStringLiteral("https://x.it/y");
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        QCOMPARE(desktop->urls.last(), QUrl(QStringLiteral("https://x.it/y")));
    }

    // The number is read from what follows the last blank: "Traccia 5" gives 5, but in "Traccia 5
    // " nothing follows it, hence 0. 70000 must not wrap to 4464 (70000 - 65536), and a number
    // beyond 32 bits is held at 2147483647.
    void tracks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("track");
        QTest::newRow("word and number") << QStringLiteral("Traccia 5") << 5;
        QTest::newRow("number alone") << QStringLiteral("5") << 5;
        QTest::newRow("trailing blank") << QStringLiteral("Traccia 5 ") << 0;
        QTest::newRow("no number") << QStringLiteral("Traccia") << 0;
        QTest::newRow("beyond 16 bits, not wrapped") << QStringLiteral("Traccia 70000") << 70000;
        QTest::newRow("beyond 32 bits, held")
            << QStringLiteral("CD 99999999999") << std::numeric_limits<qint32>::max();
    }
    void tracks()
    {
        QFETCH(QString, name);
        QFETCH(int, track);
        QCOMPARE(CdTrackNumber(name), track);
    }

    // The window is wider than the size passed in by 120, 3585 + 120 = 3705, and taller by the 480
    // passed in and 360 more, 3375 + 480 + 360 = 4215.
    void videoWindowSize() { QCOMPARE(VideoWindowSize(QSize(3585, 3375), 480), QSize(3705, 4215)); }

    // Each scale's score moves by the cost at its index, and the question's score by element 0
    // alone: the costs 1.5, 0 and -3 leave the question at 1.5, not at their sum of -1.5.
    void hintCosts_data()
    {
        QTest::addColumn<QList<float>>("costs"); // elements 0 up
        QTest::addColumn<QList<float>>("scales");
        QTest::addColumn<float>("question");
        QTest::newRow("one per scale")
            << QList<float> {-2, -1, -0.5f} << QList<float> {-2, -1, -0.5f} << -2.0f;
        QTest::newRow("a negative cost lowers, a positive raises")
            << QList<float> {1.5f, 0, -3} << QList<float> {1.5f, 0, -3} << 1.5f;
        QTest::newRow("short array: the missing costs are 0")
            << QList<float> {-1} << QList<float> {-1, 0, 0} << -1.0f;
        QTest::newRow("no costs") << QList<float> {} << QList<float> {0, 0, 0} << 0.0f;
    }
    void hintCosts()
    {
        QFETCH(QList<float>, costs);
        QFETCH(QList<float>, scales);
        QFETCH(float, question);
        HintRecord h = hint(QStringLiteral("Aiuto"), 9);
        // The bounds are inclusive, so an empty list asks for 0 to -1, an empty range, and the
        // loop below is skipped.
        h.Cost.reset(0, int(costs.size()) - 1);
        for (int i = 0; i < costs.size(); ++i)
            h.Cost[i] = costs.at(i);
        HintedTest test({h}, 3);
        ScriptedMessages messages;
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        QCOMPARE(test.run.ScaleScores, scales);
        QCOMPARE(test.run.questionState(1)->Score, question);
    }

    // The number of hints in the question decides, not whether the last one was shown: with three
    // hints the third is opened and the command stays enabled. The toolbar button and the menu
    // item must agree.
    void singleHintDisablesTheCommand_data()
    {
        QTest::addColumn<int>("hints");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one hint") << 1 << false;
        QTest::newRow("three hints") << 3 << true;
    }
    void singleHintDisablesTheCommand()
    {
        QFETCH(int, hints);
        QFETCH(bool, enabled);
        QList<HintRecord> list;
        for (int i = 0; i < hints; ++i)
            list << hint(QStringLiteral("Suggerimento %1").arg(i + 1), 9);
        HintedTest test(list);
        ScriptedMessages messages;
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, hints, windows);
        QCOMPARE(test.main.tool(QStringLiteral("barTest"), QStringLiteral("mnuHints")).isEnabled(),
                 enabled);
        QCOMPARE(test.main.menuItem(QStringLiteral("QuestionFrm.mnuQ_Hint"))->isEnabled(), enabled);
    }

    void warnings_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer"); // MessageAnswer
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("confirmed, OK") << true << int(MessageAnswer::Ok) << true;
        QTest::newRow("confirmed, Cancel") << true << int(MessageAnswer::Cancel) << false;
        QTest::newRow("information only") << false << int(MessageAnswer::Ok) << true;
    }
    // Cancel must stop the hint before anything changes: the score stays 0, no window is made and
    // the command stays enabled. Going on charges the cost of -1, opens the picture and, as this
    // is the question's one hint, disables the command.
    void warnings()
    {
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        HintRecord h = hint(QStringLiteral("Immagine"), 0);
        h.WarningText = QStringLiteral("Questo suggerimento costa un punto.");
        h.ConfirmWarning = confirm ? -1 : 0;
        h.Cost.reset(0, 0);
        h.Cost[0] = -1;
        HintedTest test({h});
        ScriptedMessages messages;
        messages->answers << MessageAnswer(answer);
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.at(0).request.text, h.WarningText);
        QCOMPARE(messages->shown.at(0).request.icon,
                 confirm ? MessageIcon::Question : MessageIcon::Information);
        QCOMPARE(messages->shown.at(0).request.buttons,
                 confirm ? MessageButtons::OkCancel : MessageButtons::Ok);
        QCOMPARE(test.run.ScaleScores.at(0), goesOn ? -1.0f : 0.0f);
        QCOMPARE(windows.log.isEmpty(), !goesOn);
        QCOMPARE(test.main.tool(QStringLiteral("barTest"), QStringLiteral("mnuHints")).isEnabled(),
                 !goesOn);
    }

    void programStartedWithItsWordsAndNoShell_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("No starts nothing") << false;
        QTest::newRow("Yes starts it") << true;
    }
    // The started program inherits the environment variable and writes its arguments to the file
    // named there, one to a line. The properties hold characters a shell would act on, such as
    // $(id), and these must arrive as plain text.
    void programStartedWithItsWordsAndNoShell()
    {
        QFETCH(bool, confirmed);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("args.txt"));
        qputenv("QUORILO_RECORD_ARGS", QFile::encodeName(record));
        ScriptedMessages messages;
        messages->answers << (confirmed ? MessageAnswer::Yes : MessageAnswer::No);
        MediaObject program = object(7);
        program.FileName = QCoreApplication::applicationDirPath() + QStringLiteral("/record_args");
        // The part before the tab holds the words: the quoted text is one argument, without its
        // quotes and with its blanks kept, and $(id) is the second. The 1 after the tab is not an
        // argument, so the record is expected to have two lines.
        program.Properties
            = QStringLiteral("\"; touch %1\" $(id)\t1").arg(dir.filePath(QStringLiteral("x")));
        SpyWindows windows;
        OpenAttachedObject(program, -1, true, false, windows);
        QCOMPARE(messages->shown.size(), 1);
        QVERIFY(messages->shown.at(0).request.text.contains(program.FileName));
        // The absence of a start cannot be waited for, so after No a program started by mistake
        // gets 300 ms to leave its record.
        if (confirmed)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        else
            QTest::qWait(300);
        QCOMPARE(QFile::exists(record), confirmed);
        if (confirmed) {
            // The file can exist before its text is complete; the closing line break marks the end
            // of the record.
            QTRY_VERIFY(readFile(record).endsWith(u'\n'));
            QCOMPARE(readFile(record).split(u'\n', Qt::SkipEmptyParts),
                     (QStringList {QStringLiteral("; touch ") + dir.filePath(QStringLiteral("x")),
                                   QStringLiteral("$(id)")}));
        }
        // No shell ran the words.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
        qunsetenv("QUORILO_RECORD_ARGS");
    }

    // ShowHint is expected to hold the engine while its box is up, so that an expiry reported then
    // is remembered and carried out once, when the hint is done.
    void clockRunningOutUnderTheHintActsAfterIt()
    {
        // A box that finds the engine held and lets a clock run out meanwhile.
        class ExpiringBox final : public MessageService
        {
        public:
            RunControl *control = nullptr;
            bool heldWhileShown = false;
            MessageAnswer ask(const MessageRequest &) override
            {
                heldWhileShown = control->busy();
                RunControl::Expiry expiry;
                expiry.timeoutStatus = TimeoutStatus::QuestionTimeUp;
                expiry.position = 1;
                control->rememberExpiry(expiry);
                return MessageAnswer::Ok;
            }
            std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
            void beep() override { }
        };
        // Static, so the handler can count without capturing anything; it outlives the call and is
        // therefore set back to 0 first.
        static int carriedOut;
        carriedOut = 0;
        RunControl control;
        control.setExpiryHandler([](const RunControl::Expiry &) { ++carriedOut; });
        HintRecord h = hint(QStringLiteral("Nota"), 9);
        h.WarningText = QStringLiteral("Attenzione");
        HintedTest test({h});
        test.services.control = &control;
        auto box = std::make_unique<ExpiringBox>();
        box->control = &control;
        ExpiringBox *shown = box.get();
        std::unique_ptr<MessageService> previous = setMessageService(std::move(box));
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        // Read before the old service returns, because the call that puts it back gives up the
        // box, which is then destroyed. The checks come after that call, since a failed QVERIFY
        // leaves the function at once and the box would stay installed.
        const bool held = shown->heldWhileShown;
        setMessageService(std::move(previous));
        QVERIFY(held);
        QCOMPARE(carriedOut, 1);
        QVERIFY(!control.busy());
    }

    // For kind 9 the file name field holds the message itself. No warning text is set, so the one
    // box recorded is the hint.
    void messageHintInAnInformationBox()
    {
        HintRecord h = hint(QStringLiteral("Nota"), 9);
        h.Object.FileName = QStringLiteral("Rileggi la seconda riga.");
        HintedTest test({h});
        ScriptedMessages messages;
        SpyWindows windows;
        ShowHint(test.qn, test.run, test.services, 1, 1, windows);
        QCOMPARE(messages->texts(), QStringList {QStringLiteral("Rileggi la seconda riga.")});
        QCOMPARE(messages->shown.at(0).request.icon, MessageIcon::Information);
        QVERIFY(messages->shown.at(0).request.title.isEmpty()); // the application title
        QVERIFY(windows.log.isEmpty());
    }
};

QTEST_MAIN(TestObjectLaunching)
#include "tst_objectlaunching.moc"
