#pragma once

#include <QString>

// The message for a result code of the zip layer (used by the use counters and the report
// archives).
QString ZipErrorText(int code);

// Shows ZipErrorText(code) with the information icon and leaves the normal pointer set.
void ShowZipError(int code);
