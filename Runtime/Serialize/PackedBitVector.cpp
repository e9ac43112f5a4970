#include "Runtime/Serialize/PackedBitVector.h"

#include "Runtime/Serialize/BitRunForms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
// The wide form is compiled for AVX2 beside the baseline build and chosen
// at start-up.
#define NUVRA_WIDE_BIT_RUNS 1
#endif

namespace Nuvra
{
namespace
{
constexpr uint64_t BytesFor(uint64_t items, uint32_t bitSize)
{
    return (items * bitSize + 7) / 8;
}

uint32_t MaxValue(uint32_t bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u;
}

// Writes items least significant bit first into a zeroed byte array.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    void Write(uint32_t value, uint32_t bitSize)
    {
        for (uint32_t bit = 0; bit < bitSize; ++bit, ++m_Bit)
        {
            if ((value >> bit) & 1u)
                m_Data[m_Bit >> 3] |= uint8_t(1u << (m_Bit & 7));
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_Bit = 0;
};

// Reads items back one at a time; the callers have checked the array holds
// them all. Quaternions mix three widths per item and read this way.
class BitReader
{
public:
    BitReader(const uint8_t* data, uint64_t startBit) : m_Data(data), m_Bit(startBit) {}
    uint32_t Read(uint32_t bitSize)
    {
        uint32_t value = 0;
        for (uint32_t bit = 0; bit < bitSize; ++bit, ++m_Bit)
            value |= uint32_t((m_Data[m_Bit >> 3] >> (m_Bit & 7)) & 1u) << bit;
        return value;
    }

private:
    const uint8_t* m_Data;
    uint64_t m_Bit;
};

// Eight bytes from p, byte 0 the least significant.
inline uint64_t LoadWord(const uint8_t* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Eight items of B bits from a byte boundary take exactly B bytes, item k
// starting (k * B) / 8 bytes in at bit (k * B) % 8: with B known at compile
// time every load offset, shift and mask of a group is a constant. An item
// starts within a byte and takes at most 32 bits, so one 8-byte window read
// from its first byte holds it whole. The array holds the groups' windows.
template <uint32_t B, class T> void UnpackGroups(const uint8_t* data, size_t, size_t groups, T* out)
{
    constexpr uint64_t kMask = (uint64_t(1) << B) - 1u;
    for (size_t g = 0; g < groups; ++g, data += B, out += 8)
    {
        out[0] = T(LoadWord(data) & kMask);
        out[1] = T((LoadWord(data + (1 * B) / 8) >> ((1 * B) % 8)) & kMask);
        out[2] = T((LoadWord(data + (2 * B) / 8) >> ((2 * B) % 8)) & kMask);
        out[3] = T((LoadWord(data + (3 * B) / 8) >> ((3 * B) % 8)) & kMask);
        out[4] = T((LoadWord(data + (4 * B) / 8) >> ((4 * B) % 8)) & kMask);
        out[5] = T((LoadWord(data + (5 * B) / 8) >> ((5 * B) % 8)) & kMask);
        out[6] = T((LoadWord(data + (6 * B) / 8) >> ((6 * B) % 8)) & kMask);
        out[7] = T((LoadWord(data + (7 * B) / 8) >> ((7 * B) % 8)) & kMask);
    }
}

// Groups of eight items from data on, the array holding available bytes from
// data: the portable form reads only the groups' 8-byte windows, which the
// caller has checked lie within the array.
template <class T> using GroupUnpacker = void (*)(const uint8_t*, size_t, size_t, T*);

template <class T, size_t... B> constexpr auto MakeGroupUnpackers(std::index_sequence<B...>)
{
    return std::array<GroupUnpacker<T>, sizeof...(B)>{&UnpackGroups<uint32_t(B + 1), T>...};
}

// One unpacker per bit size 1-32.
template <class T> constexpr auto kGroupUnpackers = MakeGroupUnpackers<T>(std::make_index_sequence<32>());

#if defined(NUVRA_WIDE_BIT_RUNS)
// The wide form does a group in one 256-bit register, an item a 32-bit
// lane: items 0-3 come from 16 bytes loaded at the group's start and items
// 4-7 from 16 bytes loaded at item 4's first byte, one byte shuffle gives
// each lane the four bytes from its item's first byte on, then a shift by
// the lane's own bit offset and the mask. Four bytes hold an item that
// starts up to 7 bits into its first byte when it has at most 25 bits.
constexpr uint32_t kWideMaxBitSize = 25;

template <uint32_t B> struct WideGroupLayout
{
    // Item 4's first byte, where the second load starts.
    static constexpr uint32_t kHighStart = (4 * B) / 8;
    // Bytes a group's two loads reach from its start.
    static constexpr uint32_t kReach = kHighStart + 16;
    alignas(32) uint8_t shuffle[32];
    alignas(32) uint32_t shifts[8];

    constexpr WideGroupLayout() : shuffle{}, shifts{}
    {
        for (uint32_t k = 0; k < 8; ++k)
        {
            const uint32_t first = (k * B) / 8 - (k < 4 ? 0 : kHighStart);
            for (uint32_t b = 0; b < 4; ++b)
                shuffle[4 * k + b] = uint8_t(first + b);
            shifts[k] = (k * B) % 8;
        }
    }
};

template <uint32_t B> constexpr WideGroupLayout<B> kWideGroupLayout{};

template <uint32_t B, class T>
__attribute__((target("avx2"))) void UnpackGroupsWide(const uint8_t* data, size_t available, size_t groups, T* out)
{
    using Layout = WideGroupLayout<B>;
    // The groups whose two loads lie within the array; the ones after them
    // (at most a few) read only 8-byte windows, which the caller has checked.
    size_t wide = 0;
    if (available >= Layout::kReach)
        wide = std::min(groups, (available - Layout::kReach) / B + 1);
    const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(kWideGroupLayout<B>.shuffle));
    const __m256i shifts = _mm256_load_si256(reinterpret_cast<const __m256i*>(kWideGroupLayout<B>.shifts));
    // A 16-bit item is the low half of the 32-bit one.
    constexpr uint32_t kMask = uint32_t((uint64_t(1) << B) - 1u) & (sizeof(T) == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    const __m256i mask = _mm256_set1_epi32(int(kMask));
    for (size_t g = 0; g < wide; ++g, data += B, out += 8)
    {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + Layout::kHighStart));
        __m256i items = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        items = _mm256_and_si256(_mm256_srlv_epi32(_mm256_shuffle_epi8(items, shuffle), shifts), mask);
        if constexpr (sizeof(T) == 4)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), items);
        else
        {
            // Every lane is at most 0xFFFF, so the saturating pack only narrows.
            const __m128i narrow =
                _mm_packus_epi32(_mm256_castsi256_si128(items), _mm256_extracti128_si256(items, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), narrow);
        }
    }
    _mm256_zeroupper();
    UnpackGroups<B, T>(data, available - wide * B, groups - wide, out);
}

// Bit sizes above the wide form's reach keep the portable groups.
template <uint32_t B, class T> constexpr GroupUnpacker<T> WideGroupUnpacker()
{
    if constexpr (B <= kWideMaxBitSize)
        return &UnpackGroupsWide<B, T>;
    else
        return &UnpackGroups<B, T>;
}

template <class T, size_t... B> constexpr auto MakeWideGroupUnpackers(std::index_sequence<B...>)
{
    return std::array<GroupUnpacker<T>, sizeof...(B)>{WideGroupUnpacker<uint32_t(B + 1), T>()...};
}

template <class T>
constexpr auto kWideGroupUnpackers = MakeWideGroupUnpackers<T>(std::make_index_sequence<32>());
#endif

template <class T> const GroupUnpacker<T>* GroupUnpackersFor(BitRunForm form)
{
#if defined(NUVRA_WIDE_BIT_RUNS)
    if (form == BitRunForm::kWide && HasBitRunForm(BitRunForm::kWide))
        return kWideGroupUnpackers<T>.data();
#else
    (void)form;
#endif
    return kGroupUnpackers<T>.data();
}

// One item of bitSize bits at bit, put together from the bytes there are
// (the last few items of the array, whose 8-byte window would overrun it).
inline uint64_t ReadItemNearEnd(const uint8_t* data, size_t size, uint64_t bit, uint64_t mask)
{
    const size_t first = size_t(bit >> 3);
    uint64_t word = 0;
    for (size_t b = first; b < size && b < first + 8; ++b)
        word |= uint64_t(data[b]) << (8 * (b - first));
    return (word >> (bit & 7)) & mask;
}

// count items of bitSize bits (at most 32) from bit startBit on into out,
// the array holding size bytes; the callers have checked it holds them all.
// Items up to the first byte boundary go one by one, then whole groups of
// eight while their windows lie within the array, then the rest one by one.
template <class T> void UnpackRun(const GroupUnpacker<T>* unpackers, const uint8_t* data, size_t size,
                                  uint64_t startBit, uint32_t bitSize, size_t count, T* out)
{
    if (bitSize == 0)
    {
        std::fill(out, out + count, T(0));
        return;
    }
    const uint64_t mask = (uint64_t(1) << bitSize) - 1u;
    const auto windowFits = [&](uint64_t bit) { return (bit >> 3) + 8 <= size; };
    uint64_t bit = startBit;
    size_t i = 0;
    for (; i < count && (bit & 7) != 0; ++i, bit += bitSize)
        out[i] = T(windowFits(bit) ? (LoadWord(data + (bit >> 3)) >> (bit & 7)) & mask
                                   : ReadItemNearEnd(data, size, bit, mask));
    if ((bit & 7) == 0 && i < count)
    {
        // The last group's last window starts 7 * bitSize / 8 bytes after
        // the group.
        const size_t firstByte = size_t(bit >> 3);
        const size_t tail = (7 * size_t(bitSize)) / 8 + 8;
        size_t groups = (count - i) / 8;
        if (firstByte + tail > size)
            groups = 0;
        else
            groups = std::min(groups, (size - firstByte - tail) / bitSize + 1);
        if (groups != 0)
            unpackers[bitSize - 1](data + firstByte, size - firstByte, groups, out + i);
        i += groups * 8;
        bit += uint64_t(groups) * 8 * bitSize;
    }
    for (; i < count; ++i, bit += bitSize)
        out[i] = T(windowFits(bit) ? (LoadWord(data + (bit >> 3)) >> (bit & 7)) & mask
                                   : ReadItemNearEnd(data, size, bit, mask));
}

// The items of a run in the form the processor runs best.
template <class T>
void UnpackRun(const uint8_t* data, size_t size, uint64_t startBit, uint32_t bitSize, size_t count, T* out)
{
    UnpackRun(GroupUnpackersFor<T>(ChosenBitRunForm()), data, size, startBit, bitSize, count, out);
}

// x within [0, 1]; NaN (from a NaN or infinite input) counts as 0, so the
// conversion to an integer below stays defined.
float UnitClamp(float x)
{
    return x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
}

uint32_t BitLength(uint32_t value)
{
    uint32_t bits = 0;
    while (value != 0)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

template <class T> void PackIntsOf(PackedIntVector& vector, const T* values, size_t count)
{
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    vector.m_NumItems = uint32_t(count);
    vector.m_BitSize = uint8_t(BitLength(largest));
    vector.m_Data.clear();
    vector.m_Data.resize(size_t(BytesFor(count, vector.m_BitSize)));
    if (vector.m_Data.empty())
        return;
    std::memset(vector.m_Data.data(), 0, vector.m_Data.size());
    BitWriter writer(vector.m_Data.data());
    for (size_t i = 0; i < count; ++i)
        writer.Write(values[i], vector.m_BitSize);
}

template <class T> bool UnpackIntsTo(const PackedIntVector& vector, T* out)
{
    if (!vector.IsConsistent())
        return false;
    UnpackRun(vector.m_Data.data(), vector.m_Data.size(), 0, vector.m_BitSize, vector.m_NumItems, out);
    return true;
}

// The floats of n quantised items: start + step * item, in double and
// rounded once. Items of 31 bits or fewer convert as signed integers, four
// at a time.
void ScaleItems(const uint32_t* items, size_t n, uint32_t bitSize, double step, double start, float* out)
{
    size_t k = 0;
#if defined(__SSE2__)
    if (bitSize < 32)
    {
        // Two doubles a lane pair: the same multiply, add and rounding.
        const __m128d scale = _mm_set1_pd(step);
        const __m128d offset = _mm_set1_pd(start);
        for (; k + 4 <= n; k += 4)
        {
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(items + k));
            const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(q), scale), offset);
            const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(q, 0xEE)), scale), offset);
            _mm_storeu_ps(out + k, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
        }
    }
#endif
    for (; k < n; ++k)
        out[k] = float(step * double(items[k]) + start);
}

#if defined(NUVRA_WIDE_BIT_RUNS)
// Four doubles a register, eight items a step; multiply and add stay apart
// (no fused form), so each lane rounds as the portable form does.
__attribute__((target("avx2"))) void ScaleItemsWide(const uint32_t* items, size_t n, uint32_t bitSize, double step,
                                                    double start, float* out)
{
    size_t k = 0;
    if (bitSize < 32)
    {
        const __m256d scale = _mm256_set1_pd(step);
        const __m256d offset = _mm256_set1_pd(start);
        for (; k + 8 <= n; k += 8)
        {
            const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(items + k));
            const __m256d low = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(q)), scale), offset);
            const __m256d high =
                _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(q, 1)), scale), offset);
            _mm256_storeu_ps(out + k, _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low)));
        }
    }
    _mm256_zeroupper();
    ScaleItems(items + k, n - k, bitSize, step, start, out + k);
}

// Four items scaled as ScaleItems does.
__attribute__((target("avx2"))) inline __m128 ScaleFourWide(const uint32_t* items, double step, double start)
{
    const __m256d values = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(items)));
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(values, _mm256_set1_pd(step)), _mm256_set1_pd(start)));
}

// Chunks of N = 2 or 3 items scaled (as ScaleItems does, lane for lane) and
// written straight into chunks chunkStride bytes apart, four chunks a step:
// no buffer of floats between the scaling and the scatter. Items of 31 bits
// or fewer; the last few chunks go through ScaleItems.
template <int N>
__attribute__((target("avx2"))) void ScaleChunksWide(const uint32_t* items, size_t chunks, uint32_t bitSize,
                                                     double step, double start, uint8_t* out, size_t chunkStride)
{
    static_assert(N == 2 || N == 3);
    size_t c = 0;
    for (; c + 4 <= chunks; c += 4, items += 4 * N, out += 4 * chunkStride)
    {
        float* p0 = reinterpret_cast<float*>(out);
        float* p1 = reinterpret_cast<float*>(out + chunkStride);
        float* p2 = reinterpret_cast<float*>(out + 2 * chunkStride);
        float* p3 = reinterpret_cast<float*>(out + 3 * chunkStride);
        if constexpr (N == 2)
        {
            const __m128 a = ScaleFourWide(items, step, start);     // c0 x y, c1 x y
            const __m128 b = ScaleFourWide(items + 4, step, start); // c2 x y, c3 x y
            _mm_storel_pi(reinterpret_cast<__m64*>(p0), a);
            _mm_storeh_pi(reinterpret_cast<__m64*>(p1), a);
            _mm_storel_pi(reinterpret_cast<__m64*>(p2), b);
            _mm_storeh_pi(reinterpret_cast<__m64*>(p3), b);
        }
        else
        {
            const __m128 a = ScaleFourWide(items, step, start);     // c0 x y z, c1 x
            const __m128 b = ScaleFourWide(items + 4, step, start); // c1 y z, c2 x y
            const __m128 d = ScaleFourWide(items + 8, step, start); // c2 z, c3 x y z
            _mm_storel_pi(reinterpret_cast<__m64*>(p0), a);
            _mm_store_ss(p0 + 2, _mm_movehl_ps(a, a));
            _mm_store_ss(p1, _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)));
            _mm_storel_pi(reinterpret_cast<__m64*>(p1 + 1), b);
            _mm_storeh_pi(reinterpret_cast<__m64*>(p2), b);
            _mm_store_ss(p2 + 2, d);
            _mm_store_ss(p3, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1)));
            _mm_storeh_pi(reinterpret_cast<__m64*>(p3 + 1), d);
        }
    }
    _mm256_zeroupper();
    float rest[4 * N];
    const size_t left = chunks - c;
    ScaleItems(items, left * N, bitSize, step, start, rest);
    for (size_t k = 0; k < left; ++k, out += chunkStride)
        std::memcpy(out, rest + k * N, N * sizeof(float));
}
#endif

void ScaleItemsIn(BitRunForm form, const uint32_t* items, size_t n, uint32_t bitSize, double step, double start,
                  float* out)
{
#if defined(NUVRA_WIDE_BIT_RUNS)
    if (form == BitRunForm::kWide && HasBitRunForm(BitRunForm::kWide))
    {
        ScaleItemsWide(items, n, bitSize, step, start, out);
        return;
    }
#else
    (void)form;
#endif
    ScaleItems(items, n, bitSize, step, start, out);
}

// chunks of N floats each from values into out, chunkStride bytes apart.
template <int N> void ScatterChunks(const float* values, size_t chunks, uint8_t* out, size_t chunkStride)
{
    for (size_t c = 0; c < chunks; ++c, values += N, out += chunkStride)
        std::memcpy(out, values, N * sizeof(float));
}

constexpr uint32_t kQuatCodeBits = 3;
constexpr uint32_t kQuatNegativeBit = 4;

uint32_t QuatComponentBits(int component, int largest)
{
    return component == (largest + 1) % 4 ? 9u : 10u;
}
} // namespace

// ---------------------------------------------------------------------------
// Integers

void PackedIntVector::PackInts(const uint32_t* values, size_t count)
{
    PackIntsOf(*this, values, count);
}

void PackedIntVector::PackInts(const uint16_t* values, size_t count)
{
    PackIntsOf(*this, values, count);
}

bool PackedIntVector::UnpackInts(uint32_t* out) const
{
    return UnpackIntsTo(*this, out);
}

bool PackedIntVector::UnpackInts(uint16_t* out) const
{
    return UnpackIntsTo(*this, out);
}

bool PackedIntVector::UnpackInts(uint32_t* out, uint32_t startItem, uint32_t count) const
{
    if (!IsConsistent() || uint64_t(startItem) + count > m_NumItems)
        return false;
    UnpackRun(m_Data.data(), m_Data.size(), uint64_t(startItem) * m_BitSize, m_BitSize, count, out);
    return true;
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// ---------------------------------------------------------------------------
// Floats

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int chunkCount,
                                   int bitSize, bool adjustBitSize)
{
    const auto item = [&](int chunk, int index) {
        const uint8_t* base = reinterpret_cast<const uint8_t*>(data) + size_t(chunk) * chunkStride;
        float value;
        std::memcpy(&value, base + size_t(index) * sizeof(float), sizeof(float));
        return value;
    };
    itemsPerChunk = std::max(itemsPerChunk, 0);
    chunkCount = std::max(chunkCount, 0);

    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            lowest = std::min(lowest, item(chunk, i));
            highest = std::max(highest, item(chunk, i));
        }
    }
    m_Range = highest - lowest;
    if (adjustBitSize && m_Range > 0.0f)
    {
        // An infinite range asks for more bits than any item has.
        const float extra = std::ceil(std::log2(m_Range));
        bitSize += int(std::clamp(extra, -float(kMaxBitSize), float(kMaxBitSize)));
    }
    // Shrinking may go below nothing: no bits then, every item decodes to
    // the start.
    bitSize = std::clamp(bitSize, 0, kMaxBitSize);
    if (highest == lowest)
        bitSize = 0;
    m_BitSize = uint8_t(bitSize);
    m_Start = lowest;
    m_NumItems = uint32_t(chunkCount) * uint32_t(itemsPerChunk);
    m_Data.clear();
    m_Data.resize(size_t(BytesFor(m_NumItems, m_BitSize)));
    if (m_Data.empty())
        return;
    std::memset(m_Data.data(), 0, m_Data.size());

    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint32_t maxValue = MaxValue(m_BitSize);
    const float maxScaled = float(maxValue);
    BitWriter writer(m_Data.data());
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float x = UnitClamp((item(chunk, i) - m_Start) * scale);
            const float scaled = maxScaled * x + 0.5f;
            // float(maxValue) may round above it (32 bits): keep in range.
            const uint32_t q = scaled >= maxScaled ? maxValue : uint32_t(scaled);
            writer.Write(q, m_BitSize);
        }
    }
}

bool PackedFloatVector::UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, int startItem,
                                     int chunkCount) const
{
    if (!IsConsistent() || itemsPerChunk <= 0 || startItem < 0)
        return false;
    if (chunkCount < 0)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    if (uint64_t(startItem) + uint64_t(chunkCount) * uint64_t(itemsPerChunk) > m_NumItems)
        return false;
    const double step = m_BitSize == 0 ? double(m_Range) : double(m_Range) / double(MaxValue(m_BitSize));
    const double start = double(m_Start);
    // Whole chunks at a time: unpacked into a buffer that stays in cache,
    // scaled there, then copied into place.
    constexpr size_t kBlock = 1024;
    uint32_t items[kBlock];
    float values[kBlock];
    const size_t perChunk = size_t(itemsPerChunk);
    const size_t blockChunks = perChunk <= kBlock ? kBlock / perChunk : 0;
    uint8_t* target = reinterpret_cast<uint8_t*>(out);
    uint64_t item = uint64_t(startItem);
    const BitRunForm form = ChosenBitRunForm();
    const GroupUnpacker<uint32_t>* unpackers = GroupUnpackersFor<uint32_t>(form);
    for (size_t chunk = 0; chunk < size_t(chunkCount);)
    {
        const size_t chunks = blockChunks != 0 ? std::min(blockChunks, size_t(chunkCount) - chunk) : 1;
        // A chunk wider than the buffer goes in pieces of it.
        for (size_t piece = 0, n = chunks * perChunk; piece < n; piece += kBlock)
        {
            const size_t m = std::min(kBlock, n - piece);
            UnpackRun(unpackers, m_Data.data(), m_Data.size(), (item + piece) * m_BitSize, m_BitSize, m, items);
            if (blockChunks == 0 || chunkStride == perChunk * sizeof(float))
            {
                // Items side by side: scaled straight into place.
                ScaleItemsIn(form, items, m, m_BitSize, step, start, reinterpret_cast<float*>(target) + piece);
                continue;
            }
#if defined(NUVRA_WIDE_BIT_RUNS)
            if ((perChunk == 2 || perChunk == 3) && m_BitSize < 32 && form == BitRunForm::kWide &&
                HasBitRunForm(BitRunForm::kWide))
            {
                if (perChunk == 2)
                    ScaleChunksWide<2>(items, chunks, m_BitSize, step, start, target, chunkStride);
                else
                    ScaleChunksWide<3>(items, chunks, m_BitSize, step, start, target, chunkStride);
                continue;
            }
#endif
            ScaleItemsIn(form, items, m, m_BitSize, step, start, values);
            if (perChunk == 2)
                ScatterChunks<2>(values, chunks, target, chunkStride);
            else if (perChunk == 3)
                ScatterChunks<3>(values, chunks, target, chunkStride);
            else if (perChunk == 4)
                ScatterChunks<4>(values, chunks, target, chunkStride);
            else
            {
                for (size_t c = 0; c < chunks; ++c)
                    std::memcpy(target + c * chunkStride, values + c * perChunk, perChunk * sizeof(float));
            }
        }
        item += chunks * perChunk;
        target += chunks * chunkStride;
        chunk += chunks;
    }
    return true;
}

bool PackedFloatVector::UnpackQuantised(uint32_t* out, uint32_t startItem, uint32_t count) const
{
    if (!IsConsistent() || uint64_t(startItem) + count > m_NumItems)
        return false;
    UnpackRun(m_Data.data(), m_Data.size(), uint64_t(startItem) * m_BitSize, m_BitSize, count, out);
    return true;
}

float PackedFloatVector::Dequantise(uint32_t q) const
{
    const double step = m_BitSize == 0 ? double(m_Range) : double(m_Range) / double(MaxValue(m_BitSize));
    return float(step * double(q) + double(m_Start));
}

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// ---------------------------------------------------------------------------
// Quaternions

void PackedQuatVector::PackQuats(const float* quaternions, size_t count)
{
    m_NumItems = uint32_t(count);
    m_Data.clear();
    m_Data.resize(size_t(BytesFor(count, kBitsPerItem)));
    if (m_Data.empty())
        return;
    std::memset(m_Data.data(), 0, m_Data.size());
    BitWriter writer(m_Data.data());
    for (size_t i = 0; i < count; ++i)
    {
        const float* q = quaternions + 4 * i;
        // Ties keep the earlier component.
        int largest = 0;
        for (int c = 1; c < 4; ++c)
        {
            if (std::fabs(q[c]) > std::fabs(q[largest]))
                largest = c;
        }
        writer.Write(uint32_t(largest) | (q[largest] < 0.0f ? kQuatNegativeBit : 0u), kQuatCodeBits);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const uint32_t bits = QuatComponentBits(c, largest);
            const float t = UnitClamp((q[c] + 1.0f) * 0.5f);
            writer.Write(uint32_t(float(MaxValue(bits)) * t), bits);
        }
    }
}

bool PackedQuatVector::UnpackQuats(float* out) const
{
    if (!IsConsistent())
        return false;
    BitReader reader(m_Data.data(), 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t code = reader.Read(kQuatCodeBits);
        const int largest = int(code & 3u);
        float* q = out + 4 * size_t(i);
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const uint32_t bits = QuatComponentBits(c, largest);
            const uint32_t stored = reader.Read(bits);
            q[c] = float(double(stored) / (double(MaxValue(bits)) * 0.5) - 1.0);
            sum += q[c] * q[c];
        }
        // Quantisation may leave the three slightly over unit length.
        const float rest = std::sqrt(std::max(1.0f - sum, 0.0f));
        q[largest] = (code & kQuatNegativeBit) != 0 ? -rest : rest;
    }
    return true;
}

bool PackedQuatVector::IsConsistent() const
{
    return m_Data.size() >= BytesFor(m_NumItems, kBitsPerItem);
}

// ---------------------------------------------------------------------------
// Forms

bool HasBitRunForm(BitRunForm form)
{
#if defined(NUVRA_WIDE_BIT_RUNS)
    // The start-up may reach here among the static constructors, possibly
    // before the one that reads the processor's features, hence the
    // explicit start.
    static const bool hasWide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return form == BitRunForm::kPortable || hasWide;
#else
    return form == BitRunForm::kPortable;
#endif
}

BitRunForm ChosenBitRunForm()
{
    static const BitRunForm chosen = HasBitRunForm(BitRunForm::kWide) ? BitRunForm::kWide : BitRunForm::kPortable;
    return chosen;
}

void UnpackBitRun(BitRunForm form, const uint8_t* data, size_t size, uint64_t startBit, uint32_t bitSize,
                  size_t count, uint32_t* out)
{
    UnpackRun(GroupUnpackersFor<uint32_t>(form), data, size, startBit, bitSize, count, out);
}

void UnpackBitRun(BitRunForm form, const uint8_t* data, size_t size, uint64_t startBit, uint32_t bitSize,
                  size_t count, uint16_t* out)
{
    UnpackRun(GroupUnpackersFor<uint16_t>(form), data, size, startBit, bitSize, count, out);
}

void ScaleQuantisedItems(BitRunForm form, const uint32_t* items, size_t n, uint32_t bitSize, double step,
                         double start, float* out)
{
    ScaleItemsIn(form, items, n, bitSize, step, start, out);
}
} // namespace Nuvra
