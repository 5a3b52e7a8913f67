#include "TestEnvironment.h"

#include "Platform/Units.h"

#include <QFile>

void prepareTestEnvironment(QLocale locale)
{
    QLocale::setDefault(locale);
    setTwipsPerPixel(15.0);
}

QString writeTestFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(contents) != contents.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}
