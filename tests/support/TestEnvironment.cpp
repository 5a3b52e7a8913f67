#include "TestEnvironment.h"

#include "Platform/Units.h"

void prepareTestEnvironment(QLocale locale)
{
    QLocale::setDefault(locale);
    setTwipsPerPixel(15.0);
}
