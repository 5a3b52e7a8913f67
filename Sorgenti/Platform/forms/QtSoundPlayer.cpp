#include "QtSoundPlayer.h"

#include "Platform/media/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Beside the program (the build tree), then where the install puts it, relative to the program.
QStringList moduleCandidates()
{
    const QString name = QStringLiteral("libqomedia.so");
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(name),
            QDir::cleanPath(programDir.filePath(QStringLiteral(QUORILO_MODULE_DIR_FROM_BIN "/") + name))};
}

} // namespace

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::loadModule()
{
    if (m_tried)
        return m_player != nullptr;
    m_tried = true;
    QStringList errors;
    for (const QString &path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the player it gives lives until the program ends.
        QLibrary library(path);
        using Create = SoundPlayer *(*)();
        const auto create = reinterpret_cast<Create>(library.resolve(QUORILO_MEDIA_SOUND_PLAYER_ENTRY));
        if (create) {
            m_player.reset(create());
            return m_player != nullptr;
        }
        errors << library.errorString();
    }
    qWarning("No sounds: the media module could not be loaded (%s)",
             qPrintable(errors.isEmpty() ? QStringLiteral("libqomedia.so not found") : errors.join(u"; ")));
    return false;
}

void QtSoundPlayer::play(const QString &file)
{
    if (loadModule())
        m_player->play(file);
}

void QtSoundPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

bool QtSoundPlayer::isPlaying() const
{
    return m_player && m_player->isPlaying();
}
