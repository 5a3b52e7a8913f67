/*
 * Moves documents from files or memory into a rich-text control, and from the control to files, at
 * a byte position that callers carry from block to block. A load works on a copy of that position
 * and hands it back only on success, after which the document's own background colour is applied.
 * LoadQuestionTextBlock builds on this by loading block after block into the same control until
 * the wanted one is left there.
 */
#include "TextBlockFiles.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "Platform/RichTextDocument.h"
#include "core/QuestionRecord.h"
#include "core/TextControlHelpers.h"

#include <QFile>
#include <QtEndian>

namespace {

// The raw colour some blocks start with: four little-endian bytes at position (-1: the end of
// the file, where nothing can be read).
bool readRawColour(const QString &path, qint64 position, qint32 &colour)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (position < 0)
        position = file.size();
    if (position > 0 && !file.seek(position))
        return false;
    char bytes[4];
    // A short read, as in the last three bytes of a file, counts as no colour.
    if (file.read(bytes, 4) != 4)
        return false;
    colour = qFromLittleEndian<qint32>(bytes);
    return true;
}

void showLoadError(const QString &description)
{
    NormalPointerScope normal;
    MsgBox(QStringLiteral("Errore durante il caricamento del testo. %1").arg(description));
}

} // namespace

TextControlFormat TextControlFormatForPath(const QString &path)
{
    // The dot plays no part: "notes.latex" ends in "tex" and is taken as stored, while ".html"
    // gives "tml" and falls through to plain text.
    const QString ending = path.right(3).toLower();
    static const QLatin1String stored[]
        = {QLatin1String("tex"), QLatin1String("que"), QLatin1String("cmt"), QLatin1String("ans"),
           QLatin1String("qst"), QLatin1String("spl"), QLatin1String("qop")};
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

bool LoadOrSaveTextControl(RichTextDocument &textControl, const QString &path, qint64 &position,
                           bool save, bool append)
{
    const TextControlFormat format = TextControlFormatForPath(path);
    if (save) {
        // The colour has to be in the document before Save, since a later load takes the
        // background from this value.
        textControl.SetDocumentValue(RichTextDocument::BackColorValue, textControl.BackColor());
        return textControl.Save(path, position, int(format));
    }

    // A copy, so that a failed load leaves the caller's position alone.
    qint64 at = position;
    if (!textControl.Load(path, at, int(format), append)) {
        QString description = textControl.LastErrorDescription();
        bool loaded = false;
        qint32 colour = -1;
        // One raw colour at most: a second failure is a failure, so a file of garbage ends at its
        // end instead of being read four bytes at a time.
        if (textControl.LastError() == RichTextDocument::ErrorNoDocument
            && format == TextControlFormat::Stored && readRawColour(path, at, colour)) {
            // Steps over the colour: with at 100 it fills bytes 100 to 103 and the second load
            // starts at 104.
            at += 4;
            loaded = textControl.Load(path, at, int(format), append);
            if (loaded)
                textControl.SetBackColor(colour);
            else
                description = textControl.LastErrorDescription();
        }
        if (!loaded) {
            showLoadError(description);
            return false;
        }
    }
    position = at;
    // Comes after the raw colour was set, so a background stored in the document wins over it; a
    // negative value keeps what the control has.
    const qint32 background = textControl.DocumentValue(RichTextDocument::BackColorValue);
    if (background >= 0)
        textControl.SetBackColor(background);
    return true;
}

bool LoadStoredTextControl(RichTextDocument &textControl, const QByteArray &bytes, qint64 &position)
{
    qint64 at = position;
    if (!textControl.LoadStored(bytes, at))
        return false;
    position = at;
    // The same step as after a load from a file, so both ways leave the same background.
    const qint32 background = textControl.DocumentValue(RichTextDocument::BackColorValue);
    if (background >= 0)
        textControl.SetBackColor(background);
    return true;
}

QString LoadQuestionTextBlock(RichTextDocument &textControl, const QuestionRecord &question,
                              QuestionTextMode mode, int blockNumber, int maxLength,
                              qint64 &filePosition, bool returnRtf, bool selectAllFirst, bool *ok)
{
    const QString &path = question.TextFile;
    // Kept because the first load moves filePosition on, while the test below needs to know where
    // reading began.
    const qint64 start = filePosition;
    // filePosition is not rewound on failure: it stays after the last block that loaded.
    auto failed = [&] {
        EmptyTextControl(textControl);
        if (ok)
            *ok = false;
        return QString();
    };

    if (!LoadOrSaveTextControl(textControl, path, filePosition, false, false))
        return failed();
    if (mode != QuestionTextMode::QuestionText && start <= 0) {
        bool stopped = false;
        // Blocks can only be reached by loading those before them, as each load yields the next
        // position. Answer 2 takes three loads: the wording, answer 1, answer 2. Stopping here
        // relies on blockNumber lying between 1 and AnswerCount.
        for (int i = 1; i <= question.AnswerCount && !stopped; ++i) {
            if (!LoadOrSaveTextControl(textControl, path, filePosition, false, false))
                return failed();
            stopped = mode == QuestionTextMode::Answer && i == blockNumber;
        }
        // Skipped once the answer was found. For further block 1 of a question with four answers,
        // all four are read first, so it is the sixth load.
        for (int j = 1; j <= 6 && !stopped; ++j) {
            if (!LoadOrSaveTextControl(textControl, path, filePosition, false, false))
                return failed();
            stopped = mode == QuestionTextMode::Further && j == blockNumber;
        }
    }

    QString text;
    if (returnRtf) {
        // The control's character attribute for this belongs to a component we do not have;
        // switching on one of ours (bold, italic...) would change the author's text, so only the
        // selection is made.
        if (selectAllFirst) {
            textControl.SetSelStart(0);
            textControl.SetSelLength(int(textControl.Text().size()));
        }
        // This can change the control too: file names of extracted pictures are redirected to the
        // working folder.
        text = GetRtfWithImages(textControl);
    } else {
        text = textControl.Text();
    }
    // A negative maxLength means no limit. With 10, a text of 14 characters comes back as 13, the
    // dots being added on top of the limit.
    if (maxLength >= 0 && text.size() > maxLength)
        text = text.left(maxLength) + QStringLiteral("...");
    if (ok)
        *ok = true;
    return text;
}
