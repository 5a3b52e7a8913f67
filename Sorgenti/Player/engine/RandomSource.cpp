/*
 * Supplies random numbers through one replaceable, process-wide source, and turns them into
 * positions counted from 1. randomSource and setRandomSource both go through installed(), which
 * owns the current source and creates the system one on first use.
 */
#include "RandomSource.h"

#include <QRandomGenerator>

#include <cmath>

RandomSource::~RandomSource() = default;

namespace {

class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource()
        : m_generator(QRandomGenerator::securelySeeded())
    { }
    double next() override { return m_generator.generateDouble(); }

private:
    QRandomGenerator m_generator;
};

std::unique_ptr<RandomSource> &installed()
{
    static std::unique_ptr<RandomSource> source = std::make_unique<SystemRandomSource>();
    return source;
}

} // namespace

RandomSource &randomSource()
{
    return *installed();
}

std::unique_ptr<RandomSource> setRandomSource(std::unique_ptr<RandomSource> source)
{
    // Passing null brings back a freshly seeded system source, so installed() never holds null and
    // randomSource() can dereference it.
    if (!source)
        source = std::make_unique<SystemRandomSource>();
    // After the swap, source owns the previous generator. References obtained earlier from
    // randomSource() still point to that one and dangle once the caller drops it.
    installed().swap(source);
    return source;
}

int drawPosition(RandomSource &source, int count)
{
    // No number is drawn here, so a scripted source does not advance when there is no choice.
    if (count <= 1)
        return 1;
    const double value = source.next();
    if (!(value >= 0)) // also NaN
        return 1;
    // With count 4, 0.5 gives floor(2.0) + 1 = 3; a source answering exactly 1.0 would give 5,
    // which the next line holds to 4.
    const int k = static_cast<int>(std::floor(value * count)) + 1;
    return k > count ? count : k;
}
