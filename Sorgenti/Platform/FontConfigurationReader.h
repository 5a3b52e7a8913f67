#pragma once

#include <thread>

// Reads the desktop's font configuration (the dozens of files of the system's font settings) on
// a thread of its own, so that it is ready when the program first lays out text instead of being
// read then. Made before the application object, whose connection to the display is mostly
// waiting; a program whose Qt does not use the system's font configuration reads nothing.
class FontConfigurationReader
{
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader &) = delete;
    FontConfigurationReader &operator=(const FontConfigurationReader &) = delete;

    // Waits until the configuration has been read.
    void wait();

private:
    std::thread m_thread;
};
