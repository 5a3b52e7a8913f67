#pragma once

// The folder of one run of a fuzz target for its input files: the private home the test helpers
// give every program (support/TestEnvironment.h), in the system's temporary folder (TMPDIR). The
// working folder, the settings and the runtime files are there too, so a run never touches the
// user's files, and it is removed with everything in it when the run ends, also when a sanitizer
// stops the run on a fault, so that long runs leave no folders behind.

#include "support/TestEnvironment.h"

#include <QString>

inline QString FuzzWorkFolder()
{
    return testHomeFolder();
}
