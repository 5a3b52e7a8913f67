/*
 * Chooses a text's file format from the end of its path, trying the stored-format endings first,
 * then "rtf" and "doc", with plain text as the fallback.
 */
#include "TextBlocks.h"

TextControlFormat TextControlFormatForPath(const QString &path)
{
    // Lower-casing first lets "A.QOP" match; a path shorter than three characters is compared
    // whole.
    const QString ending = path.right(3).toLower();
    static const QLatin1String stored[] = {QLatin1String("tex"), QLatin1String("que"),
                                           QLatin1String("cmt"), QLatin1String("ans"),
                                           QLatin1String("qst"), QLatin1String("spl"),
                                           QLatin1String("qop")};
    for (const QLatin1String &candidate : stored) {
        if (ending == candidate)
            return TextControlFormat::Stored;
    }
    if (ending == QLatin1String("rtf"))
        return TextControlFormat::Rtf;
    if (ending == QLatin1String("doc"))
        return TextControlFormat::WordDocument;
    return TextControlFormat::PlainText;
}
