#include "FontConfigurationReader.h"

#include <dlfcn.h>

FontConfigurationReader::FontConfigurationReader()
{
    // The library is the one Qt's font database loaded with the program; nothing is linked for
    // it. Reading it twice is safe: the library keeps one configuration and lets the other go.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init)
        m_thread = std::thread(init);
}

FontConfigurationReader::~FontConfigurationReader()
{
    wait();
}

void FontConfigurationReader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
