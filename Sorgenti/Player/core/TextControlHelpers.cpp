#include "TextControlHelpers.h"

#include "Platform/Cp1252.h"
#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/TextBlockFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPointer>

#include <sys/stat.h>

namespace {

// The hidden controls report their own errors with the warning icon, except an unusable format
// (321), which the operations answer themselves.
RichTextDocument *makeScratchControl()
{
    auto *control = new RichTextDocument(QCoreApplication::instance());
    QObject::connect(control, &RichTextDocument::Error, control,
                     [](int number, const QString &description, bool *suppress) {
                         if (suppress)
                             *suppress = true;
                         if (number == RichTextDocument::ErrorInvalidFormat)
                             return;
                         NormalPointerScope normal;
                         MsgBox(description, MessageButtons::Ok, MessageIcon::Warning);
                     });
    return control;
}

RichTextDocument &scratch(QPointer<RichTextDocument> &slot)
{
    if (!slot)
        slot = makeScratchControl();
    return *slot;
}

QString toPlainText(RichTextDocument &control, bool fixedPitch, const QString &rtf)
{
    ClearTextControl(control, fixedPitch);
    if (!control.SetRTFSelText(rtf)) {
        if (control.LastError() != RichTextDocument::ErrorNotRtf)
            return {};
        control.SetText(rtf);
    }
    return control.Text();
}

// The walk of the pictures ends when the control answers 0 or less, or a number that does not move
// on.
int nextImage(const RichTextDocument &control, int image)
{
    const int next = control.ImageNext(image);
    return next > image ? next : 0;
}

// What identifies one version of a file: a rewrite, a replacement, a truncation or a change of
// its access rights gives another key (the times are to the nanosecond).
struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified {};
    timespec changed {};

    bool operator==(const FileVersion &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec
            && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileVersion versionOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// A regular file's version; none for anything else or a file that cannot be looked at.
bool statRegularFile(const QString &path, FileVersion &version)
{
    struct stat info
    { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    version = versionOf(info);
    return true;
}

// The bytes of the empty template as last read, with the path and version they were read from.
// The template is loaded from them as long as the file stands as it was; a file that changed is
// read again, and one that is missing, unreadable or not a document goes through the reading
// from the file, which reports it, at every call.
struct KeptTemplate
{
    QString path;
    FileVersion version;
    QByteArray bytes;
    bool valid = false;
};

KeptTemplate &keptTemplate()
{
    static KeptTemplate kept;
    return kept;
}

// Loads the template from its kept bytes into the control, as loading it from the file would; false
// when they cannot be had (the caller then reads the file itself).
bool loadKeptTemplate(RichTextDocument &textControl, const QString &path)
{
    FileVersion now;
    if (!statRegularFile(path, now))
        return false;
    KeptTemplate &kept = keptTemplate();
    if (!kept.valid || kept.path != path || !(kept.version == now)) {
        kept.valid = false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        struct stat after
        { };
        // Kept only when the file did not change while it was read.
        if (::fstat(file.handle(), &after) != 0 || !(versionOf(after) == now)
            || bytes.size() != now.size)
            return false;
        kept.path = path;
        kept.version = now;
        kept.bytes = bytes;
        kept.valid = true;
    }
    // The stored format's document at the file's start, as LoadOrSaveTextControl reads it; a
    // template in any other shape is left to that reading.
    qint64 position = 0;
    if (TextControlFormatForPath(path) != TextControlFormat::Stored
        || !LoadStoredTextControl(textControl, kept.bytes, position)) {
        kept.valid = false;
        return false;
    }
    return true;
}

} // namespace

RichTextDocument &MainScratchTextControl()
{
    static QPointer<RichTextDocument> control;
    return scratch(control);
}

RichTextDocument &QuestionScratchTextControl()
{
    static QPointer<RichTextDocument> control;
    return scratch(control);
}

void ClearTextControl(RichTextDocument &textControl, bool fixedPitch)
{
    const QString path = JoinPath(ReservedFolder(), QStringLiteral("clear.spl"));
    qint64 position = 0;
    if (!loadKeptTemplate(textControl, path)
        && (!FileExists(path)
            || !LoadOrSaveTextControl(textControl, path, position, false, false))) {
        {
            NormalPointerScope normal;
            MsgBox(QStringLiteral("Impossibile trovare o caricare il file %1. E' necessario "
                                  "reinstallare il programma.")
                       .arg(path),
                   MessageButtons::Ok, MessageIcon::Critical);
        }
        // Whatever the template, the caller gets an empty control: a conversion that followed
        // would otherwise answer the text of the one before.
        EmptyTextControl(textControl);
    }
    textControl.SetFontName(fixedPitch ? QStringLiteral("Courier New") : QStringLiteral("Verdana"));
    textControl.SetShowControlChars(false);
}

void EmptyTextControl(RichTextDocument &textControl)
{
    if (!textControl.SetRTFText(QStringLiteral("{\\rtf1 }")) || !textControl.Text().isEmpty())
        textControl.SetText(QString());
}

QString RtfToPlainText(const QString &rtf)
{
    return toPlainText(MainScratchTextControl(), false, rtf);
}

QString QuestionRtfToPlainText(const QString &rtf)
{
    return toPlainText(QuestionScratchTextControl(), true, rtf);
}

bool HasVisibleText(const QString &rtf)
{
    RichTextDocument &control = MainScratchTextControl();
    ClearTextControl(control, false);
    if (!control.LoadFromMemory(toCp1252(rtf), int(TextControlFormat::Rtf))) {
        if (control.LastError() != RichTextDocument::ErrorNotRtf)
            return false;
        control.SetText(rtf);
    }
    const bool visible = !control.Text().isEmpty();
    ClearTextControl(control, false);
    return visible;
}

QString GetRtfWithImages(RichTextDocument &textControl)
{
    FixTextImagePaths(textControl);

    // The setting of every picture is 1 while the RTF is taken, so that the RTF carries the
    // pictures' data, then it goes back to what it was.
    QList<int> settings;
    for (int n = nextImage(textControl, 0); n > 0; n = nextImage(textControl, n)) {
        textControl.SetImageCurrent(n);
        settings.append(textControl.ImageSetting());
        textControl.SetImageSetting(1);
    }
    QString rtf = textControl.RTFText();
    if (rtf.isEmpty())
        rtf = textControl.Text();
    qsizetype k = 0;
    for (int n = nextImage(textControl, 0); n > 0 && k < settings.size();
         n = nextImage(textControl, n)) {
        textControl.SetImageCurrent(n);
        textControl.SetImageSetting(settings.at(k++));
    }
    return rtf;
}

void FixTextImagePaths(RichTextDocument &textControl)
{
    for (int n = nextImage(textControl, 0); n > 0; n = nextImage(textControl, n)) {
        if (!textControl.SetImageCurrent(n))
            continue;
        const QString extracted = ExtractedImagePath(textControl.ImageFileName());
        if (!extracted.isEmpty())
            textControl.SetImageFileName(extracted);
    }
}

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
