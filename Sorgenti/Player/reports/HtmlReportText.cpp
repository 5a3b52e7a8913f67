/*
 * Turns texts, dates, titles and scores into the pieces of the HTML report pages and supplies the
 * head and footer common to them. appendHtmlText is the one place where characters become page
 * bytes, and link targets and site addresses pass through it by way of HtmlText. Title and topic
 * come back as plain QString, still to be escaped before they go into a page. The functions keep
 * no state between calls.
 */
#include "HtmlReportText.h"

#include "Platform/Units.h"
#include "core/ProgramVersion.h"
#include "core/Questionnaire.h"
#include "core/TextHelpers.h"
#include "core/WebAddresses.h"

#include <cmath>

void appendHtmlText(QByteArray &out, QStringView text)
{
    // Reserves one byte per UTF-16 unit, the plain Latin-1 case; character references make the
    // array grow further.
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'&':
            out += "&amp;";
            break;
        case u'<':
            out += "&lt;";
            break;
        case u'>':
            out += "&gt;";
            break;
        case u'"':
            out += "&quot;";
            break;
        case 1:
            out += "_____";
            break;
        case u'\t':
        case u'\r':
        case u'\n':
            out += char(c);
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += ' ';
            } else if (c <= 0xFF) {
                out += char(c);
            } else {
                // A surrogate pair counts as one character: D83D DE00 gives code 128512 and
                // "&#128512;", and the extra ++i skips its second half. A surrogate without its
                // partner goes out under its own number.
                char32_t code = c;
                if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                    && text.at(i + 1).isLowSurrogate()) {
                    code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
                    ++i;
                }
                out += "&#";
                out += QByteArray::number(quint32(code));
                out += ';';
            }
        }
    }
}

QByteArray HtmlText(QStringView text)
{
    QByteArray out;
    appendHtmlText(out, text);
    return out;
}

QByteArray HtmlLinkTarget(const QString &fileName)
{
    // Percent-encoding comes first and leaves pure ASCII, so the Latin-1 step loses nothing and
    // HtmlText then escapes "&", double quotes and angle brackets for the attribute: "a&b#è"
    // becomes "a&amp;b%23%C3%A8".
    const QByteArray encoded = fileName.toUtf8().toPercentEncoding(
        QByteArrayLiteral("!$&'()*+,;=:@/ -._~\"<>[]{}|^`\\"));
    return HtmlText(QString::fromLatin1(encoded));
}

QString HtmlDateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy, HH:mm:ss"));
}

QString HtmlReportTitle(const Questionnaire &questionnaire)
{
    const QString title = GetQuestionnaireProperty(questionnaire, QStringLiteral("Titolo"));
    return title.isEmpty() ? QStringLiteral("(Senza titolo)") : title;
}

QString HtmlReportTopic(const Questionnaire &questionnaire)
{
    const QString topic = GetQuestionnaireProperty(questionnaire, QStringLiteral("Argomento"));
    return topic.isEmpty() ? QStringLiteral("(Senza argomento)") : topic;
}

QByteArray HtmlHeadLines()
{
    const QByteArray version = QByteArray::number(ProgramVersionMajor) + '.'
        + QByteArray::number(ProgramVersionMinor) + '.'
        + QByteArray::number(ProgramVersionRevision);
    const QByteArray program
        = "Quorilo Player 2000 " + version + ' ' + HtmlText(MakerSiteAddress());
    QByteArray lines;
    // The charset named here must agree with appendHtmlText, which writes characters up to 0xFF as
    // single Latin-1 bytes.
    lines += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n";
    lines += "<meta name=\"GENERATOR\" content=\"" + program + "\">\r\n";
    lines += "<meta name=\"CREATOR\" content=\"" + program + "\">\r\n";
    lines += "<meta name=\"KEYWORDS\" content=\"quorilo quoril test quiz questionari sondaggi "
             "questionario sondaggio valutazione valutazioni rapporto rapporti\">\r\n";
    lines += "<meta name=\"DESCRIPTION\" content=\"Rapporto generato da Quorilo, "
        + HtmlText(MakerHost()) + "\">\r\n";
    lines += "<style type=\"text/css\">\r\n";
    lines += "\tA:link {color: blue; text-decoration: none}\r\n";
    lines += "\tA:visited {color: blue; text-decoration: none}\r\n";
    lines += "\tA:active {color: blue; text-decoration: none}\r\n";
    lines += "\tA:hover {color: red; text-decoration: underline}\r\n";
    lines += "</style>\r\n";
    lines += "</head>\r\n";
    return lines;
}

QByteArray HtmlFooter()
{
    return "<p align=\"center\"><small><small><small><font face=\"Verdana\">Rapporto generato da "
           "<a href=\""
        + HtmlText(ProductPageAddress())
        + "\">Quorilo 2000</a>.</font></small></small></small></p>\r\n</body>\r\n</html>";
}

namespace {

bool scaleHasRanges(const Questionnaire &questionnaire, int scale)
{
    const BoundedArray2D<EvaluationRange> &ranges = questionnaire.EvaluationRanges;
    // The bounds are checked before the element is read, and the first entry of the second
    // dimension decides for the whole scale.
    return ranges.contains(scale, ranges.lower2()) && ranges(scale, ranges.lower2()).RangeCount > 0;
}

} // namespace

bool HtmlShowsScores(const Questionnaire &questionnaire)
{
    return scaleHasRanges(questionnaire, 0)
        || (questionnaire.ScoreScales.contains(1) && scaleHasRanges(questionnaire, 1));
}

QString HtmlScoreText(double score)
{
    if (!std::isfinite(score))
        return QStringLiteral("0");
    // Beyond 1e12 a double holds no fifth decimal to round.
    const double rounded
        = std::abs(score) < 1e12 ? double(roundHalfEven(score * 100000.0)) / 100000.0 : score;
    // Rounding -0.000001 leaves a zero that may carry a minus sign, so a plain 0.0 takes its
    // place. Format 'g' drops trailing zeros: 2.345678 is scaled to 234567.8, rounded to 234568
    // and shown as "2.34568".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 15);
}
