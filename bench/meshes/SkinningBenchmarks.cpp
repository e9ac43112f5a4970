// Skinning 10,000 vertices with 4 bones per vertex (position, normal,
// tangent), each case in one run against its references:
// - Skin10000/Jobs: the skinning kernels over ranges of the vertices on the
//   job system's workers (wall-clock time);
// - Skin10000/KernelsOneThread: the same kernels on the calling thread;
// - Skin10000/Scalar: one plain loop of the same arithmetic on the calling
//   thread (the reference, wall-clock time);
// - Skin10000/Eigen: the same blend and matrix-vector products written with
//   Eigen's fixed-size types, on the calling thread.
// The worker count is printed before the table.

#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/Skinning/SkinKernels.h"
#include "bench/Support/RatioReporter.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr uint32_t kVertices = 10000;
constexpr uint32_t kBones = 32;
// Ten floats per vertex: three for position, three for the normal and four for the tangent. The
// plain loops write this as v * 10.
constexpr uint32_t kStride = 40;

// Input and output shared by the four cases. They write the same output array, so they must not
// run at the same time.
struct SkinData
{
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence> influences;
    std::vector<float> input;
    std::vector<float> output;
    SkinData()
    {
        for (uint32_t b = 0; b < kBones; ++b)
        {
            Matrix4x4f m;
            // Elements 0, 5, 10 and 15 are the diagonal, so each bone is the identity plus small
            // offsets from 0 to 0.12. Element 0 of bone 1 is 1 + 0.01 * 7 = 1.07.
            for (int i = 0; i < 16; ++i)
                m.m_Data[i] = (i % 5 == 0 ? 1.0f : 0.0f) + 0.01f * float((b * 7 + i) % 13);
            bones.push_back(m);
        }
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            BoneInfluence in;
            for (int k = 0; k < 4; ++k)
            {
                // The weights are 0.4, 0.3, 0.2 and 0.1, which add up to 1.
                in.weight[k] = 0.4f - 0.1f * float(k);
                // Steps of 5 give four different bones per vertex, and the remainder keeps them in
                // range: vertex 30 uses bones 30, 3, 8 and 13.
                in.boneIndex[k] = int32_t((v + k * 5) % kBones);
            }
            influences.push_back(in);
        }
        input.resize(kVertices * kStride / 4);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = 0.001f * float(i % 997) - 0.3f;
        output.resize(input.size());
    }
    // Describes the vertices from first to first + count without copying them. The range is not
    // checked and must lie within kVertices. Input, output and influences are shifted by first,
    // but bones is not, as bone indices count from the start of the array.
    SkinVertexJob Job(uint32_t first, uint32_t count)
    {
        SkinVertexJob job;
        job.bones = bones.data();
        job.influences = influences.data() + first;
        job.bonesPerVertex = 4;
        job.input = reinterpret_cast<const uint8_t*>(input.data()) + size_t(first) * kStride;
        job.output = reinterpret_cast<uint8_t*>(output.data()) + size_t(first) * kStride;
        job.vertexCount = count;
        job.inputStride = job.outputStride = kStride;
        job.normals = job.tangents = true;
        return job;
    }
};

// The benchmarks call this before their loops, so the data is built outside the timing and before
// a worker asks for it.
SkinData& Data()
{
    static SkinData data;
    return data;
}

struct JobRanges
{
    BlockRange ranges[kMaxBlockRangeJobCount];
};

// Skins the one range that the job's index selects. Jobs share the output array without a lock,
// which works as long as the ranges do not overlap.
void SkinRange(void* userData, unsigned index)
{
    const BlockRange& range = static_cast<JobRanges*>(userData)->ranges[index];
    SkinVertices(Data().Job(uint32_t(range.m_StartIndex), uint32_t(range.m_RangeSize)));
}

void BM_Jobs(benchmark::State& state)
{
    SkinData& data = Data();
    JobRanges ranges;
    // The split is made once, before the timing. The returned count is also the number of jobs
    // scheduled, so each filled range gets one job.
    const int count = ConfigureBlockRangesWithMinIndices(ranges.ranges, int(kVertices), 256);
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, &SkinRange, &ranges, unsigned(count), nullptr);
        // The wait belongs in the iteration: it makes the time cover the finished work, and the
        // next iteration writes the same output. It also keeps ranges, a local, alive while jobs
        // read it.
        WaitForJobFence(fence);
        benchmark::DoNotOptimize(data.output.data());
    }
}

// The same kernels over all vertices on the calling thread: what the jobs
// divide among the workers.
void BM_KernelsOneThread(benchmark::State& state)
{
    SkinData& data = Data();
    for (auto _ : state)
    {
        SkinVertices(data.Job(0, kVertices));
        benchmark::DoNotOptimize(data.output.data());
    }
}

void BM_Scalar(benchmark::State& state)
{
    SkinData& data = Data();
    for (auto _ : state)
    {
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            const BoneInfluence& in = data.influences[v];
            float m[16];
            // Blends the four bone matrices into one first, so the three vectors below need one
            // matrix product each instead of four.
            for (int k = 0; k < 16; ++k)
                m[k] = ((data.bones[in.boneIndex[0]].m_Data[k] * in.weight[0] +
                         data.bones[in.boneIndex[1]].m_Data[k] * in.weight[1]) +
                        data.bones[in.boneIndex[2]].m_Data[k] * in.weight[2]) +
                       data.bones[in.boneIndex[3]].m_Data[k] * in.weight[3];
            const float* p = &data.input[v * 10];
            float* o = &data.output[v * 10];
            // The translation in m[12 + r] is added to the position alone; normal and tangent are
            // directions and go without it.
            for (int r = 0; r < 3; ++r)
            {
                o[r] = ((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r];
                o[3 + r] = (m[r] * p[3] + m[4 + r] * p[4]) + m[8 + r] * p[5];
                o[6 + r] = (m[r] * p[6] + m[4 + r] * p[7]) + m[8 + r] * p[8];
            }
            // The tangent's fourth float is copied unchanged, since the matrix does not apply to
            // it.
            o[9] = p[9];
        }
        benchmark::DoNotOptimize(data.output.data());
    }
}

void BM_Eigen(benchmark::State& state)
{
    SkinData& data = Data();
    for (auto _ : state)
    {
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            const BoneInfluence& in = data.influences[v];
            // Map reads the bone in place. Eigen's matrices are column-major by default, which
            // matches the element order the scalar loop uses.
            Eigen::Map<const Eigen::Matrix4f> b0(data.bones[in.boneIndex[0]].m_Data);
            Eigen::Map<const Eigen::Matrix4f> b1(data.bones[in.boneIndex[1]].m_Data);
            Eigen::Map<const Eigen::Matrix4f> b2(data.bones[in.boneIndex[2]].m_Data);
            Eigen::Map<const Eigen::Matrix4f> b3(data.bones[in.boneIndex[3]].m_Data);
            // The named matrix type makes Eigen compute the blend once. With auto, m would stay an
            // unevaluated expression and be worked out again for each use below.
            const Eigen::Matrix4f m = b0 * in.weight[0] + b1 * in.weight[1] + b2 * in.weight[2] + b3 * in.weight[3];
            const float* p = &data.input[v * 10];
            float* o = &data.output[v * 10];
            Eigen::Map<Eigen::Vector3f> position(o), normal(o + 3), tangent(o + 6);
            position = m.topLeftCorner<3, 3>() * Eigen::Map<const Eigen::Vector3f>(p) + m.topRightCorner<3, 1>();
            normal = m.topLeftCorner<3, 3>() * Eigen::Map<const Eigen::Vector3f>(p + 3);
            tangent = m.topLeftCorner<3, 3>() * Eigen::Map<const Eigen::Vector3f>(p + 6);
            o[9] = p[9];
        }
        benchmark::DoNotOptimize(data.output.data());
    }
}

// Wall-clock time is needed here because the calling thread's CPU time would leave out what the
// workers do. The other cases use it too, so the ratios compare like with like.
BENCHMARK(BM_Jobs)->Name("Skin10000/Jobs")->UseRealTime();
BENCHMARK(BM_KernelsOneThread)->Name("Skin10000/KernelsOneThread")->UseRealTime();
BENCHMARK(BM_Scalar)->Name("Skin10000/Scalar")->UseRealTime();
BENCHMARK(BM_Eigen)->Name("Skin10000/Eigen")->UseRealTime();
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The queue must exist before BM_Jobs schedules work, and it is destroyed after the last
    // benchmark has returned. Eight workers are requested; the next line prints the count the
    // queue reports.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", 8);
    std::printf("workers: %d\n", Nuvra::GetJobQueueThreadCount());
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"Scalar"});
    Nuvra::DestroyJobQueue();
    return result;
}
