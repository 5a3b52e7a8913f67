/*
 * Builds RIFF wave files in memory: quietToneWave() makes the samples and monoWave() puts the
 * 44-byte header before them.
 */
#include "WaveFiles.h"

#include <QtEndian>

QByteArray monoWave(const QByteArray &pcm, int rate)
{
    QByteArray wave("RIFF");
    const auto put = [&wave](quint32 value, int bytes) {
        char b[4];
        qToLittleEndian(value, b);
        wave.append(b, bytes);
    };
    // The size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
    put(quint32(36 + pcm.size()), 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(quint32(rate), 4);
    put(quint32(rate * 2), 4); // bytes a second
    put(2, 2); // bytes a sample
    put(16, 2); // bits a sample
    wave += "data";
    put(quint32(pcm.size()), 4);
    return wave + pcm;
}

QByteArray quietToneWave(double seconds)
{
    const int rate = 8000;
    const int samples = int(rate * seconds);
    QByteArray pcm(samples * 2, '\0');
    // Ten samples low, ten high: 8000 / 20 = 400 Hz.
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 10) % 2 ? 2000 : -2000), pcm.data() + i * 2);
    return monoWave(pcm, rate);
}
