#pragma once
// The pseudo-random generator a gradient-noise instance draws its tables
// from: Next(n) is an integer in [0, n). The draws are a xorshift sequence
// over the seed; tests derive from it to script the draws.

#include <cstdint>

namespace Game
{
class NoiseTableGenerator
{
public:
    explicit NoiseTableGenerator(int32_t seed);
    virtual ~NoiseTableGenerator() = default;
    // 0 for n <= 0.
    virtual int32_t Next(int32_t n);

private:
    uint64_t m_State;
};
} // namespace Game
