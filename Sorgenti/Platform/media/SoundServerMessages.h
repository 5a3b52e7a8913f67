#pragma once

// Where no sound server answers (no PulseAudio or PipeWire session, as on a console or in a
// container), Qt Multimedia writes several lines to the terminal at every sound and video, while
// the program itself says what it cannot play (and shows videos without sound). Once installed,
// the first of those lines is replaced by one that says what the user can do, and the others are
// left out; every other message goes on as before. Installing it again does nothing.
void QuietSoundServerFailures();

// The line that stands for them.
const char *SoundServerMissingLine();
