#pragma once

#include <QString>

// The user's runtime folder (XDG_RUNTIME_DIR), where the player keeps its single-instance lock.
// A session that has none (a console or su login, a container) gets the folder Qt itself falls
// back to, runtime-<user> in the system's temporary folder, made private to the user, and the
// variable then names it: neither Qt nor a program started from here warns about it at every
// start. A name there that is not the user's own private folder (a link, a file, another user's
// folder) is left alone, and so is a runtime folder the session gives. Call it first in main(),
// before the application object. Answers the runtime folder, empty when there is none.
QString PrepareRuntimeFolder();
