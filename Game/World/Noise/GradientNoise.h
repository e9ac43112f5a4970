#pragma once
// GradientNoise: the game's coherent noise source, classic gradient noise
// in one, two and three dimensions over random gradient tables of 256 rows
// (repeated past the end so the corner look-ups never wrap). Each instance
// draws its own tables; the seed comes from the noise seed source, so two
// instances give different fields and a seeded run repeats its fields.
//
//   GradientNoise* noise = GradientNoise::New();
//   float n = noise->Noise2(x * 4.0f, y * 4.0f);   // 0 at whole-number points
//
// The two- and three-dimensional gradient tables are stored row after row
// (row i of grad3 is entries 3i .. 3i + 2). Evaluation allocates nothing.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class NoiseTableGenerator;

class GradientNoise : public System::Object
{
    VORPEX_CLASS(GradientNoise, System::Object)
public:
    static constexpr int32_t B = 256;
    static constexpr int32_t BM = 255;
    static constexpr int32_t N = 4096;
    static constexpr int32_t kTableLength = B + B + 2;

    // Fresh tables from a generator seeded by the noise seed source.
    static GradientNoise* New();
    // Fresh tables from the given generator's draws.
    static GradientNoise* New(NoiseTableGenerator& generator);

    float Noise1(float x) const;
    float Noise2(float x, float y) const;
    float Noise3(float x, float y, float z) const;

    static float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
    static float Lerp(float t, float a, float b) { return a + t * (b - a); }
    static void Setup(float x, int32_t& b0, int32_t& b1, float& r0, float& r1);
    static float At2(float rx, float ry, const float* g) { return rx * g[0] + ry * g[1]; }
    static float At3(float rx, float ry, float rz, const float* g) { return rx * g[0] + ry * g[1] + rz * g[2]; }
    static void Normalize2(float& x, float& y);
    static void Normalize3(float& x, float& y, float& z);

    void ManagedConstructor() override;

    System::ArrayOf<int32_t>* perm;
    System::ArrayOf<float>* grad3;
    System::ArrayOf<float>* grad2;
    System::ArrayOf<float>* grad1;

private:
    void Fill(NoiseTableGenerator& generator);
};
} // namespace Game
