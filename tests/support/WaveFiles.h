#pragma once

#include <QByteArray>

// Sounds written by the tests and the sample themselves, as RIFF wave files.

// A wave of 16-bit mono samples (little-endian, as pcm holds them) at rate samples a second.
QByteArray monoWave(const QByteArray &pcm, int rate);

// `seconds` of a quiet tone (a square wave of 400 Hz), 16-bit mono at 8000 Hz.
QByteArray quietToneWave(double seconds);
