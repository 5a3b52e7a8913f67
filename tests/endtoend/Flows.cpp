#include "Flows.h"

#include <QJsonArray>
#include <QThread>

bool answerMessage(PlayerSession &player, const QString &text, const QString &button, int timeoutMs)
{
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
    if (!player.waitFor([&] { return wizardShown() || testShown(); }))
        return false;
    // A questionnaire with nothing to ask before it begins goes straight to its first question.
    if (!wizardShown())
        return true;
    for (int page = 0; page < 12; ++page) {
        const QJsonObject next = player.props(window, QStringLiteral("Command1"));
        if (next.isEmpty())
            return false;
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
    return player.waitFor(
        [&] {
            return !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("QuestionFrm"))
                        .isEmpty()
                && !player.props(QStringLiteral("QuoriloFrm"), QStringLiteral("=Termina"))
                        .isEmpty();
        },
        timeoutMs);
}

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
        QThread::msleep(200);
    }
    return player.fail(QStringLiteral("the main window's band did not come back"));
}
