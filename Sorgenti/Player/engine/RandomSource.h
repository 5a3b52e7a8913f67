#pragma once

#include <memory>

// The pseudo-random numbers of a run (question order, shuffled answers). The program's source is
// seeded once per process; tests install one that answers a script.
class RandomSource
{
public:
    virtual ~RandomSource();
    // Uniform in [0, 1).
    virtual double next() = 0;
};

// The installed source; until one is installed, a generator seeded once from the system.
RandomSource &randomSource();
// Installs a source for the rest of the program (or test); answers the previous one.
std::unique_ptr<RandomSource> setRandomSource(std::unique_ptr<RandomSource> source);

// A whole number from 1 to count (count >= 1), drawn as floor(next() * count) + 1; a source that
// answers outside [0, 1) is held to that range.
int drawPosition(RandomSource &source, int count);
