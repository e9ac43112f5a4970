// Light-probe interpolation for 100,000 slowly moving objects in a mesh of
// 1,000 probes (a 10 x 10 x 10 grid, 4,374 cells): the walk from each
// object's last cell against testing every cell for each position until
// one contains it (brute force), both blending the cell's four probes the
// same way. Each iteration moves every object a little first.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/LightProbeGrid.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
// Ten probes per axis enclose 9 x 9 x 9 = 729 cubes, and six cells per cube make the 4,374 cells.
constexpr int kProbesPerAxis = 10;
constexpr int kObjectCount = 100000;
// Probes stand one unit apart, so the grid spans 0 to 9 on each axis. The spacing passed to
// MakeLightProbeGrid must stay 1 for this to hold.
constexpr float kExtent = kProbesPerAxis - 1.0f;

// The probes and the moving objects. Positions, velocities and hints are parallel, indexed by
// object. Both benchmarks share one scene, so the second to run continues from where the first
// left the objects.
struct Scene
{
    LightProbes* m_Probes = nullptr;
    Testing::LightProbeGrid m_Grid;
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Velocities;
    std::vector<int32_t> m_Hints;

    Scene()
    {
        m_Grid = Testing::MakeLightProbeGrid(kProbesPerAxis, 1.0f);
        dynamic_array<SphericalHarmonicsL2> coefficients;
        std::mt19937 random(106);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        // One coefficient set is made per grid position, in the same order, so that SetData
        // receives matching arrays.
        for (size_t i = 0; i < m_Grid.m_Positions.size(); ++i)
        {
            SphericalHarmonicsL2 sh;
            for (float& c : sh.m_Coefficients)
                c = value(random);
            coefficients.push_back(sh);
        }
        m_Probes = static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Probes->SetData(m_Grid.m_Positions, m_Grid.m_Tetrahedra, m_Grid.m_HullRays, coefficients);
        std::uniform_real_distribution<float> coordinate(0.0f, kExtent);
        // At no more than 0.05 per axis and move, an object needs about 20 moves or more to cross
        // a cube along an axis. It therefore stays in or near its last cell, which is the case the
        // walk is built for.
        std::uniform_real_distribution<float> speed(-0.05f, 0.05f);
        for (int i = 0; i < kObjectCount; ++i)
        {
            m_Positions.push_back(Vector3f(coordinate(random), coordinate(random), coordinate(random)));
            m_Velocities.push_back(Vector3f(speed(random), speed(random), speed(random)));
        }
        // No object has a last cell at the start, and -1 is not a valid cell index.
        m_Hints.assign(kObjectCount, -1);
    }
    ~Scene() { DestroySingleObject(m_Probes); }

    // Objects bounce inside the grid.
    void Move()
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            Vector3f& p = m_Positions[static_cast<size_t>(i)];
            Vector3f& v = m_Velocities[static_cast<size_t>(i)];
            p += v;
            // Pointers to the components let one loop treat the three axes alike.
            float* coordinates[3] = {&p.x, &p.y, &p.z};
            float* speeds[3] = {&v.x, &v.y, &v.z};
            for (int axis = 0; axis < 3; ++axis)
            {
                // From 8.98 with a speed of 0.04 the object reaches 9.02, is put back to 9 and has
                // its speed turned to -0.04, so the next move brings it to 8.96. Positions thus
                // stay within the grid's extent.
                if (*coordinates[axis] < 0.0f || *coordinates[axis] > kExtent)
                {
                    *speeds[axis] = -*speeds[axis];
                    *coordinates[axis] = std::clamp(*coordinates[axis], 0.0f, kExtent);
                }
            }
        }
    }

    // The first cell whose weights are all non-negative, scanning every cell.
    int32_t BruteForceCell(const Vector3f& p, float w[4]) const
    {
        const dynamic_array<LightProbeTetrahedron>& cells = m_Probes->GetTetrahedra();
        const dynamic_array<Vector3f>& positions = m_Probes->GetPositions();
        for (size_t c = 0; c < cells.size(); ++c)
        {
            const LightProbeTetrahedron& cell = cells[c];
            // Offsets are taken from the cell's fourth probe. At that probe d is zero, so the
            // first three weights are 0 and the fourth is 1.
            const Vector3f d = p - positions[static_cast<size_t>(cell.m_Indices[3])];
            const float* m = cell.m_Matrix;
            // The matrix is stored by columns, so a row is read at steps of three. It turns the
            // offset into the first three barycentric weights; the fourth is what remains to 1, so
            // 0.2, 0.3 and 0.4 leave 0.1.
            w[0] = m[0] * d.x + m[3] * d.y + m[6] * d.z;
            w[1] = m[1] * d.x + m[4] * d.y + m[7] * d.z;
            w[2] = m[2] * d.x + m[5] * d.y + m[8] * d.z;
            w[3] = 1.0f - w[0] - w[1] - w[2];
            // A negative weight means the point lies beyond a face. Zero is accepted, so a point
            // on a face shared by two cells goes to the one with the lower index.
            if (w[0] >= 0.0f && w[1] >= 0.0f && w[2] >= 0.0f && w[3] >= 0.0f)
                return static_cast<int32_t>(c);
        }
        // w then still holds the weights of the last cell tested, so callers must check the result
        // before using them.
        return -1;
    }
};

std::unique_ptr<Scene> s_Scene;

Scene& GetScene()
{
    if (!s_Scene)
        s_Scene = std::make_unique<Scene>();
    return *s_Scene;
}

void InterpolateWithHints(benchmark::State& state)
{
    Scene& scene = GetScene();
    SphericalHarmonicsL2 sh;
    Vector4f weights;
    float t = 0.0f;
    for (auto _ : state)
    {
        scene.Move();
        // Each object passes its own hint slot, which keeps its starting cell separate from those
        // of the others.
        for (int i = 0; i < kObjectCount; ++i)
            scene.m_Probes->Interpolate(scene.m_Positions[static_cast<size_t>(i)], scene.m_Hints[static_cast<size_t>(i)],
                                        weights, t, sh, 1.0f);
        benchmark::DoNotOptimize(sh);
    }
}

void InterpolateBruteForce(benchmark::State& state)
{
    Scene& scene = GetScene();
    SphericalHarmonicsL2 sh;
    SphericalHarmonicsL2 probe;
    for (auto _ : state)
    {
        scene.Move();
        // Up to 4,374 cells are tested for each of the 100,000 objects, so one iteration can take
        // over 400 million tests.
        for (int i = 0; i < kObjectCount; ++i)
        {
            float w[4];
            const int32_t cell = scene.BruteForceCell(scene.m_Positions[static_cast<size_t>(i)], w);
            // AddWeighted accumulates, so the sum must start from zero for each object. An object
            // without a cell keeps the zero result.
            sh.Clear();
            if (cell < 0)
                continue;
            const LightProbeTetrahedron& found = scene.m_Probes->GetTetrahedra()[static_cast<size_t>(cell)];
            for (int k = 0; k < 4; ++k)
            {
                scene.m_Probes->GetProbeCoefficients(found.m_Indices[k], probe, 1.0f);
                // Weight k belongs to probe index k of the cell, the same order in which
                // BruteForceCell fills w.
                sh.AddWeighted(probe, w[k]);
            }
        }
        benchmark::DoNotOptimize(sh);
    }
}

BENCHMARK(InterpolateWithHints)->Name("ProbeInterpolation100k/Walk")->Unit(benchmark::kMillisecond);
BENCHMARK(InterpolateBruteForce)->Name("ProbeInterpolation100k/BruteForce")->Unit(benchmark::kMillisecond);
} // namespace

void ReleaseLightProbeBenchmark()
{
    s_Scene.reset();
}
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterEngineClasses();
    Nuvra::RegisterGraphicsClasses();
    Nuvra::RegisterLightingClasses();
    // Runs after the three registrations and before any benchmark, since the scene creates its
    // LightProbes object on first use.
    Nuvra::GetClassRegistry().InitializeClasses();
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"BruteForce"});
    // The scene's destructor destroys an engine object, so it has to run before RuntimeCleanup and
    // not at static destruction.
    Nuvra::ReleaseLightProbeBenchmark();
    Nuvra::RuntimeCleanup();
    return result;
}
