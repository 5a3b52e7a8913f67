#pragma once

#include <QFunctionPointer>
#include <QString>

// The entry function of one of the program's modules (the media module libqomedia.so), which
// hold what a start should not load. A module is looked for beside
// the program (the build tree), then where the install puts modules, relative to the program; it
// is never unloaded. nullptr when none loads: the log then says "<loss>: <module> could not be
// loaded (<why>)", e.g. "No sounds: libqomedia.so could not be loaded (...)".
QFunctionPointer ResolveProgramModule(const QString &fileName, const char *entry, const char *loss);
