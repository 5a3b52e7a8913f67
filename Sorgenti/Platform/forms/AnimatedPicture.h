#pragma once

#include <QLabel>

class QMovie;

// An animated GIF picture read from a file, played in a loop.
class AnimatedPicture : public QLabel
{
    Q_OBJECT

public:
    explicit AnimatedPicture(QWidget *parent = nullptr);

    // Loads and starts the animation; false when the file cannot be read (the picture is emptied).
    bool LoadFile(const QString &path);
    void Start();
    void Stop();
    bool isLoaded() const;

private:
    QMovie *m_movie = nullptr;
};
