/*
 * Hands a mail to the mail module, or answers with an outcome of its own when the module's entry
 * cannot be found.
 */
#include "SmtpTransport.h"

#include "ProgramModules.h"

SmtpSendOutcome SendSmtp(SmtpSendRequest request)
{
    using Send = void (*)(SmtpSendRequest *, SmtpSendOutcome *);
    // Looked up once; a failure is kept too.
    static const auto send = reinterpret_cast<Send>(
        ResolveProgramModule(QStringLiteral("libqomail.so"), QUORILO_MAIL_SEND_ENTRY, "No mail"));
    SmtpSendOutcome outcome;
    if (!send) {
        request.password.fill('\0');
        outcome.code = 2; // the transport could not start
        outcome.description = QStringLiteral("il modulo della posta non è disponibile");
        return outcome;
    }
    send(&request, &outcome);
    return outcome;
}
