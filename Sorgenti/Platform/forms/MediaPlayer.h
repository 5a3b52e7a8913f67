#pragma once

#include <QWidget>

#include <memory>

class MediaPlayerBackend;
class QLabel;
class QToolButton;

// The media player control of the sound and video windows: a video area over a small panel
// (play or pause, stop, the time played). The player itself lives in the media module, made on
// the first player's opening, so a start loads no multimedia library.
//
// Setting a file name opens it and plays it by itself; "CDAUDIO:" opens the track set with
// SetTrack of the audio CD. What is played is the selection (seconds), the whole medium when its
// end is not after its start. A failure that shows while opening is answered at once (false,
// LastError); one that shows later comes through Failed.
class MediaPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit MediaPlayer(QWidget *parent = nullptr);
    ~MediaPlayer() override;

    // Height of the panel under the video, in pixels.
    static int panelHeight();

    bool SetFileName(const QString &fileName);
    QString FileName() const { return m_fileName; }
    void SetTrack(qint32 track) { m_track = track; }
    qint32 Track() const { return m_track; }
    void SetSelectionStart(double seconds);
    void SetSelectionEnd(double seconds);
    double SelectionStart() const { return m_start; }
    double SelectionEnd() const { return m_end; }
    void Stop();
    void Play();
    bool IsPlaying() const;

    int LastError() const { return m_error; }
    QString LastErrorDescription() const { return m_description; }

    // Size in pixels of the video's frames, empty for a sound or before the first frame.
    QSize VideoSize() const { return m_videoSize; }

signals:
    void Opened();
    // The first frame of a video arrived: the player's natural size is known.
    void VideoSized(QSize pixels);
    void EndOfStream();
    void Failed(int number, const QString &description);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool ensureBackend();
    void layoutParts();
    void showTime(qint64 played, qint64 whole);
    void showPlaying(bool playing);

    std::unique_ptr<MediaPlayerBackend> m_backend;
    QWidget *m_panel;
    QToolButton *m_play;
    QToolButton *m_stop;
    QLabel *m_time;
    QString m_fileName;
    qint32 m_track = 0;
    double m_start = 0;
    double m_end = 0;
    QSize m_videoSize;
    int m_error = 0;
    QString m_description;
};
