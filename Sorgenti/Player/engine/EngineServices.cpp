/*
 * Holds the one set of service pointers that all callers share.
 */
#include "EngineServices.h"

EngineServices &AppEngineServices()
{
    static EngineServices services;
    return services;
}
