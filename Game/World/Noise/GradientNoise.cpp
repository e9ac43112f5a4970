/*
 * Builds shuffled index and random gradient tables, then evaluates noise by blending the gradients
 * at the corners of the lattice cell around a point. Fill must run before any evaluation, because
 * the three noise functions read its four arrays without a check. Setup splits each coordinate
 * into two table rows and two offsets; the chained permutation look-ups turn those rows into one
 * gradient row per corner. Evaluation changes no state, so the same tables and point give the same
 * value.
 */
#include "Game/World/Noise/GradientNoise.h"

#include "Game/World/Noise/NoiseSeedSource.h"
#include "Game/World/Noise/NoiseTableGenerator.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include <cmath>
#include <utility>

namespace Game
{
namespace
{
// One gradient component in [-1, 1).
float DrawComponent(NoiseTableGenerator& generator)
{
    // The draw is an integer from 0 to 511: 0 gives -1, 256 gives 0 and 511 gives 255/256.
    return static_cast<float>(generator.Next(GradientNoise::B + GradientNoise::B) - GradientNoise::B) /
           static_cast<float>(GradientNoise::B);
}

// A row of components, drawn again while every one is zero: an all-zero
// row has no direction to normalise to and would turn the noise into NaN.
template <int32_t Count>
void DrawUnitRow(NoiseTableGenerator& generator, float* row)
{
    bool zero = true;
    while (zero)
    {
        zero = true;
        for (int32_t c = 0; c < Count; ++c)
        {
            row[c] = DrawComponent(generator);
            zero = zero && row[c] == 0.0f;
        }
    }
    // The loop above leaves at least one component non-zero, so the length divided by here is not
    // zero.
    if constexpr (Count == 2)
        GradientNoise::Normalize2(row[0], row[1]);
    else
        GradientNoise::Normalize3(row[0], row[1], row[2]);
}

// The lattice cell around (x, y): the permuted rows of its four corners
// and the offsets from its near and far sides, shared by the two- and the
// three-dimensional noise.
struct Cell
{
    // First digit is the x side, second the y side: m_B10 is the far x, near y corner and goes
    // with m_Rx1 and m_Ry0.
    int32_t m_B00, m_B10, m_B01, m_B11;
    float m_Rx0, m_Rx1, m_Ry0, m_Ry1;

    static Cell Of(const int32_t* p, float x, float y)
    {
        Cell c{};
        int32_t bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
        GradientNoise::Setup(x, bx0, bx1, c.m_Rx0, c.m_Rx1);
        GradientNoise::Setup(y, by0, by1, c.m_Ry0, c.m_Ry1);
        // Permutation values and by0 or by1 are each at most 255, so the sums reach at most 510,
        // inside the 514 entries. That is why the second look-up needs no mask.
        const int32_t i = p[bx0];
        const int32_t j = p[bx1];
        c.m_B00 = p[i + by0];
        c.m_B10 = p[j + by0];
        c.m_B01 = p[i + by1];
        c.m_B11 = p[j + by1];
        return c;
    }
};
} // namespace

GradientNoise* GradientNoise::New()
{
    return Nuvra::Vorpex::New<GradientNoise>();
}

GradientNoise* GradientNoise::New(NoiseTableGenerator& generator)
{
    GradientNoise* noise = static_cast<GradientNoise*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    // The tables come from the caller's draws alone, so a scripted generator fixes them
    // completely.
    noise->Fill(generator);
    return noise;
}

void GradientNoise::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Each construction takes one seed from the source, so the order in which instances are made
    // decides which tables each gets in a seeded run.
    NoiseTableGenerator generator(GetNoiseSeedSource().NextSeed());
    Fill(generator);
}

void GradientNoise::Fill(NoiseTableGenerator& generator)
{
    perm = Nuvra::Vorpex::NewArray<int32_t>(kTableLength);
    grad3 = Nuvra::Vorpex::NewArray<float>(kTableLength * 3);
    grad2 = Nuvra::Vorpex::NewArray<float>(kTableLength * 2);
    grad1 = Nuvra::Vorpex::NewArray<float>(kTableLength);
    int32_t* p = perm->GetData();
    float* g1 = grad1->GetData();
    float* g2 = grad2->GetData();
    float* g3 = grad3->GetData();

    // The order of draws is part of the result: one value, a pair and a triple per row, then the
    // shuffle. Reordering them changes the noise of every seed.
    for (int32_t i = 0; i < B; ++i)
    {
        p[i] = i;
        g1[i] = DrawComponent(generator);
        DrawUnitRow<2>(generator, g2 + 2 * i);
        DrawUnitRow<3>(generator, g3 + 3 * i);
    }
    // Swapping keeps each of 0 to 255 in the table exactly once, whichever partners are drawn.
    for (int32_t i = BM; i > 0; --i)
        std::swap(p[i], p[generator.Next(B)]);
    // Rows 256 to 513 repeat the start. The loop must ascend: its last two steps read rows 256 and
    // 257, which its first two steps wrote, so row 512 equals row 0.
    for (int32_t i = 0; i < B + 2; ++i)
    {
        p[B + i] = p[i];
        g1[B + i] = g1[i];
        for (int32_t c = 0; c < 2; ++c)
            g2[2 * (B + i) + c] = g2[2 * i + c];
        for (int32_t c = 0; c < 3; ++c)
            g3[3 * (B + i) + c] = g3[3 * i + c];
    }
}

void GradientNoise::Setup(float x, int32_t& b0, int32_t& b1, float& r0, float& r1)
{
    // N is 16 times 256, so the shift leaves the row unchanged and only makes small negative
    // inputs positive before the truncation. For x = -0.25, t is 4095.75, giving rows 255 and 0
    // with offsets 0.75 and -0.25.
    const float t = x + static_cast<float>(N);
    // Truncation, as the tables were laid out for: below -N it goes toward
    // zero instead of down, which callers never reach.
    const int32_t whole = static_cast<int32_t>(t);
    b0 = whole & BM;
    // The mask joins row 255 to row 0, so the noise repeats every 256 units along each axis.
    b1 = (b0 + 1) & BM;
    r0 = t - static_cast<float>(whole);
    r1 = r0 - 1.0f;
}

void GradientNoise::Normalize2(float& x, float& y)
{
    // A zero vector would divide zero by zero; the caller has to rule it out.
    const float s = std::sqrt(x * x + y * y);
    x = x / s;
    y = y / s;
}

void GradientNoise::Normalize3(float& x, float& y, float& z)
{
    const float s = std::sqrt(x * x + y * y + z * z);
    x = x / s;
    y = y / s;
    z = z / s;
}

float GradientNoise::Noise1(float x) const
{
    int32_t b0 = 0, b1 = 0;
    float r0 = 0.0f, r1 = 0.0f;
    Setup(x, b0, b1, r0, r1);
    const int32_t* p = perm->GetData();
    const float* g1 = grad1->GetData();
    // With r0 = 0.5 and gradients 0.5 and -0.5, u and v are both 0.25, and so is the result. At a
    // whole number r0 and the blend factor are 0, which makes the result 0.
    const float u = r0 * g1[p[b0]];
    const float v = r1 * g1[p[b1]];
    return Lerp(SCurve(r0), u, v);
}

float GradientNoise::Noise2(float x, float y) const
{
    const Cell c = Cell::Of(perm->GetData(), x, y);
    const float* g2 = grad2->GetData();
    const float sx = SCurve(c.m_Rx0);
    const float sy = SCurve(c.m_Ry0);
    // Blends along x on the near y side, then on the far side, and last along y. Each corner's
    // gradient must meet the offsets measured from that same corner, or the field jumps at cell
    // borders.
    const float a = Lerp(sx, At2(c.m_Rx0, c.m_Ry0, g2 + 2 * c.m_B00), At2(c.m_Rx1, c.m_Ry0, g2 + 2 * c.m_B10));
    const float b = Lerp(sx, At2(c.m_Rx0, c.m_Ry1, g2 + 2 * c.m_B01), At2(c.m_Rx1, c.m_Ry1, g2 + 2 * c.m_B11));
    return Lerp(sy, a, b);
}

float GradientNoise::Noise3(float x, float y, float z) const
{
    const Cell c = Cell::Of(perm->GetData(), x, y);
    int32_t bz0 = 0, bz1 = 0;
    float rz0 = 0.0f, rz1 = 0.0f;
    Setup(z, bz0, bz1, rz0, rz1);
    const float* g3 = grad3->GetData();
    const float sx = SCurve(c.m_Rx0);
    const float sy = SCurve(c.m_Ry0);
    const float sz = SCurve(rz0);
    // One z layer of the cell: the four corners' gradients at row offset bz.
    auto layer = [&](int32_t bz, float rz) {
        // The corner row plus bz is at most 510, so the repeated gradient rows cover it without
        // another permutation look-up.
        const float a = Lerp(sx, At3(c.m_Rx0, c.m_Ry0, rz, g3 + 3 * (c.m_B00 + bz)),
                             At3(c.m_Rx1, c.m_Ry0, rz, g3 + 3 * (c.m_B10 + bz)));
        const float b = Lerp(sx, At3(c.m_Rx0, c.m_Ry1, rz, g3 + 3 * (c.m_B01 + bz)),
                             At3(c.m_Rx1, c.m_Ry1, rz, g3 + 3 * (c.m_B11 + bz)));
        return Lerp(sy, a, b);
    };
    const float c0 = layer(bz0, rz0);
    const float c1 = layer(bz1, rz1);
    return Lerp(sz, c0, c1);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GradientNoise, "Game", "GradientNoise", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(perm, kFieldPrivate)
    VORPEX_FIELD(grad3, kFieldPrivate)
    VORPEX_FIELD(grad2, kFieldPrivate)
    VORPEX_FIELD(grad1, kFieldPrivate)
VORPEX_END_CLASS()
