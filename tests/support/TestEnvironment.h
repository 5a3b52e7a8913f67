#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

// Pins what a test must not take from the machine: the Italian locale and 15 twips per pixel.
// Call it first in initTestCase(). Each test already runs with its own home, configuration and
// cache folders (set by the build).
void prepareTestEnvironment(QLocale locale = QLocale(QLocale::Italian, QLocale::Italy));

// Writes a fixture file whole (replacing one that is there) and answers its path; a test that
// cannot write its own fixture stops.
QString writeTestFile(const QString &path, const QByteArray &contents);
