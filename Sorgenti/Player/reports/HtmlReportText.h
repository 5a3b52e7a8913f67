#pragma once

#include "core/BoundedArray.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

struct Questionnaire;
struct RunState;

// What the HTML writers read of a finished test: the questionnaire, its run and the
// respondent's values (one per user-data field, same index).
struct HtmlReportSource
{
    const Questionnaire &questionnaire;
    const RunState &run;
    const BoundedArray<QString> &userDataValues;
};

// Pieces shared by the shared HTML report and the detail page. The pages are ISO-8859-1 bytes
// with CR LF line ends, composed directly as bytes so that a report written by another player
// keeps every byte it holds.

// A text of the questionnaire or the run as page text: "&", "<", ">" and the double quote as
// character references, characters beyond Latin-1 as "&#N;" and a field mark (character 1) as
// "_____". The other control characters, which a page may not hold, become blanks; tabs and line
// ends stay.
void appendHtmlText(QByteArray &out, QStringView text);
QByteArray HtmlText(QStringView text);

// A file name as the value of a relative link: the page's own characters as HTML text, and the
// characters a link would read as something else ("%", "#", "?") or could not carry (beyond
// ASCII, as UTF-8, the encoding of file names here) percent-encoded.
QByteArray HtmlLinkTarget(const QString &fileName);

// "dd/mm/yyyy, hh:nn:ss", 20 characters.
QString HtmlDateText(const QDateTime &when);

// The questionnaire's title, topic and author as the pages show them: "(Senza titolo)" and
// "(Senza argomento)" where the property is empty.
QString HtmlReportTitle(const Questionnaire &questionnaire);
QString HtmlReportTopic(const Questionnaire &questionnaire);

// The lines of the head from the character-set declaration to "</head>", each with its CR LF.
QByteArray HtmlHeadLines();

// The footer: its paragraph, "</body>", a line break and "</html>" without one.
QByteArray HtmlFooter();

// The questionnaire has evaluation ranges on scale 0, or a scale 1 with ranges: the pages then
// show scores, evaluations and each question's points.
bool HtmlShowsScores(const Questionnaire &questionnaire);

// A score rounded to 5 decimals (halves to even), a point as decimal separator: "7.5", "-2".
QString HtmlScoreText(double score);
