#include "Runtime/Meshes/Skinning/SkinKernels.h"

#include "Runtime/Meshes/SharedMeshData.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Nuvra
{
int32_t NormalizeBonesPerVertex(int32_t bonesPerVertex)
{
    // A mesh keeps one-, two- and four-bone forms only; an unknown quality
    // would otherwise run no kernel and leave the output unwritten.
    return bonesPerVertex == 1 || bonesPerVertex == 2 ? bonesPerVertex : 4;
}

namespace
{
// The blended matrix of one vertex, in the kernels' order of additions:
// first bone multiplied, each further bone multiplied and added.
template <int Bones> void BlendMatrix(const Matrix4x4f* bones, const void* influences, uint32_t vertex, float* out)
{
    if constexpr (Bones == 1)
    {
        const int32_t index = static_cast<const int32_t*>(influences)[vertex];
        std::memcpy(out, bones[index].m_Data, 64);
    }
    else if constexpr (Bones == 2)
    {
        const TwoBoneInfluence& in = static_cast<const TwoBoneInfluence*>(influences)[vertex];
        const float* a = bones[in.boneIndex[0]].m_Data;
        const float* b = bones[in.boneIndex[1]].m_Data;
        for (int k = 0; k < 16; ++k)
            out[k] = a[k] * in.weight[0] + b[k] * in.weight[1];
    }
    else
    {
        const BoneInfluence& in = static_cast<const BoneInfluence*>(influences)[vertex];
        const float* a = bones[in.boneIndex[0]].m_Data;
        const float* b = bones[in.boneIndex[1]].m_Data;
        const float* c = bones[in.boneIndex[2]].m_Data;
        const float* d = bones[in.boneIndex[3]].m_Data;
        for (int k = 0; k < 16; ++k)
            out[k] = ((a[k] * in.weight[0] + b[k] * in.weight[1]) + c[k] * in.weight[2]) + d[k] * in.weight[3];
    }
}

void SkinPoint(const float* m, const float* p, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = ((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r];
}

void SkinDirection(const float* m, const float* d, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = (m[r] * d[0] + m[4 + r] * d[1]) + m[8 + r] * d[2];
}

// Reads and writes go through memcpy of exactly the channel's bytes, so a
// vertex never touches its neighbours and strides need no alignment.
template <int Bones, bool Normals, bool Tangents> void SkinLoop(const SkinVertexJob& job)
{
    for (uint32_t v = 0; v < job.vertexCount; ++v)
    {
        const uint8_t* in = job.input + size_t(v) * job.inputStride;
        uint8_t* out = job.output + size_t(v) * job.outputStride;
        float m[16];
        BlendMatrix<Bones>(job.bones, job.influences, v, m);
        float src[4], dst[4];
        std::memcpy(src, in, 12);
        SkinPoint(m, src, dst);
        std::memcpy(out, dst, 12);
        if constexpr (Normals)
        {
            std::memcpy(src, in + job.normalOffset, 12);
            SkinDirection(m, src, dst);
            std::memcpy(out + job.normalOffset, dst, 12);
        }
        if constexpr (Tangents)
        {
            std::memcpy(src, in + job.tangentOffset, 16);
            SkinDirection(m, src, dst);
            dst[3] = src[3];
            std::memcpy(out + job.tangentOffset, dst, 16);
        }
    }
}

template <int Bones> void SkinGenericFor(const SkinVertexJob& job)
{
    if (job.normals && job.tangents)
        SkinLoop<Bones, true, true>(job);
    else if (job.normals)
        SkinLoop<Bones, true, false>(job);
    else if (job.tangents)
        SkinLoop<Bones, false, true>(job); // the tangent is skinned whole, not left half written
    else
        SkinLoop<Bones, false, false>(job);
}

#if defined(__SSE2__)
inline __m128 Load3(const uint8_t* p)
{
    float f[3];
    std::memcpy(f, p, 12);
    return _mm_set_ps(0.0f, f[2], f[1], f[0]);
}

inline void Store3(uint8_t* p, __m128 v)
{
    float f[4];
    _mm_storeu_ps(f, v);
    std::memcpy(p, f, 12);
}

// Blended columns: separate multiply and add (no fused form), so each lane
// equals the portable loop's arithmetic bit for bit.
template <int Bones> inline void BlendColumns(const Matrix4x4f* bones, const void* influences, uint32_t v, __m128 col[4])
{
    if constexpr (Bones == 1)
    {
        const float* a = bones[static_cast<const int32_t*>(influences)[v]].m_Data;
        for (int c = 0; c < 4; ++c)
            col[c] = _mm_loadu_ps(a + 4 * c);
    }
    else if constexpr (Bones == 2)
    {
        const TwoBoneInfluence& in = static_cast<const TwoBoneInfluence*>(influences)[v];
        const float* a = bones[in.boneIndex[0]].m_Data;
        const float* b = bones[in.boneIndex[1]].m_Data;
        const __m128 w0 = _mm_set1_ps(in.weight[0]), w1 = _mm_set1_ps(in.weight[1]);
        for (int c = 0; c < 4; ++c)
            col[c] = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a + 4 * c), w0), _mm_mul_ps(_mm_loadu_ps(b + 4 * c), w1));
    }
    else
    {
        const BoneInfluence& in = static_cast<const BoneInfluence*>(influences)[v];
        const float* a = bones[in.boneIndex[0]].m_Data;
        const float* b = bones[in.boneIndex[1]].m_Data;
        const float* cc = bones[in.boneIndex[2]].m_Data;
        const float* d = bones[in.boneIndex[3]].m_Data;
        const __m128 w0 = _mm_set1_ps(in.weight[0]), w1 = _mm_set1_ps(in.weight[1]);
        const __m128 w2 = _mm_set1_ps(in.weight[2]), w3 = _mm_set1_ps(in.weight[3]);
        for (int c = 0; c < 4; ++c)
        {
            __m128 s = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a + 4 * c), w0), _mm_mul_ps(_mm_loadu_ps(b + 4 * c), w1));
            s = _mm_add_ps(s, _mm_mul_ps(_mm_loadu_ps(cc + 4 * c), w2));
            col[c] = _mm_add_ps(s, _mm_mul_ps(_mm_loadu_ps(d + 4 * c), w3));
        }
    }
}

inline __m128 Direction(const __m128 col[4], __m128 d)
{
    const __m128 x = _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(col[0], x), _mm_mul_ps(col[1], y)), _mm_mul_ps(col[2], z));
}

#if defined(__x86_64__)
// The matrix blend two columns at a time in 256-bit registers, for the
// kernels' AVX form, where every load is also folded into its arithmetic.
// Multiplies and adds stay separate and in the same order, so each lane is
// BlendColumns' (and the portable loop's) result bit for bit.
template <int Bones>
__attribute__((target("avx"))) inline void BlendColumnsWide(const Matrix4x4f* bones, const void* influences,
                                                            uint32_t v, __m128 col[4])
{
    if constexpr (Bones == 1)
    {
        const float* a = bones[static_cast<const int32_t*>(influences)[v]].m_Data;
        for (int c = 0; c < 4; ++c)
            col[c] = _mm_loadu_ps(a + 4 * c);
        return;
    }
    else
    {
        __m256 half[2];
        if constexpr (Bones == 2)
        {
            const TwoBoneInfluence& in = static_cast<const TwoBoneInfluence*>(influences)[v];
            const float* a = bones[in.boneIndex[0]].m_Data;
            const float* b = bones[in.boneIndex[1]].m_Data;
            const __m256 w0 = _mm256_broadcast_ss(&in.weight[0]), w1 = _mm256_broadcast_ss(&in.weight[1]);
            for (int h = 0; h < 2; ++h)
                half[h] = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(a + 8 * h), w0),
                                        _mm256_mul_ps(_mm256_loadu_ps(b + 8 * h), w1));
        }
        else
        {
            const BoneInfluence& in = static_cast<const BoneInfluence*>(influences)[v];
            const float* a = bones[in.boneIndex[0]].m_Data;
            const float* b = bones[in.boneIndex[1]].m_Data;
            const float* cc = bones[in.boneIndex[2]].m_Data;
            const float* d = bones[in.boneIndex[3]].m_Data;
            const __m256 w0 = _mm256_broadcast_ss(&in.weight[0]), w1 = _mm256_broadcast_ss(&in.weight[1]);
            const __m256 w2 = _mm256_broadcast_ss(&in.weight[2]), w3 = _mm256_broadcast_ss(&in.weight[3]);
            for (int h = 0; h < 2; ++h)
            {
                __m256 sum = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(a + 8 * h), w0),
                                           _mm256_mul_ps(_mm256_loadu_ps(b + 8 * h), w1));
                sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(cc + 8 * h), w2));
                half[h] = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(d + 8 * h), w3));
            }
        }
        for (int h = 0; h < 2; ++h)
        {
            col[2 * h] = _mm256_castps256_ps128(half[h]);
            col[2 * h + 1] = _mm256_extractf128_ps(half[h], 1);
        }
    }
}

#endif

// One vertex. Wide: 16-byte loads and stores that may reach into the next
// vertex (whose own stores come later and overwrite the spill); every
// vertex but the last takes it. Exact: only the vertex's own bytes.
// WideBlend: BlendColumnsWide, only inside the AVX form.
template <int Bones, bool Normals, bool Tangents, bool Wide, bool WideBlend>
[[gnu::always_inline]] inline void SkinOneVertex(const SkinVertexJob& job, uint32_t v, const uint8_t* in,
                                                 uint8_t* out)
{
    __m128 col[4];
#if defined(__x86_64__)
    if constexpr (WideBlend)
        BlendColumnsWide<Bones>(job.bones, job.influences, v, col);
    else
#endif
        BlendColumns<Bones>(job.bones, job.influences, v, col);
    const auto load = [](const uint8_t* p) { return Wide ? _mm_loadu_ps(reinterpret_cast<const float*>(p)) : Load3(p); };
    const auto store = [](uint8_t* p, __m128 value) {
        if constexpr (Wide)
            _mm_storeu_ps(reinterpret_cast<float*>(p), value);
        else
            Store3(p, value);
    };
    store(out, _mm_add_ps(Direction(col, load(in)), col[3]));
    if constexpr (Normals)
        store(out + 12, Direction(col, load(in + 12)));
    if constexpr (Tangents)
    {
        // The tangent and its w are the vertex's last 16 bytes: one load and
        // one store, with w carried over in its lane by two shuffles rather
        // than stored apart through memory.
        const __m128 source = _mm_loadu_ps(reinterpret_cast<const float*>(in + 24));
        const __m128 skinned = Direction(col, source);
        const __m128 high = _mm_shuffle_ps(skinned, source, _MM_SHUFFLE(3, 3, 2, 2));
        _mm_storeu_ps(reinterpret_cast<float*>(out + 24), _mm_shuffle_ps(skinned, high, _MM_SHUFFLE(2, 0, 1, 0)));
    }
}

template <int Bones, bool Normals, bool Tangents, bool WideBlend>
[[gnu::always_inline]] inline void SkinKernelLoop(const SkinVertexJob& job)
{
    constexpr uint32_t stride = Tangents ? 40 : Normals ? 24 : 12;
    const uint8_t* in = job.input;
    uint8_t* out = job.output;
    const uint32_t last = job.vertexCount - 1;
    for (uint32_t v = 0; v < last; ++v, in += stride, out += stride)
        SkinOneVertex<Bones, Normals, Tangents, true, WideBlend>(job, v, in, out);
    SkinOneVertex<Bones, Normals, Tangents, false, WideBlend>(job, last, in, out);
}

template <int Bones, bool Normals, bool Tangents> void SkinKernel(const SkinVertexJob& job)
{
    SkinKernelLoop<Bones, Normals, Tangents, false>(job);
}

#if defined(__x86_64__)
// The loop compiled for AVX, so the per-vertex code inlined into it is
// encoded with folded unaligned loads as well.
template <int Bones, bool Normals, bool Tangents>
__attribute__((target("avx"))) void SkinKernelWide(const SkinVertexJob& job)
{
    SkinKernelLoop<Bones, Normals, Tangents, true>(job);
    // Leaving 256-bit code: the SSE code after it would otherwise pay for
    // the upper halves it does not know about.
    _mm256_zeroupper();
}
#endif

template <int Bones, bool WideBlend> void SkinKernelFor(const SkinVertexJob& job)
{
#if defined(__x86_64__)
    if constexpr (WideBlend)
    {
        if (job.normals && job.tangents)
            SkinKernelWide<Bones, true, true>(job);
        else if (job.normals)
            SkinKernelWide<Bones, true, false>(job);
        else
            SkinKernelWide<Bones, false, false>(job);
        return;
    }
#endif
    if (job.normals && job.tangents)
        SkinKernel<Bones, true, true>(job);
    else if (job.normals)
        SkinKernel<Bones, true, false>(job);
    else
        SkinKernel<Bones, false, false>(job);
}

bool TakesPackedLayout(const SkinVertexJob& job)
{
    if (job.tangents && !job.normals)
        return false;
    const uint32_t packed = job.tangents ? 40 : job.normals ? 24 : 12;
    return job.inputStride == packed && job.outputStride == packed && (!job.normals || job.normalOffset == 12) &&
           (!job.tangents || job.tangentOffset == 24);
}
// The packed-stream check and the bones-per-vertex dispatch of both forms.
template <bool WideBlend> bool SkinPacked(const SkinVertexJob& job)
{
    if (!TakesPackedLayout(job))
        return false;
    if (job.vertexCount == 0)
        return true;
    switch (NormalizeBonesPerVertex(job.bonesPerVertex))
    {
    case 1: SkinKernelFor<1, WideBlend>(job); break;
    case 2: SkinKernelFor<2, WideBlend>(job); break;
    default: SkinKernelFor<4, WideBlend>(job); break;
    }
    return true;
}

#endif

#if defined(__x86_64__)
// Chosen once: the processor (and the system's saving of its registers)
// either runs 256-bit code or not. This runs among the static constructors,
// possibly before the one that reads the processor's features, hence the
// explicit start.
const bool s_HasWideVectors = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif
} // namespace

bool SkinVerticesVectorized(const SkinVertexJob& job)
{
#if defined(__SSE2__)
    return SkinPacked<false>(job);
#else
    (void)job;
    return false;
#endif
}

void SkinVerticesGeneric(const SkinVertexJob& job)
{
    switch (NormalizeBonesPerVertex(job.bonesPerVertex))
    {
    case 1: SkinGenericFor<1>(job); break;
    case 2: SkinGenericFor<2>(job); break;
    default: SkinGenericFor<4>(job); break;
    }
}

bool SkinVerticesWide(const SkinVertexJob& job)
{
#if defined(__x86_64__)
    return s_HasWideVectors && SkinPacked<true>(job);
#else
    (void)job;
    return false;
#endif
}

void SkinVertices(const SkinVertexJob& job)
{
    if (!SkinVerticesWide(job) && !SkinVerticesVectorized(job))
        SkinVerticesGeneric(job);
}
} // namespace Nuvra
