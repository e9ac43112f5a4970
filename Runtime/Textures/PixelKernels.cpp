/*
 * Supplies the row kernels that convert and scale pixels, and the lookups that pick one by format.
 * Each kernel is a template instantiated per format or pixel size, and compile-time tables hold
 * their addresses, so the choice is made once per lookup and not per pixel. Integer conversions
 * pass through 8-bit channels, float and half conversions through four floats, and ARGB32 is the
 * bridge between the two families. Scaling keeps the pixel format and steps through the source in
 * 16.16 fixed point. A caller looks up a kernel, fills in a span for a row and runs it.
 */
#include "Runtime/Textures/PixelKernels.h"

#include "Runtime/Core/Math/Half.h"
#include "Runtime/Textures/HalfFloat.h"

#include <array>
#include <cstring>
#include <utility>

namespace Nuvra
{
namespace
{
// ---- Integer formats --------------------------------------------------------

// Channel placement in the little-endian pixel word; a bit count of 0 means
// the format lacks the channel.
struct IntTraits
{
    // Bytes per pixel, not bits; 0 marks a format that has no integer layout here.
    int bpp;
    bool luminance;
    uint32_t aBits, aShift, rBits, rShift, gBits, gShift, bBits, bShift;
};

// Being constexpr lets ConvertInteger use the fields as template arguments and in compile-time
// branches. RGB565 reads as red in 5 bits from bit 11, green in 6 from bit 5 and blue in 5 from
// bit 0.
constexpr IntTraits GetIntTraits(TextureFormat format)
{
    switch (format)
    {
    // All bit counts are 0 here, so code must test the luminance flag before it looks at the
    // channels.
    case kTexFormatLuminance8:
        return {1, true, 0, 0, 0, 0, 0, 0, 0, 0};
    case kTexFormatAlpha8:
        return {1, false, 8, 0, 0, 0, 0, 0, 0, 0};
    case kTexFormatRGB565:
        return {2, false, 0, 0, 5, 11, 6, 5, 5, 0};
    case kTexFormatRGB24:
        return {3, false, 0, 0, 8, 0, 8, 8, 8, 16};
    case kTexFormatARGB4444:
        return {2, false, 4, 12, 4, 8, 4, 4, 4, 0};
    // For the 8-bit-per-channel formats the name gives the order of bytes in memory, so alpha
    // comes first at shift 0. The 4444 names run from the top bits down instead, which puts
    // ARGB4444's alpha at bit 12.
    case kTexFormatARGB32:
        return {4, false, 8, 0, 8, 8, 8, 16, 8, 24};
    case kTexFormatBGR24:
        return {3, false, 0, 0, 8, 16, 8, 8, 8, 0};
    case kTexFormatABGR32:
        return {4, false, 8, 0, 8, 24, 8, 16, 8, 8};
    case kTexFormatRGBA4444:
        return {2, false, 4, 0, 4, 12, 4, 8, 4, 4};
    case kTexFormatBGRA32:
        return {4, false, 8, 24, 8, 16, 8, 8, 8, 0};
    case kTexFormatRGBA32:
        return {4, false, 8, 24, 8, 0, 8, 8, 8, 16};
    default:
        return {0, false, 0, 0, 0, 0, 0, 0, 0, 0};
    }
}

// Three-byte pixels are put together byte by byte, since a four-byte read would run past the end
// of a row's last pixel. The four-byte case copies with memcpy, so the source needs no alignment.
template <int Bpp> inline uint32_t LoadWord(const uint8_t* p)
{
    if constexpr (Bpp == 1)
        return p[0];
    else if constexpr (Bpp == 2)
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
    else if constexpr (Bpp == 3)
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16;
    else
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }
}

// Writes exactly Bpp bytes, so the pixel after it is left alone; higher bits of the word are
// dropped.
template <int Bpp> inline void StoreWord(uint8_t* p, uint32_t w)
{
    if constexpr (Bpp == 4)
        std::memcpy(p, &w, 4);
    else
    {
        p[0] = static_cast<uint8_t>(w);
        if constexpr (Bpp >= 2)
            p[1] = static_cast<uint8_t>(w >> 8);
        if constexpr (Bpp >= 3)
            p[2] = static_cast<uint8_t>(w >> 16);
    }
}

// Widening replicates the top bits into the new low bits.
constexpr uint32_t Widen(uint32_t value, uint32_t bits)
{
    // Full scale stays full scale: 31 in 5 bits gives 248 | 7 = 255, and 10 in 4 bits gives 170.
    // The layouts above use 4, 5, 6 or 8 bits, and callers skip absent channels, so the default
    // case is not reached from them.
    switch (bits)
    {
    case 8:
        return value;
    case 6:
        return (value << 2) | (value >> 4);
    case 5:
        return (value << 3) | (value >> 2);
    case 4:
        return value * 17;
    default:
        return value << (8 - bits);
    }
}

// Holds the red, green and blue shares of the luminance for each channel value, which turns the
// weighting into three lookups and two additions. Each share is cut to an integer before the sum,
// so white gives 76 + 149 + 29 = 254, and the sum always fits a byte.
struct LumaTable
{
    uint8_t m_Entries[256][4];
    LumaTable()
    {
        for (int i = 0; i < 256; ++i)
        {
            m_Entries[i][0] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(i) * 0.299f));
            m_Entries[i][1] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(i) * 0.587f));
            m_Entries[i][2] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(i) * 0.114f));
            m_Entries[i][3] = 0;
        }
    }
};

const LumaTable& GetLuma()
{
    // Built once, thread-safely, the first time a conversion needs it.
    static const LumaTable table;
    return table;
}

// Widens each channel to 8 bits, then narrows it to the destination's layout. The layouts are
// compile-time constants, so tests on them cost nothing per pixel.
template <TextureFormat Src, TextureFormat Dst> void ConvertInteger(const PixelSpan& span)
{
    constexpr IntTraits s = GetIntTraits(Src);
    constexpr IntTraits d = GetIntTraits(Dst);
    const uint8_t* source = static_cast<const uint8_t*>(span.source);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    // Fetched once per span, which keeps the static table's initialization check out of the loop,
    // and only when the destination needs it.
    const uint8_t(*luma)[4] = d.luminance ? GetLuma().m_Entries : nullptr;
    for (uint64_t i = 0; i < span.count; ++i)
    {
        const uint32_t w = LoadWord<s.bpp>(source + i * s.bpp);
        uint32_t r, g, b, a;
        if constexpr (s.luminance)
        {
            r = g = b = w & 0xFF;
            a = 255;
        }
        else
        {
            // A missing colour channel reads as 0 and a missing alpha as 255. An Alpha8 value of
            // 128 therefore becomes black with alpha 128 in ARGB32.
            r = s.rBits ? Widen((w >> s.rShift) & ((1u << s.rBits) - 1), s.rBits) : 0;
            g = s.gBits ? Widen((w >> s.gShift) & ((1u << s.gBits) - 1), s.gBits) : 0;
            b = s.bBits ? Widen((w >> s.bShift) & ((1u << s.bBits) - 1), s.bBits) : 0;
            a = s.aBits ? Widen((w >> s.aShift) & ((1u << s.aBits) - 1), s.aBits) : 255;
        }
        // Narrowing keeps the top bits without rounding: 200 becomes 25 in 5 bits. As widening
        // leaves the original bits on top, a round trip is exact: 16 widens to 132, and 132 >> 3
        // is 16 again.
        uint32_t out = 0;
        if constexpr (d.luminance)
            out = static_cast<uint32_t>(luma[r][0]) + luma[g][1] + luma[b][2];
        else
        {
            if constexpr (d.rBits != 0)
                out |= (r >> (8 - d.rBits)) << d.rShift;
            if constexpr (d.gBits != 0)
                out |= (g >> (8 - d.gBits)) << d.gShift;
            if constexpr (d.bBits != 0)
                out |= (b >> (8 - d.bBits)) << d.bShift;
            if constexpr (d.aBits != 0)
                out |= (a >> (8 - d.aBits)) << d.aShift;
        }
        StoreWord<d.bpp>(destination + i * d.bpp, out);
    }
}

// The position in this list is the row and column in kFusedTable, and IntegerIndex searches the
// same list. The count of 11 is repeated in the table types and the loop, so a new format means
// changing them all.
constexpr TextureFormat kIntegerFormats[11] = {
    kTexFormatLuminance8, kTexFormatAlpha8, kTexFormatRGB565, kTexFormatRGB24,
    kTexFormatARGB4444,   kTexFormatARGB32, kTexFormatBGR24,  kTexFormatABGR32,
    kTexFormatRGBA4444,   kTexFormatBGRA32, kTexFormatRGBA32,
};

// One direct conversion; GetBlitKernel searches these by source and destination.
struct ConversionEntry
{
    TextureFormat source;
    TextureFormat destination;
    PixelConversionKernel kernel;
};

// Builds an entry from one pair of names, so the formats listed cannot differ from the ones the
// kernel was instantiated with.
#define NUVRA_K(S, D)                                                                                        \
    {                                                                                                        \
        kTexFormat##S, kTexFormat##D, &ConvertInteger<kTexFormat##S, kTexFormat##D>                          \
    }
// The pairs with a direct kernel; every other pair goes through ARGB32.
constexpr ConversionEntry kConversionTable[] = {
    NUVRA_K(Luminance8, RGB565), NUVRA_K(Luminance8, RGB24),  NUVRA_K(Luminance8, ARGB4444),
    NUVRA_K(Luminance8, ARGB32), NUVRA_K(Alpha8, ARGB32),     NUVRA_K(RGB565, Luminance8),
    NUVRA_K(RGB565, RGB24),      NUVRA_K(RGB565, ARGB4444),   NUVRA_K(RGB565, ARGB32),
    NUVRA_K(RGB565, BGR24),      NUVRA_K(RGB24, Luminance8),  NUVRA_K(RGB24, RGB565),
    NUVRA_K(RGB24, ARGB4444),    NUVRA_K(RGB24, ARGB32),      NUVRA_K(ARGB4444, Luminance8),
    NUVRA_K(ARGB4444, RGB565),   NUVRA_K(ARGB4444, RGB24),    NUVRA_K(ARGB4444, ARGB32),
    NUVRA_K(ARGB4444, ABGR32),   NUVRA_K(ARGB32, Luminance8), NUVRA_K(ARGB32, Alpha8),
    NUVRA_K(ARGB32, RGB565),     NUVRA_K(ARGB32, RGB24),      NUVRA_K(ARGB32, ARGB4444),
    NUVRA_K(ARGB32, BGR24),      NUVRA_K(ARGB32, ABGR32),     NUVRA_K(ARGB32, RGBA4444),
    NUVRA_K(ARGB32, BGRA32),     NUVRA_K(ARGB32, RGBA32),     NUVRA_K(BGR24, ARGB32),
    NUVRA_K(ABGR32, ARGB32),     NUVRA_K(RGBA4444, ARGB32),   NUVRA_K(RGBA4444, ABGR32),
    NUVRA_K(BGRA32, ARGB32),     NUVRA_K(BGRA32, ABGR32),     NUVRA_K(RGBA32, ARGB32),
    NUVRA_K(RGBA32, ABGR32),
};
#undef NUVRA_K

// Every pair composed into one pass. Widening then narrowing gives the same
// channel values whether or not an 8-bit ARGB32 step sits in between, so a
// two-step conversion may run as one pass over the row.
template <int S, int... D>
constexpr std::array<PixelConversionKernel, 11> MakeFusedRow(std::integer_sequence<int, D...>)
{
    // Expands over the destinations, giving the row of kernels for one source format.
    return {&ConvertInteger<kIntegerFormats[S], kIntegerFormats[D]>...};
}

template <int... S>
constexpr std::array<std::array<PixelConversionKernel, 11>, 11>
MakeFusedTable(std::integer_sequence<int, S...> rows)
{
    return {MakeFusedRow<S>(rows)...};
}

// Indexed by source, then destination. The diagonal holds kernels too, but
// GetFusedConversionKernel does not hand them out.
constexpr auto kFusedTable = MakeFusedTable(std::make_integer_sequence<int, 11>());

int IntegerIndex(TextureFormat format)
{
    for (int i = 0; i < 11; ++i)
        if (kIntegerFormats[i] == format)
            return i;
    return -1;
}

// ---- Scaling kernels --------------------------------------------------------

template <int Bpp> void ScaleNearest(const ScaleSpan& span)
{
    // Only the row, start and step are used. With a step of 0x8000 from 0, x runs 0, 0x8000,
    // 0x10000, 0x18000 and picks pixels 0, 0, 1, 1, doubling the width. No bounds are checked: the
    // caller must keep x >> 16 inside the row.
    const uint8_t* row = static_cast<const uint8_t*>(span.row0);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    uint32_t x = span.x;
    for (uint64_t i = 0; i < span.count; ++i, x += span.xStep)
        std::memcpy(destination + i * Bpp, row + static_cast<size_t>(x >> 16) * Bpp, Bpp);
}

// Takes f from 0 to 255 out of 256: 100 and 200 at f = 128 give 150. The weights add up to 256, so
// the result cannot leave the byte range.
inline uint32_t LerpByte(uint32_t a, uint32_t b, uint32_t f)
{
    return (a * (256 - f) + b * f) >> 8;
}

// Blends four bytes with two multiplications per input. Each masked word holds two bytes 16 bits
// apart, and a weighted sum is at most 255 * 256, so it cannot carry into its neighbour. The high
// pair is already in place after the multiplication and needs only the mask. The order of the
// channels does not matter.
inline uint32_t LerpPacked32(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t lo = (((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t hi = (((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return lo | hi;
}

// Moves green to the upper half, leaving red and blue in the lower. Each channel then has at least
// five empty bits above it, enough room for the multiplication by up to 32 in LerpExpanded565.
inline uint32_t Expand565(uint32_t p)
{
    return (p | (p << 16)) & 0x07E0F81Fu;
}
// Brings green back from bits 21 to 26 down to bits 5 to 10; the lerp's mask has already cleared
// the gaps.
inline uint32_t Collapse565(uint32_t e)
{
    return (e & 0xFFFF) | (e >> 16);
}
// f runs from 0 to 31. A larger weight would overflow the gaps and spill one channel into the
// next.
inline uint32_t LerpExpanded565(uint32_t a, uint32_t b, uint32_t f)
{
    return ((a * (32 - f) + b * f) >> 5) & 0x07E0F81Fu;
}

// Spreads the four nibbles into separate bytes: 0x1234 becomes 0x01030204. That leaves four empty
// bits above each, which is the room a weight of up to 16 needs.
inline uint32_t Expand4444(uint32_t p)
{
    return (p & 0x0F0Fu) | ((p & 0xF0F0u) << 12);
}
inline uint32_t Collapse4444(uint32_t e)
{
    return (e & 0x0F0Fu) | ((e >> 12) & 0xF0F0u);
}
// f runs from 0 to 15 here. The mask drops the fraction bits that the shift moves into the gaps.
inline uint32_t LerpExpanded4444(uint32_t a, uint32_t b, uint32_t f)
{
    return ((a * (16 - f) + b * f) >> 4) & 0x0F0F0F0Fu;
}

// Every bilinear kernel reads pixels x >> 16 and the next one. The next one
// is read only when the fraction gives it weight, so a row is never read
// past its last pixel.
template <int Bpp, class Load, class Lerp, class Store>
inline void ScaleBilinearLoop(const ScaleSpan& span, uint32_t weightShift, Load load, Lerp lerp, Store store)
{
    // Load, lerp and store define the working form of a pixel; the loop handles only position and
    // weights. Both rows are read even when yFraction is 0, so row1 must point to a readable row
    // in every case.
    const uint8_t* row0 = static_cast<const uint8_t*>(span.row0);
    const uint8_t* row1 = static_cast<const uint8_t*>(span.row1);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    // The shift cuts the 16-bit fraction to the weight range the lerp takes: 8 gives 0 to 255, 11
    // gives 0 to 31 and 12 gives 0 to 15. yFraction is not masked, so it must stay below 65536.
    const uint32_t fy = span.yFraction >> weightShift;
    uint32_t x = span.x;
    for (uint64_t i = 0; i < span.count; ++i, x += span.xStep)
    {
        const size_t ix = static_cast<size_t>(x >> 16) * Bpp;
        const uint32_t fx = (x & 0xFFFF) >> weightShift;
        const size_t next = (x & 0xFFFF) != 0 ? ix + Bpp : ix;
        // Blends along the two rows first, then between them. With x = 0x28000 and a shift of 8,
        // this mixes pixels 2 and 3 at weight 128. Every step rounds down.
        const auto top = lerp(load(row0 + ix), load(row0 + next), fx);
        const auto bottom = lerp(load(row1 + ix), load(row1 + next), fx);
        store(destination + i * Bpp, lerp(top, bottom, fy));
    }
}

void ScaleBilinear8(const ScaleSpan& span)
{
    ScaleBilinearLoop<1>(
        span, 8, [](const uint8_t* p) { return static_cast<uint32_t>(*p); }, LerpByte,
        [](uint8_t* p, uint32_t v) { *p = static_cast<uint8_t>(v); });
}

// Blends the three bytes one by one, which makes it fit both channel orders, RGB24 and BGR24.
void ScaleBilinear24(const ScaleSpan& span)
{
    struct Triple
    {
        uint32_t c[3];
    };
    ScaleBilinearLoop<3>(
        span, 8,
        [](const uint8_t* p) {
            return Triple{{p[0], p[1], p[2]}};
        },
        [](const Triple& a, const Triple& b, uint32_t f) {
            return Triple{
                {LerpByte(a.c[0], b.c[0], f), LerpByte(a.c[1], b.c[1], f), LerpByte(a.c[2], b.c[2], f)}};
        },
        [](uint8_t* p, const Triple& v)
        {
            p[0] = static_cast<uint8_t>(v.c[0]);
            p[1] = static_cast<uint8_t>(v.c[1]);
            p[2] = static_cast<uint8_t>(v.c[2]);
        });
}

// Serves all four 4-byte integer formats, since the packed blend treats every byte alike.
void ScaleBilinear32(const ScaleSpan& span)
{
    ScaleBilinearLoop<4>(span, 8, LoadWord<4>, LerpPacked32, StoreWord<4>);
}

// The fraction keeps only its top five bits, as many as the gaps in the expanded form can take;
// all three channels share that weight.
void ScaleBilinear565(const ScaleSpan& span)
{
    ScaleBilinearLoop<2>(
        span, 11, [](const uint8_t* p) { return Expand565(LoadWord<2>(p)); }, LerpExpanded565,
        [](uint8_t* p, uint32_t e) { StoreWord<2>(p, Collapse565(e)); });
}

// Four bits of fraction remain, so there are 16 steps between two pixels. Nibbles are treated
// alike, so ARGB4444 and RGBA4444 share the kernel.
void ScaleBilinear4444(const ScaleSpan& span)
{
    ScaleBilinearLoop<2>(
        span, 12, [](const uint8_t* p) { return Expand4444(LoadWord<2>(p)); }, LerpExpanded4444,
        [](uint8_t* p, uint32_t e) { StoreWord<2>(p, Collapse4444(e)); });
}

// ---- Float and half formats -------------------------------------------------

struct FloatTraits
{
    bool half;
    int components;
    int r, g, b, a; // component index, -1 when absent
};

// The indices count components, not bytes, in memory order: ARGBFloat has alpha at 0 and red at 1.
// Zero components marks a format outside the float family.
constexpr FloatTraits GetFloatTraits(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatRFloat:
        return {false, 1, 0, -1, -1, -1};
    case kTexFormatRGFloat:
        return {false, 2, 0, 1, -1, -1};
    case kTexFormatRGBFloat:
        return {false, 3, 0, 1, 2, -1};
    case kTexFormatRGBAFloat:
        return {false, 4, 0, 1, 2, 3};
    case kTexFormatARGBFloat:
        return {false, 4, 1, 2, 3, 0};
    case kTexFormatRHalf:
        return {true, 1, 0, -1, -1, -1};
    case kTexFormatRGHalf:
        return {true, 2, 0, 1, -1, -1};
    case kTexFormatRGBAHalf:
        return {true, 4, 0, 1, 2, 3};
    default:
        return {false, 0, -1, -1, -1, -1};
    }
}

// A missing channel reads as 1, colour as well as alpha, so an RFloat pixel of 0.5 loads as (0.5,
// 1, 1, 1). This differs from the integer formats, where a missing colour is 0. The copies through
// memcpy need no alignment.
template <TextureFormat F> inline void LoadRGBA(const uint8_t* pixel, float rgba[4], const float* halfTable)
{
    constexpr FloatTraits t = GetFloatTraits(F);
    constexpr int indices[4] = {t.r, t.g, t.b, t.a};
    for (int c = 0; c < 4; ++c)
    {
        if (indices[c] < 0)
            rgba[c] = 1.0f;
        else if constexpr (t.half)
        {
            uint16_t h;
            std::memcpy(&h, pixel + indices[c] * 2, 2);
            rgba[c] = halfTable[h];
        }
        else
            std::memcpy(&rgba[c], pixel + indices[c] * 4, 4);
    }
}

// Channels the format lacks are dropped. Values are not clamped, so floats outside 0 to 1 are
// kept.
template <TextureFormat F> inline void StoreRGBA(uint8_t* pixel, const float rgba[4])
{
    constexpr FloatTraits t = GetFloatTraits(F);
    constexpr int indices[4] = {t.r, t.g, t.b, t.a};
    for (int c = 0; c < 4; ++c)
    {
        if (indices[c] < 0)
            continue;
        if constexpr (t.half)
        {
            const uint16_t h = FloatToHalf(rgba[c]);
            std::memcpy(pixel + indices[c] * 2, &h, 2);
        }
        else
            std::memcpy(pixel + indices[c] * 4, &rgba[c], 4);
    }
}

// Bytes per pixel: four halves take 8, three floats take 12.
template <TextureFormat F> constexpr int FloatBpp()
{
    constexpr FloatTraits t = GetFloatTraits(F);
    return t.components * (t.half ? 2 : 4);
}

// Whether a half format's channels lie in the same order as a float format's.
constexpr bool IsHalfWideningOf(FloatTraits from, FloatTraits to)
{
    // The layouts must agree in every index, so RGBAHalf to RGBAFloat qualifies, but RGBAHalf to
    // ARGBFloat does not, as its alpha moves to the front.
    return from.half && !to.half && from.components == to.components && from.r == to.r && from.g == to.g &&
           from.b == to.b && from.a == to.a;
}

// Goes through a full RGBA pixel in the general case, which fills missing channels and reorders
// the rest.
template <TextureFormat Src, TextureFormat Dst> void ConvertFloat(const PixelSpan& span)
{
    const uint8_t* source = static_cast<const uint8_t*>(span.source);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    const float* halfTable = GetHalfToFloatTable();
    if constexpr (IsHalfWideningOf(GetFloatTraits(Src), GetFloatTraits(Dst)))
    {
        // Same channels in the same places: one table lookup per value.
        const uint64_t values = span.count * GetFloatTraits(Src).components;
        // These typed pointers read and write directly, so on this path the source must be aligned
        // for 16-bit values and the destination for floats.
        const uint16_t* in = static_cast<const uint16_t*>(span.source);
        float* out = static_cast<float*>(span.destination);
        for (uint64_t i = 0; i < values; ++i)
            out[i] = halfTable[in[i]];
        return;
    }
    for (uint64_t i = 0; i < span.count; ++i)
    {
        float rgba[4];
        LoadRGBA<Src>(source + i * FloatBpp<Src>(), rgba, halfTable);
        StoreRGBA<Dst>(destination + i * FloatBpp<Dst>(), rgba);
    }
}

// About 1/255, so that a byte is scaled with a multiplication: 128 becomes roughly 0.502.
constexpr float kByteToFloat = 0.003921569f;

template <TextureFormat Dst> void ConvertARGB32ToFloat(const PixelSpan& span)
{
    const uint8_t* source = static_cast<const uint8_t*>(span.source);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    for (uint64_t i = 0; i < span.count; ++i)
    {
        const uint8_t* p = source + i * 4;
        // ARGB32 has alpha in byte 0, while the float pixel has it last, hence the shifted
        // indices.
        const float rgba[4] = {p[1] * kByteToFloat, p[2] * kByteToFloat, p[3] * kByteToFloat,
                               p[0] * kByteToFloat};
        StoreRGBA<Dst>(destination + i * FloatBpp<Dst>(), rgba);
    }
}

// The range tests come before the cast because converting NaN or an out-of-range float to an
// integer is undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
inline uint8_t FloatToByte(float x)
{
    if (!(x >= 0.0f)) // negative or NaN
        return 0;
    if (x > 1.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<unsigned>(x * 255.0f + 0.5f));
}

template <TextureFormat Src> void ConvertFloatToARGB32(const PixelSpan& span)
{
    const uint8_t* source = static_cast<const uint8_t*>(span.source);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    const float* halfTable = GetHalfToFloatTable();
    for (uint64_t i = 0; i < span.count; ++i)
    {
        float rgba[4];
        LoadRGBA<Src>(source + i * FloatBpp<Src>(), rgba, halfTable);
        uint8_t* p = destination + i * 4;
        // Alpha moves back to the front. Channels missing from the source were loaded as 1, so an
        // RFloat pixel of 0.5 is stored as the bytes 255, 128, 255, 255.
        p[0] = FloatToByte(rgba[3]);
        p[1] = FloatToByte(rgba[0]);
        p[2] = FloatToByte(rgba[1]);
        p[3] = FloatToByte(rgba[2]);
    }
}

// Interpolates component by component in memory order, so the channel order plays no part. The
// weights keep all 16 fraction bits, unlike in the integer kernels. As there, row1 is read even
// when its weight is 0.
template <TextureFormat F> void ScaleBilinearFloat(const ScaleSpan& span)
{
    constexpr FloatTraits t = GetFloatTraits(F);
    constexpr int bpp = FloatBpp<F>();
    // The engine's truncating conversion stores interpolated halves; one
    // converter per thread keeps its lazily built tables private.
    static thread_local FloatToHalfConverter converter;
    const float* halfTable = GetHalfToFloatTable();
    const uint8_t* row0 = static_cast<const uint8_t*>(span.row0);
    const uint8_t* row1 = static_cast<const uint8_t*>(span.row1);
    uint8_t* destination = static_cast<uint8_t*>(span.destination);
    const float fy = static_cast<float>(span.yFraction & 0xFFFF) / 65536.0f;
    uint32_t x = span.x;
    for (uint64_t i = 0; i < span.count; ++i, x += span.xStep)
    {
        const size_t ix = static_cast<size_t>(x >> 16) * bpp;
        // At a whole position the pixel stands in for its own neighbour, which keeps the last
        // pixel of a row from reading beyond it.
        const size_t next = (x & 0xFFFF) != 0 ? ix + bpp : ix;
        const float fx = static_cast<float>(x & 0xFFFF) / 65536.0f;
        for (int c = 0; c < t.components; ++c)
        {
            float a, b, cc, d;
            if constexpr (t.half)
            {
                uint16_t h;
                std::memcpy(&h, row0 + ix + c * 2, 2);
                a = halfTable[h];
                std::memcpy(&h, row0 + next + c * 2, 2);
                b = halfTable[h];
                std::memcpy(&h, row1 + ix + c * 2, 2);
                cc = halfTable[h];
                std::memcpy(&h, row1 + next + c * 2, 2);
                d = halfTable[h];
            }
            else
            {
                std::memcpy(&a, row0 + ix + c * 4, 4);
                std::memcpy(&b, row0 + next + c * 4, 4);
                std::memcpy(&cc, row1 + ix + c * 4, 4);
                std::memcpy(&d, row1 + next + c * 4, 4);
            }
            // With fx = 0.5 and fy = 0.25, neighbours 1 and 3 above and 5 and 7 below give 0.75 *
            // 2 + 0.25 * 6 = 3.
            const float value = (1.0f - fy) * ((1.0f - fx) * a + fx * b) + fy * ((1.0f - fx) * cc + fx * d);
            if constexpr (t.half)
            {
                const uint16_t h = converter.Convert(value);
                std::memcpy(destination + i * bpp + c * 2, &h, 2);
            }
            else
                std::memcpy(destination + i * bpp + c * 4, &value, 4);
        }
    }
}

// The position here is the index into kFloatTable and into the three arrays of kPerFloatFormat, so
// order and count must stay in step with the tables built from it.
constexpr TextureFormat kFloatFormats[8] = {
    kTexFormatRFloat,    kTexFormatRGFloat, kTexFormatRGBFloat, kTexFormatRGBAFloat,
    kTexFormatARGBFloat, kTexFormatRHalf,   kTexFormatRGHalf,   kTexFormatRGBAHalf,
};

int FloatIndex(TextureFormat format)
{
    for (int i = 0; i < 8; ++i)
        if (kFloatFormats[i] == format)
            return i;
    return -1;
}

// A format paired with itself gets null, because there is nothing to convert.
template <int S, int D> constexpr PixelConversionKernel FloatPair()
{
    if constexpr (S == D)
        return nullptr;
    else
        return &ConvertFloat<kFloatFormats[S], kFloatFormats[D]>;
}

template <int S, int... D>
constexpr std::array<PixelConversionKernel, 8> MakeFloatRow(std::integer_sequence<int, D...>)
{
    return {FloatPair<S, D>()...};
}

template <int... S>
constexpr std::array<std::array<PixelConversionKernel, 8>, 8>
MakeFloatTable(std::integer_sequence<int, S...> rows)
{
    return {MakeFloatRow<S>(rows)...};
}

// Indexed by source, then destination, with null on the diagonal.
constexpr auto kFloatTable = MakeFloatTable(std::make_integer_sequence<int, 8>());

template <int... I> constexpr auto MakePerFloatFormat(std::integer_sequence<int, I...>)
{
    // Three parallel arrays, each indexed by FloatIndex: conversion from ARGB32, conversion to it,
    // and bilinear scaling within the format.
    struct PerFormat
    {
        PixelConversionKernel fromARGB32[8];
        PixelConversionKernel toARGB32[8];
        PixelScaleKernel bilinear[8];
    };
    return PerFormat{{&ConvertARGB32ToFloat<kFloatFormats[I]>...},
                     {&ConvertFloatToARGB32<kFloatFormats[I]>...},
                     {&ScaleBilinearFloat<kFloatFormats[I]>...}};
}

constexpr auto kPerFloatFormat = MakePerFloatFormat(std::make_integer_sequence<int, 8>());
} // namespace

// True for exactly the formats that have a place in the fused table.
bool IsIntegerBlitFormat(TextureFormat format)
{
    for (TextureFormat f : kIntegerFormats)
        if (f == format)
            return true;
    return false;
}

// ABGR32 and Luminance8 are answered here, with the sizes their integer layouts use; other formats
// are passed on to GetBytesPerPixel.
int32_t GetKernelBytesPerPixel(TextureFormat format)
{
    if (format == kTexFormatABGR32)
        return 4;
    if (format == kTexFormatLuminance8)
        return 1;
    return GetBytesPerPixel(format);
}

// The table is static, so the pointer stays valid after the call. Callers add column 0 for red, 1
// for green and 2 for blue.
const uint8_t (*GetLumaTable())[4]
{
    return GetLuma().m_Entries;
}

// Mode 0 looks up a conversion at equal size, 1 a nearest and 2 a bilinear scaler. The scalers
// depend on the source format alone and do not convert; the destination matters only in mode 0.
// When nothing fits, or the mode is another number, the result is returned as it was constructed.
BlitKernel GetBlitKernel(TextureFormat source, TextureFormat destination, int mode)
{
    BlitKernel result;
    if (mode == 0)
    {
        // Pairs appear once in the table, so running on after a match changes nothing. A pair that
        // is not listed, such as Luminance8 to Alpha8, leaves convert unset.
        for (const ConversionEntry& entry : kConversionTable)
            if (entry.source == source && entry.destination == destination)
                result.convert = entry.kernel;
        return result;
    }
    if (mode == 1)
    {
        // Nearest kernels copy whole pixels and never look at the format.
        switch (GetKernelBytesPerPixel(source))
        {
        case 1:
            result.scale = &ScaleNearest<1>;
            break;
        case 2:
            result.scale = &ScaleNearest<2>;
            break;
        case 3:
            result.scale = &ScaleNearest<3>;
            break;
        case 4:
            result.scale = &ScaleNearest<4>;
            break;
        // Pixels of other sizes, such as four floats at 16 bytes, have no nearest kernel.
        default:
            break;
        }
        return result;
    }
    if (mode == 2)
    {
        switch (source)
        {
        case kTexFormatLuminance8:
        case kTexFormatAlpha8:
            result.scale = &ScaleBilinear8;
            break;
        case kTexFormatRGB565:
            result.scale = &ScaleBilinear565;
            break;
        case kTexFormatRGB24:
        case kTexFormatBGR24:
            result.scale = &ScaleBilinear24;
            break;
        case kTexFormatARGB4444:
        case kTexFormatRGBA4444:
            result.scale = &ScaleBilinear4444;
            break;
        case kTexFormatARGB32:
        case kTexFormatABGR32:
        case kTexFormatBGRA32:
        case kTexFormatRGBA32:
            result.scale = &ScaleBilinear32;
            break;
        default:
        {
            // Formats outside the integer list may still be float or half ones; if not, the index
            // is -1 and scale stays unset.
            const int index = FloatIndex(source);
            if (index >= 0)
                result.scale = kPerFloatFormat.bilinear[index];
            break;
        }
        }
    }
    return result;
}

// Covers all pairs of different integer formats, including those without a direct kernel, in a
// single pass. Equal formats and formats outside the list give null.
PixelConversionKernel GetFusedConversionKernel(TextureFormat source, TextureFormat destination)
{
    const int s = IntegerIndex(source);
    const int d = IntegerIndex(destination);
    return s >= 0 && d >= 0 && s != d ? kFusedTable[s][d] : nullptr;
}

// Handles float to float first, then the two bridges to and from ARGB32. ARGB32 is the only
// integer format accepted, so others must be converted to or from it in a step of their own. Null
// also comes back when both formats are the same.
PixelConversionKernel GetFloatConversionKernel(TextureFormat source, TextureFormat destination)
{
    const int s = FloatIndex(source);
    const int d = FloatIndex(destination);
    if (s >= 0 && d >= 0)
        return kFloatTable[s][d];
    if (source == kTexFormatARGB32 && d >= 0)
        return kPerFloatFormat.fromARGB32[d];
    if (s >= 0 && destination == kTexFormatARGB32)
        return kPerFloatFormat.toARGB32[s];
    return nullptr;
}
} // namespace Nuvra
