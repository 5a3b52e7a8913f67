/*
 * Plays a video, or a part of it, in a window that adapts to the frames. SetProperties must come
 * before SetFileName, which applies the stored start and end once the file is open. Sizing runs in
 * two directions: when the player reports the frame size, videoSized sizes the player and then the
 * window around it, while layoutContent fits the player into whatever size the window has.
 */
#include "ObjectWindow4Frm.h"

#include "question/forms/TwipsGeometry.h"

#include "Platform/Units.h"
#include "Platform/forms/MediaPlayer.h"
#include "core/NumericValue.h"

ObjectWindow4Frm::ObjectWindow4Frm(QWidget *owner)
    : ObjectWindowFrame(QStringLiteral("ObjectWindow4Frm"), QStringLiteral("Video"),
                        QSize(3840, 3945), ObjectWindowClass::Video, 405, owner)
{
    CommandBand &main = m_bar.addBand(QStringLiteral("Main"));
    addCloseTool(main, 1);
    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    setTwipsGeometry(MediaPlayer1, QRect(0, 480, 3585, 3375));
    connect(MediaPlayer1, &MediaPlayer::VideoSized, this, &ObjectWindow4Frm::videoSized);
    connect(MediaPlayer1, &MediaPlayer::Failed, this,
            [this](int number, const QString &description) {
                showLoadError(number, description, true);
            });
    createToolBarWidget();
}

void ObjectWindow4Frm::SetProperties(const QString &properties)
{
    if (properties.isEmpty())
        return;
    m_hasProperties = true;
    m_start = PropertyText(properties, 1);
    m_end = PropertyText(properties, 2);
}

void ObjectWindow4Frm::SetFileName(const QString &fileName)
{
    if (!fileExists(fileName))
        return;
    if (!MediaPlayer1->SetFileName(fileName)) {
        showLoadError(MediaPlayer1->LastError(), MediaPlayer1->LastErrorDescription(), true);
        return;
    }
    if (m_hasProperties) {
        // The player is stopped while its selection changes. The values are tenths of a second, so
        // "120" is passed on as 12 seconds.
        MediaPlayer1->Stop();
        MediaPlayer1->SetSelectionStart(LeadingNumericValue(m_start) / 10);
        MediaPlayer1->SetSelectionEnd(LeadingNumericValue(m_end) / 10);
        MediaPlayer1->Play();
    }
    // Centres the window at its present size; videoSized centres it again once the size of the
    // frames is known.
    CentreOnScreen();
}

void ObjectWindow4Frm::videoSized(QSize pixels)
{
    // The player takes the size of the frames over its panel; the window the size around it.
    const QRect place = twipsGeometry(MediaPlayer1);
    // Frame height and panel height are both in pixels, so they are added before the conversion to
    // twips.
    const QSize player(pixelsToTwips(pixels.width()),
                       pixelsToTwips(pixels.height() + MediaPlayer::panelHeight()));
    setTwipsGeometry(MediaPlayer1, QRect(place.topLeft(), player));
    const QSize size = VideoWindowSize(player, place.top());
    SetSize(size.width(), size.height());
    CentreOnScreen();
}

void ObjectWindow4Frm::layoutContent()
{
    QRect place = twipsGeometry(MediaPlayer1);
    place.setWidth(ScaleWidth());
    // The player gets what remains below its own top edge and outside the frame: with a height of
    // 6000 and a top of 480, that is 5520 less ObjectFrameHeight.
    place.setHeight(Height() - place.top() - ObjectFrameHeight);
    setTwipsGeometry(MediaPlayer1, place);
}

void ObjectWindow4Frm::toolClicked(int id)
{
    if (id == 1)
        Unload();
}
