#pragma once

#include <QString>

#include <cstdint>

// A clock's time as the status band shows it: [hh:]mm:ss, the hours only when there are some,
// each part at least two digits (75 gives 01:15, 3725 gives 01:02:05). A negative count shows
// as 00:00.
QString FormatElapsedTime(std::int32_t seconds);
