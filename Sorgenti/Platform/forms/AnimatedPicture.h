#pragma once

#include <QBasicTimer>
#include <QLabel>
#include <QList>
#include <QPixmap>

#include <memory>

class QImageReader;

// An animated GIF picture read from a file, played as often as the file asks (ours loop for
// ever). The first frame is read when the file is loaded, each further one when it is first due.
class AnimatedPicture : public QLabel
{
    Q_OBJECT

public:
    explicit AnimatedPicture(QWidget *parent = nullptr);
    ~AnimatedPicture() override;

    // Loads and starts the animation; false when the file cannot be read (the picture is emptied).
    bool LoadFile(const QString &path);
    void Start();
    void Stop();
    // Back to the first frame, stopped.
    void Reset();
    bool isLoaded() const;
    bool isRunning() const { return m_timer.isActive(); }
    // The frame shown, counted from 0.
    int currentFrame() const { return m_current; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Frame
    {
        QPixmap picture;
        int delay = 0; // milliseconds before the next frame
    };

    bool readFrame();
    void showFrame(int index);

    std::unique_ptr<QImageReader> m_reader; // until every frame is read
    QList<Frame> m_frames;
    QBasicTimer m_timer;
    int m_current = 0;
    int m_plays = 0; // showings the file asks for; -1: for ever
    int m_playsLeft = 0; // -1: for ever
};
