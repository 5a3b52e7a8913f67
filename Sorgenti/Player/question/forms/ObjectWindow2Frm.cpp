/*
 * Plays a sound file or a CD track in a small window that can close itself. SetAudioCd and
 * SetProperties take effect only through the next SetFileName, so they come before it.
 * SetUnloadAtEnd may come after it, because m_failed remembers a failure that has already happened
 * and the window is then unloaded at once.
 */
#include "ObjectWindow2Frm.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/forms/MediaPlayer.h"
#include "core/NumericValue.h"

ObjectWindow2Frm::ObjectWindow2Frm(QWidget *owner)
    : ObjectWindowFrame(QStringLiteral("ObjectWindow2Frm"), QStringLiteral("Sound"),
                        QSize(4380, 1140), ObjectWindowClass::Sound, 405, owner)
{
    addCloseTool(m_bar.addBand(QStringLiteral("Main")), 1);
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    setTwipsGeometry(MediaPlayer1, QRect(0, 480, 3135, 650));
    connect(MediaPlayer1, &MediaPlayer::EndOfStream, this, [this] {
        if (m_unloadAtEnd)
            Unload();
    });
    connect(MediaPlayer1, &MediaPlayer::Failed, this, &ObjectWindow2Frm::failed);
    createToolBarWidget();
}

void ObjectWindow2Frm::SetProperties(const QString &properties)
{
    if (properties.isEmpty())
        return;
    m_hasProperties = true;
    m_start = PropertyText(properties, 1);
    m_end = PropertyText(properties, 2);
}

void ObjectWindow2Frm::SetFileName(const QString &fileName)
{
    // The name of a CD track is not a path, so it skips the file test. A missing file sets the
    // flag without going through failed(), so a later SetUnloadAtEnd(true) still unloads the
    // window.
    if (!m_audioCd && !fileExists(fileName)) {
        m_failed = true;
        return;
    }
    bool opened;
    if (m_audioCd) {
        MediaPlayer1->SetTrack(CdTrackNumber(fileName));
        opened = MediaPlayer1->SetFileName(QStringLiteral("CDAUDIO:"));
    } else {
        opened = MediaPlayer1->SetFileName(fileName);
    }
    if (!opened) {
        failed(MediaPlayer1->LastError(), MediaPlayer1->LastErrorDescription());
        return;
    }
    if (m_hasProperties) {
        // The player is stopped while its selection changes, and Play then starts the chosen part.
        // The values are tenths of a second: "30" is passed on as 3 seconds.
        MediaPlayer1->Stop();
        MediaPlayer1->SetSelectionStart(LeadingNumericValue(m_start) / 10);
        MediaPlayer1->SetSelectionEnd(LeadingNumericValue(m_end) / 10);
        MediaPlayer1->Play();
    }
    SetSize(4500, 1500);
    CentreOnScreen();
}

void ObjectWindow2Frm::SetUnloadAtEnd(bool unloadAtEnd)
{
    m_unloadAtEnd = unloadAtEnd;
    // An unseen sound that could not play would otherwise wait for the question to be left.
    if (m_unloadAtEnd && m_failed)
        Unload();
}

void ObjectWindow2Frm::failed(int number, const QString &description)
{
    // One failure can be reported twice, by the Failed signal and by SetFileName returning false.
    // The flag is set before the message is shown, so only the first report gets through.
    if (m_failed)
        return;
    m_failed = true;
    showLoadError(number, description, true);
    if (m_unloadAtEnd)
        Unload();
}

void ObjectWindow2Frm::layoutContent()
{
    // Only the width follows the window; position and height stay as they were.
    QRect place = twipsGeometry(MediaPlayer1);
    place.setWidth(ScaleWidth());
    setTwipsGeometry(MediaPlayer1, place);
}

void ObjectWindow2Frm::toolClicked(int id)
{
    if (id == 1)
        Unload();
}
