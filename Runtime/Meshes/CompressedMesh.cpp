#include "Runtime/Meshes/CompressedMesh.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvra
{
namespace
{
constexpr MeshCompressionBits kCompressionBits[4] = {
    {-1, -1, -1, -1},
    {20, 8, 16, 8},
    {16, 8, 10, 6},
    {10, 6, 8, 4},
};
// Weights are stored in 31ths of the whole.
constexpr uint32_t kWeightScale = 31;
// The index buffer a stored record may ask for: a bit size of 0 lets any
// count of zero indices take no bytes at all.
constexpr uint32_t kMaxStoredIndexCount = 1u << 24;
// Byte colours of up to this many bits per component go through a table of
// every quantised value.
constexpr uint32_t kColorTableBits = 12;

void AppendWeights(const BoneInfluence& skin, dynamic_array<uint32_t>& weights, dynamic_array<uint32_t>& bones)
{
    int last = 0;
    for (int slot = 3; slot >= 1; --slot)
        if (skin.weight[slot] != 0.0f)
        {
            last = slot;
            break;
        }
    uint32_t sum = 0;
    size_t lastStored = weights.size();
    bool stored = false;
    for (int slot = 0; slot < 3 && slot <= last && sum <= kWeightScale - 1; ++slot)
    {
        const float scaled = skin.weight[slot] * float(kWeightScale);
        const uint32_t q = scaled > 0.0f ? std::min(uint32_t(scaled), kWeightScale) : 0u;
        lastStored = weights.size();
        stored = true;
        weights.push_back(q);
        bones.push_back(uint32_t(skin.boneIndex[slot]));
        sum += q;
    }
    if (sum > kWeightScale - 1)
        return;
    if (last == 3)
        bones.push_back(uint32_t(skin.boneIndex[3]));
    else if (stored)
        weights[lastStored] += kWeightScale - sum;
}

// The vertex count the weight walk covers and the bone indices it takes;
// false when it would leave the mesh's vertices or run out of indices.
bool WeightWalkFits(const dynamic_array<uint32_t>& weights, size_t boneCount, uint32_t vertexCount)
{
    uint32_t vertex = 0, slot = 0, sum = 0;
    size_t bone = 0;
    for (uint32_t item : weights)
    {
        if (vertex >= vertexCount || bone >= boneCount)
            return false;
        sum += item;
        ++bone;
        if (sum >= kWeightScale)
        {
            ++vertex;
            slot = sum = 0;
        }
        else if (slot == 2)
        {
            if (bone >= boneCount)
                return false;
            ++bone;
            ++vertex;
            slot = sum = 0;
        }
        else
            ++slot;
    }
    return true;
}

// A normal or tangent from its stored x and y and the sign of z.
inline Vector3f RebuildDirection(float x, float y, bool positiveZ)
{
    const float s = 1.0f - x * x - y * y;
    Vector3f result;
    if (s >= 0.0f)
        result = Vector3f(x, y, std::sqrt(s));
    else
    {
        // Quantisation pushed the point off the unit disc: put it back on the rim.
        const float length = std::sqrt(x * x + y * y);
        result = Vector3f(x / length, y / length, 0.0f);
    }
    if (!positiveZ)
        result.z = -result.z;
    return result;
}
// RebuildDirection for count vertices, written stride bytes apart: four at a
// time with both branches computed and the right one chosen per lane, each
// lane rounding as the scalar form does; the rest one at a time.
void RebuildDirections(const float* xy, const uint32_t* signs, uint32_t count, uint8_t* out, size_t stride)
{
    uint32_t v = 0;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = _mm_set1_ps(-0.0f);
    for (; v + 4 <= count; v += 4)
    {
        const __m128 a = _mm_loadu_ps(xy + 2 * v);
        const __m128 b = _mm_loadu_ps(xy + 2 * v + 4);
        const __m128 x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 xx = _mm_mul_ps(x, x);
        const __m128 yy = _mm_mul_ps(y, y);
        const __m128 s = _mm_sub_ps(_mm_sub_ps(one, xx), yy);
        const __m128 onDisc = _mm_cmpge_ps(s, zero);
        __m128 outX = x;
        __m128 outY = y;
        // Off the disc: back on the rim. Most groups have no such lane and
        // skip the square root and divisions; in the others, lanes on the
        // disc divide by whatever their length is and are not taken.
        if (_mm_movemask_ps(onDisc) != 0xF)
        {
            const __m128 length = _mm_sqrt_ps(_mm_add_ps(xx, yy));
            const __m128 rimX = _mm_div_ps(x, length);
            const __m128 rimY = _mm_div_ps(y, length);
            outX = _mm_or_ps(_mm_and_ps(onDisc, x), _mm_andnot_ps(onDisc, rimX));
            outY = _mm_or_ps(_mm_and_ps(onDisc, y), _mm_andnot_ps(onDisc, rimY));
        }
        __m128 outZ = _mm_and_ps(onDisc, _mm_sqrt_ps(_mm_max_ps(s, zero)));
        const __m128i negative =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(signs + v)), _mm_setzero_si128());
        outZ = _mm_xor_ps(outZ, _mm_and_ps(_mm_castsi128_ps(negative), signBit));
        const __m128 low = _mm_unpacklo_ps(outX, outY);  // x0 y0 x1 y1
        const __m128 high = _mm_unpackhi_ps(outX, outY); // x2 y2 x3 y3
        float z[4];
        _mm_storeu_ps(z, outZ);
        uint8_t* target = out + size_t(v) * stride;
        _mm_storel_pi(reinterpret_cast<__m64*>(target), low);
        std::memcpy(target + 8, &z[0], sizeof(float));
        _mm_storeh_pi(reinterpret_cast<__m64*>(target + stride), low);
        std::memcpy(target + stride + 8, &z[1], sizeof(float));
        _mm_storel_pi(reinterpret_cast<__m64*>(target + 2 * stride), high);
        std::memcpy(target + 2 * stride + 8, &z[2], sizeof(float));
        _mm_storeh_pi(reinterpret_cast<__m64*>(target + 3 * stride), high);
        std::memcpy(target + 3 * stride + 8, &z[3], sizeof(float));
    }
#endif
    for (; v < count; ++v)
    {
        const Vector3f direction = RebuildDirection(xy[v * 2], xy[v * 2 + 1], signs[v] != 0);
        std::memcpy(out + size_t(v) * stride, &direction, sizeof(direction));
    }
}

// Eight bytes from p, byte 0 the least significant (the callers run on
// little-endian machines only).
inline uint64_t LoadWord(const uint8_t* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

// Byte colours of up to this many bits per component are read straight from
// the stored bits, two components a look-up.
constexpr uint32_t kColorPairBits = 6;

// Byte colours read straight from the stored bits: a vertex's four
// components are 4 * B bits in a row, read in one 8-byte window, and each
// half of them indexes a table of every pair of bytes.
class ByteColorPairs
{
public:
    // Room for the table of pairs.
    static constexpr size_t kPairCount = size_t(1) << (2 * kColorPairBits);

    // For a stream whose item count the caller has checked against n, the
    // byte of every quantised value in table, and room for the pairs.
    // False, leaving every vertex to the caller, for a bit size the pairs do
    // not take, or on a big-endian machine.
    bool Prepare(const PackedFloatVector& stream, const uint8_t* table, uint32_t n, uint16_t* pairs)
    {
        const uint32_t bits = stream.m_BitSize;
        if constexpr (std::endian::native != std::endian::little)
            return false;
        if (bits == 0 || bits > kColorPairBits)
            return false;
        const uint32_t values = 1u << bits;
        for (uint32_t high = 0; high < values; ++high)
            for (uint32_t low = 0; low < values; ++low)
                pairs[low | (high << bits)] = uint16_t(table[low] | (uint32_t(table[high]) << 8));
        m_Pairs = pairs;
        m_Data = stream.m_Data.data();
        m_Size = stream.m_Data.size();
        m_Bits = bits;
        // The vertices whose window lies within the bytes: the last of them
        // starts at most 8 bytes before the end.
        m_Limit = m_Size < 8 ? 0 : uint32_t(std::min<uint64_t>(n, (uint64_t(m_Size) - 8) * 8 / (4 * bits) + 1));
        return true;
    }

    // The colours of vertices first to first + count, written stride bytes
    // apart from out.
    void Decode(uint32_t first, uint32_t count, uint8_t* out, size_t stride) const
    {
        switch (m_Bits)
        {
        case 1:
            DecodeRun<1>(first, first + count, out, stride);
            break;
        case 2:
            DecodeRun<2>(first, first + count, out, stride);
            break;
        case 3:
            DecodeRun<3>(first, first + count, out, stride);
            break;
        case 4:
            DecodeRun<4>(first, first + count, out, stride);
            break;
        case 5:
            DecodeRun<5>(first, first + count, out, stride);
            break;
        default:
            DecodeRun<6>(first, first + count, out, stride);
            break;
        }
    }

private:
    template <uint32_t B> void DecodeRun(uint32_t first, uint32_t end, uint8_t* out, size_t stride) const
    {
        static_assert(B <= kColorPairBits);
        constexpr uint32_t kHalfMask = (1u << (2 * B)) - 1u;
        const auto store = [&](uint32_t items)
        {
            const uint32_t color =
                uint32_t(m_Pairs[items & kHalfMask]) | (uint32_t(m_Pairs[(items >> (2 * B)) & kHalfMask]) << 16);
            std::memcpy(out, &color, sizeof(color));
            out += stride;
        };
        uint32_t v = first;
        for (const uint32_t fast = std::min(end, m_Limit); v < fast; ++v)
        {
            const uint64_t bit = uint64_t(v) * (4 * B);
            store(uint32_t(LoadWord(m_Data + (bit >> 3)) >> (bit & 7)));
        }
        // The last few: their window is the bytes there are, padded with
        // zeros (the stream's size covers every vertex's own bits).
        for (; v < end; ++v)
        {
            const uint64_t bit = uint64_t(v) * (4 * B);
            const size_t start = size_t(bit >> 3);
            uint8_t window[8] = {};
            std::memcpy(window, m_Data + start, std::min<size_t>(8, m_Size - start));
            store(uint32_t(LoadWord(window) >> (bit & 7)));
        }
    }

    const uint16_t* m_Pairs = nullptr;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    uint32_t m_Bits = 0;
    uint32_t m_Limit = 0;
};
} // namespace

MeshCompressionBits GetMeshCompressionBits(int32_t level)
{
    return kCompressionBits[std::clamp(level, 0, 3)];
}

void CompressedMesh::Compress(const Mesh& mesh, const MeshCompressionBits& bits)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const VertexData& data = shared.m_VertexData;
    const uint32_t n = mesh.GetVertexCount();

    dynamic_array<Vector3f> positions(kMemTempAlloc);
    mesh.GetVertices(positions);
    m_Vertices.PackFloats(positions.empty() ? nullptr : &positions[0].x, 3, sizeof(Vector3f), int(positions.size()),
                          bits.positions, false);

    m_Triangles.PackInts(shared.GetIndices(), shared.GetIndexCount());

    m_UVInfo = 0;
    dynamic_array<float> uvs(kMemTempAlloc);
    dynamic_array<float> channel(kMemTempAlloc);
    for (int32_t set = 0; set < 4; ++set)
    {
        const uint32_t dimension = data.GetChannel(kShaderChannelTexCoord0 + set).m_Dimension;
        if (dimension == 0 || !data.HasChannel(kShaderChannelTexCoord0 + set))
            continue;
        m_UVInfo |= ((dimension - 1) | 4u) << (set * 4);
        mesh.GetUV(set, channel, int32_t(dimension));
        for (float value : channel)
            uvs.push_back(value);
    }
    if (!uvs.empty())
    {
        // The level's bits are for coordinates within one unit; wider ranges
        // get more, narrower fewer, but never none while values differ.
        const auto [low, high] = std::minmax_element(uvs.begin(), uvs.end());
        const float range = *high - *low;
        int32_t bitSize = bits.uvs;
        if (range > 0.0f)
            bitSize = std::clamp(bits.uvs + int32_t(std::ceil(std::clamp(std::log2(range), -32.0f, 32.0f))), 1,
                                 PackedFloatVector::kMaxBitSize);
        m_UV.PackFloats(uvs.data(), int(uvs.size()), 0, 1, bitSize, false);
    }

    if (data.HasChannel(kShaderChannelNormal) && n > 0)
    {
        dynamic_array<Vector3f> normals(kMemTempAlloc);
        mesh.GetNormals(normals);
        dynamic_array<float> xy(kMemTempAlloc);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        for (const Vector3f& normal : normals)
        {
            xy.push_back(normal.x);
            xy.push_back(normal.y);
            signs.push_back(normal.z > 0.0f ? 1u : 0u);
        }
        m_Normals.PackFloats(xy.data(), 2, 2 * sizeof(float), int(normals.size()), bits.normals, false);
        m_NormalSigns.PackInts(signs.data(), signs.size());
    }

    // Tangents are packed from their stored floats; other formats are not
    // produced by anything that writes meshes.
    StrideIterator<Vector4f> tangent = mesh.GetChannelBegin<Vector4f>(kShaderChannelTangent, kChannelFormatFloat32, 4);
    if (tangent.GetPointer() != nullptr && n > 0)
    {
        dynamic_array<float> xy(kMemTempAlloc);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        for (uint32_t v = 0; v < n; ++v, ++tangent)
        {
            xy.push_back(tangent->x);
            xy.push_back(tangent->y);
            signs.push_back(tangent->z > 0.0f ? 1u : 0u);
            signs.push_back(tangent->w > 0.0f ? 1u : 0u);
        }
        m_Tangents.PackFloats(xy.data(), 2, 2 * sizeof(float), int(n), bits.normals, false);
        m_TangentSigns.PackInts(signs.data(), signs.size());
    }

    if (data.HasChannel(kShaderChannelColor) && n > 0)
    {
        dynamic_array<ColorRGBA> colors(kMemTempAlloc);
        mesh.GetColors(colors);
        m_FloatColors.PackFloats(&colors[0].r, 4, sizeof(ColorRGBA), int(colors.size()), bits.colors, false);
    }

    if (!shared.m_Skin.empty())
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc);
        dynamic_array<uint32_t> bones(kMemTempAlloc);
        for (const BoneInfluence& skin : shared.m_Skin)
            AppendWeights(skin, weights, bones);
        m_Weights.PackInts(weights.data(), weights.size());
        m_BoneIndices.PackInts(bones.data(), bones.size());
    }
}

namespace
{
void ClearStream(PackedIntVector& stream)
{
    stream.m_NumItems = 0;
    stream.m_BitSize = 0;
    stream.m_Data.clear();
}

void ClearStream(PackedFloatVector& stream)
{
    stream.m_NumItems = 0;
    stream.m_Range = 0.0f;
    stream.m_Start = 0.0f;
    stream.m_BitSize = 0;
    stream.m_Data.clear();
}

// The record the last read gave back; null while a read holds it (or before
// the first read).
std::atomic<CompressedMesh*> s_KeptReadRecord{nullptr};

size_t StorageBytes(const CompressedMesh& record)
{
    return record.m_Vertices.m_Data.capacity() + record.m_UV.m_Data.capacity() +
           record.m_Normals.m_Data.capacity() + record.m_NormalSigns.m_Data.capacity() +
           record.m_Tangents.m_Data.capacity() + record.m_TangentSigns.m_Data.capacity() +
           record.m_FloatColors.m_Data.capacity() + record.m_Weights.m_Data.capacity() +
           record.m_BoneIndices.m_Data.capacity() + record.m_Triangles.m_Data.capacity();
}

void ReleaseKeptAtCleanup(void*)
{
    CompressedMeshReadRecord::ReleaseKept();
}

InitCleanupRegistration s_KeptReadRecordCleanup(nullptr, &ReleaseKeptAtCleanup, 0, nullptr);
} // namespace

void CompressedMesh::Clear()
{
    ClearStream(m_Vertices);
    ClearStream(m_UV);
    ClearStream(m_Normals);
    ClearStream(m_NormalSigns);
    ClearStream(m_Tangents);
    ClearStream(m_TangentSigns);
    ClearStream(m_FloatColors);
    ClearStream(m_Weights);
    ClearStream(m_BoneIndices);
    ClearStream(m_Triangles);
    m_UVInfo = 0;
}

CompressedMeshReadRecord::CompressedMeshReadRecord()
    : m_Record(s_KeptReadRecord.exchange(nullptr, std::memory_order_acquire)), m_WasKept(m_Record != nullptr)
{
    // A read of fields the stored tree lacks leaves them as they are: they
    // must be a new record's, not the last mesh's.
    if (m_Record != nullptr)
        m_Record->Clear();
    else
        m_Record = NUVRA_NEW(CompressedMesh, kMemSerialization)();
    // Out of memory for the record itself: this read uses its own, as
    // before records were kept.
    if (m_Record == nullptr)
        m_Record = &m_Unkept;
}

CompressedMeshReadRecord::~CompressedMeshReadRecord()
{
    if (m_Record == &m_Unkept)
        return;
    CompressedMesh* empty = nullptr;
    if (StorageBytes(*m_Record) > kMaxKeptBytes ||
        !s_KeptReadRecord.compare_exchange_strong(empty, m_Record, std::memory_order_release))
        NUVRA_DELETE(m_Record, kMemSerialization);
}

void CompressedMeshReadRecord::ReleaseKept()
{
    if (CompressedMesh* kept = s_KeptReadRecord.exchange(nullptr, std::memory_order_acquire))
        NUVRA_DELETE(kept, kMemSerialization);
}

bool CompressedMesh::IsValid() const
{
    if (m_Vertices.m_NumItems % 3 != 0)
        return false;
    const uint64_t n = m_Vertices.m_NumItems / 3;
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    return m_FloatColors.m_NumItems == 0 || m_FloatColors.m_NumItems == 4 * n;
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    const uint32_t n = m_Vertices.m_NumItems / 3;
    bool valid = IsValid() && n <= Mesh::kMaxVertexCount && m_Triangles.m_NumItems <= kMaxStoredIndexCount &&
                 m_Vertices.IsConsistent() && m_UV.IsConsistent() && m_Normals.IsConsistent() &&
                 m_NormalSigns.IsConsistent() && m_Tangents.IsConsistent() && m_TangentSigns.IsConsistent() &&
                 m_FloatColors.IsConsistent() && m_Weights.IsConsistent() && m_BoneIndices.IsConsistent() &&
                 m_Triangles.IsConsistent();

    // The channels and formats, and the texture coordinates they take.
    ChannelFormatTable formats = kDefaultChannelFormats;
    uint32_t mask = 0;
    if (m_Vertices.m_NumItems != 0)
        mask |= VertexChannelMask(kShaderChannelVertex);
    if (m_Normals.m_NumItems != 0)
        mask |= VertexChannelMask(kShaderChannelNormal);
    uint64_t uvItems = 0;
    if (m_UVInfo != 0)
    {
        for (int32_t set = 0; set < 4; ++set)
        {
            const uint32_t group = (m_UVInfo >> (set * 4)) & 0xF;
            if ((group & 4) == 0)
                continue;
            const uint8_t dimension = uint8_t((group & 3) + 1);
            mask |= VertexChannelMask(kShaderChannelTexCoord0 + set);
            formats.channels[kShaderChannelTexCoord0 + set] = ChannelFormatEntry{kChannelFormatFloat32, dimension};
            uvItems += uint64_t(n) * dimension;
        }
    }
    else if (m_UV.m_NumItems != 0)
    {
        mask |= VertexChannelMask(kShaderChannelTexCoord0);
        uvItems = 2 * uint64_t(n);
        if (m_UV.m_NumItems == 4 * uint64_t(n))
        {
            mask |= VertexChannelMask(kShaderChannelTexCoord1);
            uvItems *= 2;
        }
    }
    valid = valid && uvItems <= m_UV.m_NumItems;
    if (m_Tangents.m_NumItems != 0)
        mask |= VertexChannelMask(kShaderChannelTangent);
    const bool floatColors =
        m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f;
    if (m_FloatColors.m_NumItems != 0)
    {
        mask |= VertexChannelMask(kShaderChannelColor);
        if (floatColors)
            formats.channels[kShaderChannelColor] = ChannelFormatEntry{kChannelFormatFloat32, 4};
    }

    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    // At most three stored weights and four bone indices per vertex: a
    // larger count (free to claim with a bit size of 0) is never unpacked.
    valid = valid && m_Weights.m_NumItems <= 3 * uint64_t(n) && m_BoneIndices.m_NumItems <= 4 * uint64_t(n);
    if (valid && m_Weights.m_NumItems != 0)
    {
        weights.resize_uninitialized(m_Weights.m_NumItems);
        bones.resize_uninitialized(m_BoneIndices.m_NumItems);
        valid = m_Weights.UnpackInts(weights.data()) && m_BoneIndices.UnpackInts(bones.data()) &&
                WeightWalkFits(weights, bones.size(), n);
    }
    if (!valid)
    {
        ErrorString("Corrupt compressed mesh");
        return false;
    }

    SharedMeshData& shared = mesh.GetWritableSharedMeshData();
    shared.m_IndexBuffer.resize_uninitialized(size_t(m_Triangles.m_NumItems) * 2);
    m_Triangles.UnpackInts(shared.GetIndices());

    mesh.ResizeVertices(n, mask, ~mask, formats);
    mesh.UnswizzleColors();
    const VertexData& data = mesh.GetVertexData();
    // Every channel a block of vertices at a time, so the block's part of
    // the vertex array stays in cache from the first channel written to the
    // last rather than each channel walking the whole array.
    constexpr uint32_t kVertexBlock = 512;
    float xy[2 * kVertexBlock];
    uint32_t signs[2 * kVertexBlock];
    // The quantised colours of a block, or the table of pairs: never both.
    union
    {
        uint32_t items[4 * kVertexBlock];
        uint16_t pairTable[ByteColorPairs::kPairCount];
    } colorScratch;
    static_assert(sizeof(colorScratch.items) >= sizeof(colorScratch.pairTable));
    const auto pointer = [&](int32_t channel, uint32_t first)
    { return data.MakeStrideIterator<uint8_t>(channel, first).GetPointer(); };
    const auto stride = [&](int32_t channel) { return data.MakeStrideIterator<uint8_t>(channel).GetStride(); };
    // A stored range of NaN or infinity decodes to values no clamp tames:
    // they become 0.
    const auto byte = [](float value)
    { return uint8_t((value > 0.0f ? std::min(value, 1.0f) : 0.0f) * 255.0f + 0.5f); };
    const bool hasColors = n > 0 && m_FloatColors.m_NumItems != 0;
    const bool byteColorTable = hasColors && !floatColors && m_FloatColors.m_BitSize <= kColorTableBits;
    // Few enough quantised values to turn each into its byte once.
    uint8_t table[1u << kColorTableBits];
    ByteColorPairs pairs;
    bool paired = false;
    if (byteColorTable)
    {
        for (uint32_t q = 0; q < (1u << m_FloatColors.m_BitSize); ++q)
            table[q] = byte(m_FloatColors.Dequantise(q));
        paired = pairs.Prepare(m_FloatColors, table, n, colorScratch.pairTable);
    }
    for (uint32_t first = 0; first < n; first += kVertexBlock)
    {
        const uint32_t count = std::min(kVertexBlock, n - first);
        if ((mask & VertexChannelMask(kShaderChannelVertex)) != 0)
            m_Vertices.UnpackFloats(reinterpret_cast<float*>(pointer(kShaderChannelVertex, first)), 3,
                                    stride(kShaderChannelVertex), int(3 * first), int(count));
        int32_t uvStart = 0;
        for (int32_t set = 0; set < 4; ++set)
        {
            const int32_t channel = kShaderChannelTexCoord0 + set;
            if ((mask & VertexChannelMask(channel)) == 0)
                continue;
            const int32_t dimension = formats.channels[channel].dimension;
            m_UV.UnpackFloats(reinterpret_cast<float*>(pointer(channel, first)), dimension, stride(channel),
                              uvStart + int32_t(first) * dimension, int(count));
            uvStart += int32_t(n) * dimension;
        }
        if (m_Normals.m_NumItems != 0)
        {
            m_Normals.UnpackFloats(xy, 2, 2 * sizeof(float), int(2 * first), int(count));
            m_NormalSigns.UnpackInts(signs, first, count);
            RebuildDirections(xy, signs, count, pointer(kShaderChannelNormal, first), stride(kShaderChannelNormal));
        }
        if (m_Tangents.m_NumItems != 0)
        {
            StrideIterator<Vector4f> out(pointer(kShaderChannelTangent, first), stride(kShaderChannelTangent));
            m_Tangents.UnpackFloats(xy, 2, 2 * sizeof(float), int(2 * first), int(count));
            m_TangentSigns.UnpackInts(signs, 2 * first, 2 * count);
            for (uint32_t v = 0; v < count; ++v, ++out)
            {
                const size_t sign = size_t(v) * 2;
                const Vector3f direction = RebuildDirection(xy[v * 2], xy[v * 2 + 1], signs[sign] != 0);
                *out = Vector4f(direction.x, direction.y, direction.z, signs[sign + 1] != 0 ? 1.0f : -1.0f);
            }
        }
        if (hasColors && floatColors)
            m_FloatColors.UnpackFloats(reinterpret_cast<float*>(pointer(kShaderChannelColor, first)), 4,
                                       stride(kShaderChannelColor), int(4 * first), int(count));
        else if (paired)
            pairs.Decode(first, count, pointer(kShaderChannelColor, first), stride(kShaderChannelColor));
        else if (byteColorTable)
        {
            StrideIterator<ColorRGBA32> out(pointer(kShaderChannelColor, first), stride(kShaderChannelColor));
            uint32_t* items = colorScratch.items;
            m_FloatColors.UnpackQuantised(items, 4 * first, 4 * count);
            for (uint32_t v = 0; v < count; ++v, ++out)
            {
                const uint32_t* q = items + 4 * v;
                *out = ColorRGBA32(table[q[0]], table[q[1]], table[q[2]], table[q[3]]);
            }
        }
    }
    if (hasColors && !floatColors && !byteColorTable)
    {
        StrideIterator<ColorRGBA32> out = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        dynamic_array<ColorRGBA> colors(kMemTempAlloc);
        colors.resize_uninitialized(n);
        m_FloatColors.UnpackFloats(&colors[0].r, 4, sizeof(ColorRGBA));
        for (uint32_t v = 0; v < n; ++v, ++out)
            *out = ColorRGBA32(byte(colors[v].r), byte(colors[v].g), byte(colors[v].b), byte(colors[v].a));
    }
    if (hasColors && !floatColors)
        mesh.SwizzleColorsIfNeeded();
    if (!weights.empty())
    {
        shared.m_Skin.clear();
        shared.m_Skin.resize(n);
        uint32_t vertex = 0, slot = 0, sum = 0;
        size_t bone = 0;
        for (uint32_t item : weights)
        {
            BoneInfluence& skin = shared.m_Skin[vertex];
            skin.weight[slot] = float(double(item) / double(kWeightScale));
            skin.boneIndex[slot] = int32_t(bones[bone++]);
            sum += item;
            if (sum >= kWeightScale)
            {
                for (uint32_t rest = slot + 1; rest < 4; ++rest)
                {
                    skin.weight[rest] = 0.0f;
                    skin.boneIndex[rest] = 0;
                }
                ++vertex;
                slot = sum = 0;
            }
            else if (slot == 2)
            {
                skin.weight[3] = float(double(kWeightScale - sum) / double(kWeightScale));
                skin.boneIndex[3] = int32_t(bones[bone++]);
                ++vertex;
                slot = sum = 0;
            }
            else
                ++slot;
        }
    }
    mesh.SetChannelsDirty(mask, true);
    return true;
}
} // namespace Nuvra
