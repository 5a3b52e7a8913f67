#pragma once

#include "MediaPlayerBackend.h"

#include <QImage>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// Draws the frames of a video sink, scaled into the widget with their aspect kept.
class VideoFrameView final : public QWidget
{
public:
    explicit VideoFrameView(QWidget *parent);
    void setFrame(const QImage &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};

// The module's player: QMediaPlayer to a QAudioOutput and a video sink drawn by VideoFrameView.
class QtMediaBackend final : public MediaPlayerBackend
{
public:
    explicit QtMediaBackend(QWidget *parent);
    ~QtMediaBackend() override;

    QWidget *view() override { return m_view; }
    void setEvents(Events events) override { m_events = std::move(events); }
    void open(const QUrl &source) override;
    void setRange(qint64 startMs, qint64 endMs) override;
    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;

private:
    void onStatus();
    void onPosition(qint64 position);
    void reachEnd();

    Events m_events;
    VideoFrameView *m_view;
    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
    QVideoSink *m_sink;
    qint64 m_start = 0;
    qint64 m_end = 0;
    bool m_loaded = false;
    bool m_wantPlay = true; // the automatic start
    bool m_sized = false;
    bool m_ended = false;
};
