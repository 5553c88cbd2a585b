// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtl/Random.h"

#include "rtl/Clock.h"

#include <random>

namespace {
std::mt19937& generator()
{
    // Built on the first call with the engine's fixed default seed, so draws made before any
    // seeding repeat from run to run.
    static std::mt19937 engine;
    return engine;
}
} // namespace

void Randomize()
{
    const auto ticks = SteadyNow().time_since_epoch().count();
    generator().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

void SetRandSeed(unsigned seed) { generator().seed(seed); }

int Random(int range)
{
    std::uniform_int_distribution<int> draw(0, range - 1);
    return draw(generator());
}
