#pragma once

#include <QString>

// Mailing a report file.
class ReportMail
{
public:
    virtual ~ReportMail();

    enum class Result {
        Sent,
        Failed, // the mail service refused; it has told the respondent
        Unavailable // no mail service could be reached at all
    };

    virtual Result SendMapiMail(const QString &sendTo, const QString &subject, const QString &text,
                                const QString &fileName)
        = 0;
};
