#include "Flows.h"

#include <QJsonArray>

bool answerMessage(PlayerSession &player, const QString &text, const QString &button,
                   int timeoutMs)
{
    QString shown;
    const bool found = player.waitFor(
        [&] {
            const QJsonObject label
                = player.props(QString::fromLatin1(MessageBoxWindow), QStringLiteral("qt_msgbox_label"));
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
    if (!player.waitForWindow(window))
        return false;
    for (int page = 0; page < 12; ++page) {
        const QJsonObject next = player.props(window, QStringLiteral("Command1"));
        if (next.isEmpty())
            return false;
        const bool last = next.value(QStringLiteral("text")).toString().remove(u'&')
            == QLatin1String("Inizia");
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
