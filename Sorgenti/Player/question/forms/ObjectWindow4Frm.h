#pragma once

#include "question/forms/ObjectWindowFrame.h"

class MediaPlayer;

// The video window: a video in a player, all of it or the part from a start to an end (tenths of
// a second); the window takes the size of the video's frames once the first one is shown.
class ObjectWindow4Frm final : public ObjectWindowFrame
{
    Q_OBJECT

public:
    explicit ObjectWindow4Frm(QWidget *owner = nullptr);

    void SetProperties(const QString &properties) override;
    void SetFileName(const QString &fileName) override;

    MediaPlayer *MediaPlayer1 = nullptr;

protected:
    void layoutContent() override;
    void toolClicked(int id) override;

private:
    void videoSized(QSize pixels);

    bool m_hasProperties = false;
    QString m_start;
    QString m_end;
};
