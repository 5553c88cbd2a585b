// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's pseudo-random generator.

// Seeds the generator from the clock.
void Randomize();
// Seeds it with a given value: the same draws follow each time.
void SetRandSeed(unsigned seed);

// A whole number from 0 to range - 1, each equally likely; range must be
// positive.
int Random(int range);
