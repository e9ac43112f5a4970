#pragma once
// Where each new gradient-noise instance takes the seed of its table draw.
// The game's default reads the clock once and counts up from it, so two
// instances made one after the other still differ; a seeded run ("-seed S")
// and tests install a source that starts from a fixed seed, so the same
// instances get the same tables every time.
//
//   FixedNoiseSeedSource fixed(1234);
//   NoiseSeedSource* previous = SetNoiseSeedSource(&fixed);
//   GradientNoise* a = GradientNoise::New();   // tables of seed 1234
//   GradientNoise* b = GradientNoise::New();   // tables of seed 1235
//   SetNoiseSeedSource(previous);

#include <cstdint>

namespace Game
{
class NoiseSeedSource
{
public:
    virtual ~NoiseSeedSource() = default;
    // The seed of the next instance.
    virtual int32_t NextSeed();

private:
    bool m_Started = false;
    uint32_t m_Next = 0;
};

// Seeds first, first + 1, ... (wrapping).
class FixedNoiseSeedSource : public NoiseSeedSource
{
public:
    explicit FixedNoiseSeedSource(int32_t first) : m_Next(static_cast<uint32_t>(first)) {}
    int32_t NextSeed() override;

private:
    uint32_t m_Next;
};

NoiseSeedSource& GetNoiseSeedSource();
// Installs a source (null puts the clock-reading default back); answers the
// one it replaces.
NoiseSeedSource* SetNoiseSeedSource(NoiseSeedSource* source);
// The program's seeded start: every later instance counts up from the seed.
void SetProgramNoiseSeed(int32_t seed);
} // namespace Game
