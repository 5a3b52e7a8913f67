#include "TextControlHelpers.h"

#include "core/AppFolders.h"

QString ExtractedImagePath(const QString &storedFileName)
{
    const qsizetype slash = std::max(storedFileName.lastIndexOf(QLatin1Char('\\')),
                                     storedFileName.lastIndexOf(QLatin1Char('/')));
    const QString title = storedFileName.mid(slash + 1);
    if (title.size() <= 9 || !title.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return {};
    const QStringView number = QStringView(title).chopped(4);
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return JoinPath(TempFolder(), title.toLower());
}

QString StripTrailingParagraph(const QString &rtf)
{
    const QLatin1String mark("\\par }");
    if (!rtf.endsWith(mark))
        return rtf;
    return rtf.chopped(mark.size()) + QLatin1Char('}');
}
