#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the encoding of the questionnaire's counted strings, its ini file and the text
// reports. The five bytes the code page leaves undefined decode to the C1 control of the same
// value; a character the code page cannot hold is written as "?".

QString fromCp1252(QByteArrayView bytes);
QByteArray toCp1252(QStringView text);
