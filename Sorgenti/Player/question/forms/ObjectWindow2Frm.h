#pragma once

#include "question/forms/ObjectWindowFrame.h"

class MediaPlayer;

// The sound window: a sound file or a track of the audio CD in a player, all of it or the part
// from a start to an end (tenths of a second). A window that is to unload itself at the end of
// the sound may play without ever being shown.
class ObjectWindow2Frm final : public ObjectWindowFrame
{
    Q_OBJECT

public:
    explicit ObjectWindow2Frm(QWidget *owner = nullptr);

    void SetProperties(const QString &properties) override;
    // Written before FileName: the name's last word is the track of the audio CD.
    bool AudioCd() const { return m_audioCd; }
    void SetAudioCd(bool audioCd) { m_audioCd = audioCd; }
    void SetFileName(const QString &fileName) override;
    // The window unloads itself at the end of the sound (at once when its sound already failed).
    void SetUnloadAtEnd(bool unloadAtEnd);

    MediaPlayer *MediaPlayer1 = nullptr;

protected:
    void layoutContent() override;
    void toolClicked(int id) override;

private:
    void failed(int number, const QString &description);

    bool m_hasProperties = false;
    QString m_start;
    QString m_end;
    bool m_audioCd = false;
    bool m_unloadAtEnd = false;
    bool m_failed = false;
};
