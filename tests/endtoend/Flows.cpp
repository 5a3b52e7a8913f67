/*
 * Builds whole respondent's journeys out of PlayerSession's single requests: wait until something
 * is shown, act on it, wait for the effect. Questionnaires are prepared on disk first, then
 * beginSample starts the player and goes through its wizard, the question helpers move about in
 * the running test, and finishTest or closeEndWindows follow its end; reports are read back from
 * disk afterwards. Most steps answer true or false and are chained with &&, so the first failure
 * ends a chain and its message stays in the session. Windows and widgets are found by the names,
 * classes and Italian captions the player shows, so a change to those has to be repeated here.
 */
#include "Flows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QThread>

// Looks at the box's label, not just at the window, so an earlier box with another text is not
// answered by mistake. Since the label reads as empty while no box is up, text has to be something
// non-empty for the wait to mean anything.
bool answerMessage(PlayerSession &player, const QString &text, const QString &button, int timeoutMs)
{
    // Kept outside the condition so that the failure message can quote the text last seen.
    QString shown;
    const bool found = player.waitFor(
        [&] {
            const QJsonObject label = player.props(QString::fromLatin1(MessageBoxWindow),
                                                   QStringLiteral("qt_msgbox_label"));
            shown = label.value(QStringLiteral("text")).toString();
            return shown.contains(text);
        },
        timeoutMs);
    if (!found)
        return player.fail(QStringLiteral("no box saying \"%1\" (shown: \"%2\")").arg(text, shown));
    return player.clickButton(QString::fromLatin1(MessageBoxWindow), button);
}

// The two fields are addressed by class and order among the window's line edits, the user first
// and the password second; a line edit added before them would shift both.
bool logIn(PlayerSession &player, const QString &user, const QString &password)
{
    const QString window = QStringLiteral("ProtectionFrm");
    if (!player.waitForWindow(window))
        return false;
    // The fields as a person finds them after a refusal: typed over.
    return player.replaceText(window, QStringLiteral(".QLineEdit#0"), user)
        && player.replaceText(window, QStringLiteral(".QLineEdit#1"), password)
        && player.clickButton(window, QStringLiteral("Ok"));
}

bool passStartWizard(PlayerSession &player)
{
    const QString window = QStringLiteral("WizardBeginTestFrm");
    const auto testShown = [&] {
        return !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("=Termina")).isEmpty();
    };
    const auto wizardShown = [&] {
        return !player.props(window, QString()).isEmpty();
    };
    // Either window ends this wait, because a questionnaire may start with or without the wizard
    // and only the player knows which.
    if (!player.waitFor([&] { return wizardShown() || testShown(); }))
        return false;
    // A questionnaire with nothing to ask before it begins goes straight to its first question.
    if (!wizardShown())
        return true;
    // The bound ends the loop for a wizard whose button never turns into "Inizia".
    for (int page = 0; page < 12; ++page) {
        const QJsonObject next = player.props(window, QStringLiteral("Command1"));
        if (next.isEmpty())
            return false;
        // The same button leads through all pages and only its caption changes, so it has to be
        // read before the click: after the last click the wizard is closing. The "&" of the
        // keyboard shortcut is taken out before comparing.
        const bool last
            = next.value(QStringLiteral("text")).toString().remove(u'&') == QLatin1String("Inizia");
        if (!player.click(window, QStringLiteral("Command1")))
            return false;
        if (last)
            return player.waitForNoWindow(window);
    }
    return false;
}

bool waitForTest(PlayerSession &player, int timeoutMs)
{
    // Both widgets have to be there in the same round.
    return player.waitFor(
        [&] {
            return !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("QuestionFrm"))
                        .isEmpty()
                && !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("=Termina"))
                        .isEmpty();
        },
        timeoutMs);
}

// An empty widget name asks for the window itself, whose description carries the title; the
// caption is empty when the window is not there.
QString mainCaption(PlayerSession &player)
{
    return player.props(QStringLiteral("QuoriloFrm"), QString())
        .value(QStringLiteral("title"))
        .toString();
}

QuestionnaireBuilder reportingQuestionnaire(int questions, const QString &title,
                                            const QString &report)
{
    QuestionnaireBuilder fixture = plainQuestionnaire(questions, title);
    // A reference into fixture, so the settings below end up in the builder that is returned.
    Questionnaire &q = fixture.questionnaire;
    const auto delimited = std::size_t(ReportKind::DelimitedText);
    q.ReportSettings.ReportKindEnabled[delimited] = 1;
    q.ReportSettings.KindSettings[delimited].FixedPath = report;
    q.ReportSettings.KindSettings[delimited].Separator = ';';
    q.InterruptKeepsReport[delimited] = 1;
    // Answer rows a line of text high, as the author's program lays them out.
    for (int i = 1; i <= questions; ++i)
        q.Questions[i].RowHeight = 420;
    return fixture;
}

// "Termina" asks for confirmation, so the box has to be answered before the loop looks at what the
// end of the test shows.
bool finishTest(PlayerSession &player, QStringList *seen)
{
    const QString main = QStringLiteral("QuoriloFrm");
    if (!player.click(main, QStringLiteral("=Termina")))
        return false;
    if (!answerMessage(player, QStringLiteral("terminare"), QStringLiteral("Sì")))
        return false;
    // Whatever the end shows (the results, the evaluation, the report), closed one by one.
    for (int round = 0; round < 20; ++round) {
        const QJsonArray tops = player.windows();
        // A single window with the "Inizia" tool in it is the main window with no test running.
        if (tops.size() == 1 && !player.props(main, QStringLiteral("=Inizia")).isEmpty())
            return true;
        if (tops.size() > 1) {
            const QJsonObject top = tops.first().toObject();
            const QString name = top.value(QStringLiteral("name")).toString();
            if (seen)
                *seen << top.value(QStringLiteral("title")).toString();
            player.fail(QStringLiteral("cannot close the window %1 \"%2\"")
                            .arg(name, top.value(QStringLiteral("title")).toString()));
            return false;
        }
        // Only the main window, but its band not yet back: 20 rounds of 200 ms give it about four
        // seconds besides the time of the requests.
        QThread::msleep(200);
    }
    return player.fail(QStringLiteral("the main window's band did not come back"));
}

bool closeEndWindows(PlayerSession &player, const std::function<bool(const QString &)> &close)
{
    const QString main = QStringLiteral("QuoriloFrm");
    for (int round = 0; round < 100; ++round) {
        const QJsonArray tops = player.windows();
        if (tops.size() == 1 && !player.props(main, QStringLiteral("=Inizia")).isEmpty())
            return true;
        // The main window is alone but its band has not changed back yet, so there is nothing to
        // hand to close.
        if (tops.size() == 1) {
            QTest::qWait(200);
            continue;
        }
        // The driver lists the top window first.
        const QJsonObject top = tops.first().toObject();
        QString name = top.value(QStringLiteral("name")).toString();
        // The same ".Class" form that PlayerSession accepts as a selector, so close can pass the
        // name straight on.
        if (name.isEmpty())
            name = QLatin1Char('.') + top.value(QStringLiteral("class")).toString();
        if (!close(name))
            return false;
        // The whole description is compared, not only the name, so a following window of the same
        // name but with another title counts as the next one. Without this wait the next round
        // could hand close a window that is already closing.
        if (!player.waitFor([&] {
                const QJsonArray now = player.windows();
                return now.isEmpty() || now.first().toObject() != top;
            }))
            return player.fail(QStringLiteral("end window %1 not gone").arg(name));
    }
    return player.fail(QStringLiteral("the main window's band did not come back"));
}

bool clickClosingButton(PlayerSession &player, const QString &window)
{
    // Captions are compared exactly apart from the "&", which is why "Ok" and "OK" are both
    // listed. Each miss leaves its own message in the session; the last line replaces it with one
    // that names the window.
    for (const QString &caption : {QStringLiteral("Ok"), QStringLiteral("OK"),
                                   QStringLiteral("Chiudi"), QStringLiteral("Continua")}) {
        if (player.clickButton(window, caption))
            return true;
    }
    return player.fail(QStringLiteral("no button closes %1").arg(window));
}

// The order is that of the windows: each step needs the one before it closed or shown. The first
// click on the wizard's button leads to the page with the name grid; after the name,
// passStartWizard goes on from whatever page is up.
bool beginSample(PlayerSession &player, const QString &file)
{
    const QString message = QStringLiteral("MessageFrm");
    const QString wizard = QStringLiteral("WizardBeginTestFrm");
    return player.start({file}) && player.waitForWindow(message)
        && player.click(message, QStringLiteral("Command1")) && player.waitForNoWindow(message)
        && player.waitForWindow(wizard) && player.click(wizard, QStringLiteral("Command1"))
        && player.type(wizard, QStringLiteral("fpSpread1"), QStringLiteral("Anna Bruni"))
        && player.key(wizard, QStringLiteral("fpSpread1"), QStringLiteral("Return"))
        && passStartWizard(player) && waitForTest(player) && player.waitFor([&] {
               // keyboardIn waits by itself, so it is asked only once the first question is there.
               return currentQuestion(player) == 1
                   && keyboardIn(player, QStringLiteral("QuoriloFrm"));
           });
}

bool closeFeedbackUntil(PlayerSession &player, const std::function<bool()> &condition,
                        const QString &awaited)
{
    // A box found is sent Return and the round ends as not yet done, so condition is tested only
    // in a round that found none of these boxes. Several boxes in a row are closed one per round.
    return player.waitFor([&] {
        for (const QString &box : {QStringLiteral("CustomMsgBoxFrm"), QStringLiteral("MessageFrm"),
                                   QString::fromLatin1(MessageBoxWindow)}) {
            if (!player.props(box, QString()).isEmpty()) {
                player.press(QStringLiteral("Return"));
                return false;
            }
        }
        return condition();
    }) || player.fail(awaited + QStringLiteral(" never came"));
}

// For question 3 a time-out reads "question 3 never came".
bool reachQuestion(PlayerSession &player, int question)
{
    return closeFeedbackUntil(
        player, [&] { return currentQuestion(player) == question; },
        QStringLiteral("question %1").arg(question));
}

int currentQuestion(PlayerSession &player)
{
    const QString band
        = player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("ProgressBar1(0)"))
              .value(QStringLiteral("text"))
              .toString();
    const qsizetype at = band.indexOf(QLatin1String("Domanda corrente: "));
    if (at < 0)
        return 0;
    // 18 is the length of "Domanda corrente: ", so "Domanda corrente: 3, ..." leaves "3, ...", of
    // which the part before the comma is 3. Change both together. A part that is no number also
    // gives 0.
    return band.mid(at + 18).section(QLatin1Char(','), 0, 0).toInt();
}

// Rows are numbered from 0 without gaps, so the first missing one ends the search. The row's text
// is trimmed and the wanted text is not: pass it without blanks around it.
int answerRow(PlayerSession &player, const QString &text)
{
    for (int i = 0; i < 10; ++i) {
        const QJsonObject row = player.props(QStringLiteral("QuoriloFrm"),
                                             QStringLiteral("TXTextControl2(%1)").arg(i));
        if (row.isEmpty())
            return -1;
        if (row.value(QStringLiteral("text")).toString().trimmed() == text)
            return i;
    }
    return -1;
}

bool keyboardIn(PlayerSession &player, const QString &window)
{
    const bool in = player.waitFor([&] {
        const QJsonObject focus = player.focused();
        return window.startsWith(u'.')
            ? focus.value(QStringLiteral("windowClass")).toString() == window.mid(1)
            : focus.value(QStringLiteral("window")).toString() == window;
    });
    return in || player.fail(QStringLiteral("the keyboard never reached ") + window);
}

QString focusedName(PlayerSession &player)
{
    return player.focused().value(QStringLiteral("name")).toString();
}

// Looks before it presses, so a target that already has the focus costs no Tab. limit counts the
// looks: with 60 the target has to be within 59 presses.
bool tabTo(PlayerSession &player, const QString &target, bool byText, int limit)
{
    for (int i = 0; i < limit; ++i) {
        const QJsonObject focus = player.focused();
        const QString seen = byText ? focus.value(QStringLiteral("text")).toString().remove(u'&')
                                    : focus.value(QStringLiteral("name")).toString();
        if (seen == target)
            return true;
        if (!player.press(QStringLiteral("Tab")))
            return false;
    }
    return player.fail(
        QStringLiteral("Tab never reached %1 (at %2)").arg(target, focusedName(player)));
}

bool nextQuestion(PlayerSession &player, int question)
{
    if (!player.press(QStringLiteral("Q"), QStringLiteral("alt"))
        || !player.press(QStringLiteral("A")))
        return false;
    // Works like closeFeedbackUntil, except that the program's own message box is not closed here.
    return player.waitFor([&] {
        for (const QString &window :
             {QStringLiteral("CustomMsgBoxFrm"), QStringLiteral("MessageFrm")}) {
            if (!player.props(window, QString()).isEmpty()) {
                player.press(QStringLiteral("Return"));
                return false;
            }
        }
        return currentQuestion(player) == question;
    });
}

// Missing values read as 0, so the description of a widget that was not found gives an empty
// rectangle, which clickOn relies on.
QRect widgetRect(const QJsonObject &widget)
{
    return QRect(
        widget.value(QStringLiteral("x")).toInt(), widget.value(QStringLiteral("y")).toInt(),
        widget.value(QStringLiteral("w")).toInt(), widget.value(QStringLiteral("h")).toInt());
}

// The click goes to the display server at a screen position and not through the player's driver.
// It returns once the click is sent, without the check for pending input that PlayerSession::click
// makes, so the caller waits for the effect.
bool clickOn(PlayerSession &player, const TestDisplay &display, const QString &window,
             const QString &name)
{
    const QRect place = widgetRect(player.props(window, name));
    if (place.isEmpty())
        return player.fail(QStringLiteral("no %1 on %2").arg(name, window));
    return display.server().pointerClick(place.center())
        || player.fail(QStringLiteral("the click on %1 was not sent").arg(name));
}

bool questionCovered(PlayerSession &player)
{
    return !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("Picture4")).isEmpty();
}

// One key both pauses and resumes, so pausing names the state expected after the press and must be
// the opposite of the present one.
bool pressPauseKey(PlayerSession &player, const TestDisplay &display, bool pausing)
{
    if (!display.server().keyClick(QStringLiteral("Pause")))
        return false;
    return player.waitFor([&] { return questionCovered(player) == pausing; })
        || player.fail(QStringLiteral("the pause key did not %1 the test")
                           .arg(pausing ? QStringLiteral("pause") : QStringLiteral("resume")));
}

// An unknown mark has no tag and reads as not marked; check the name when a false comes as a
// surprise.
bool marked(PlayerSession &player, const QString &mark)
{
    return player.props(QStringLiteral("QuoriloFrm"), mark).value(QStringLiteral("tag")).toString()
        == QLatin1String("1");
}

// QFile::copy does not overwrite, so a second copy into the same home gives an empty path.
QString copySample(const TestHome &home)
{
    const QString file = home.filePath(QStringLiteral("Documenti/esempio.qrl"));
    const QString sample = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../samples/esempio.qrl"));
    return QFile::copy(sample, file) ? file : QString();
}

QString writeSampleVariant(const TestHome &home, const QString &name,
                           const std::function<void(Questionnaire &)> &change,
                           const QList<SampleFile> &files)
{
    QuestionnaireBuilder content = sampleQuestionnaire();
    change(content.questionnaire);
    const QString file = home.filePath(QStringLiteral("Documenti/") + name);
    return writeSampleQuestionnaire(file, content, files) ? file : QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DelimitedReport::field(int row, const char *name) const
{
    return rows.value(row).value(names.indexOf(QString::fromLatin1(name)),
                                 QStringLiteral("<none>"));
}

namespace {

// The fields of a delimited report's line.
QStringList delimitedFields(const QByteArray &line)
{
    QStringList fields;
    // The line is cut at every ";", quoted or not, so this suits reports whose fields hold none.
    // Trimming first takes off a carriage return: "Rossi";"7,5" gives Rossi and 7,5.
    for (QByteArray field : line.trimmed().split(';')) {
        // The length check keeps a field that is a single quote from counting as both the opening
        // and the closing one.
        if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
            field = field.mid(1, field.size() - 2);
        fields << QString::fromLatin1(field);
    }
    return fields;
}

} // namespace

DelimitedReport readDelimitedReport(const QString &path)
{
    DelimitedReport report;
    // Trimmed because the line feed at the end of the file would otherwise add an empty last row.
    const QByteArray bytes = fileBytes(path).trimmed();
    if (bytes.isEmpty())
        return report;
    const QList<QByteArray> lines = bytes.split('\n');
    report.names = delimitedFields(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        report.rows << delimitedFields(lines.at(i));
    return report;
}
