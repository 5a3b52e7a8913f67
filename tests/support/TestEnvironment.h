#pragma once

#include <QLocale>

// Pins what a test must not take from the machine: the Italian locale and 15 twips per pixel.
// Call it first in initTestCase(). Each test already runs with its own home, configuration and
// cache folders (set by the build).
void prepareTestEnvironment(QLocale locale = QLocale(QLocale::Italian, QLocale::Italy));
