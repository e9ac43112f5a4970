/*
 * Unpacks ETC2 blocks of 4x4 pixels into rows of four-byte RGBA pixels. The public decoders differ
 * only in the kind they hand to DecodeETCBlocks, which walks the blocks, clips each to the
 * destination and reads its bytes as 64-bit words. DecodeColorBlock picks a mode from the colour
 * word and passes it to the decoder for that mode; for RGBA data a second word then replaces the
 * alpha. Nothing is kept between calls. Callers must supply input for every source block and an
 * output of destinationWidth * destinationHeight * 4 bytes.
 */
#include "Runtime/Textures/ETCDecoder.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kBlockSide = 4;

// Intensity modifiers of the individual and differential modes, by table
// codeword: {small, large}.
constexpr int32_t kModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},  {13, 42},
                                      {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Distances of the T and H modes.
constexpr int32_t kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// EAC alpha modifiers by table index.
constexpr int32_t kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// The first byte ends up in bits 63 to 56, so the bit positions used by the decoders hold on any
// host byte order.
uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Both ends are inclusive: Bits(block, 63, 59) gives the top five bits. The field must be narrower
// than 64 bits, or the shift that builds the mask would be undefined.
uint32_t Bits(uint64_t value, int high, int low)
{
    return static_cast<uint32_t>((value >> low) & ((uint64_t(1) << (high - low + 1)) - 1));
}

uint8_t Clamp255(int32_t v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The Extend functions widen a field to 8 bits by repeating its top bits at the bottom, so zero
// stays 0 and the largest value becomes 255. Here 10 becomes 170; in Extend5, 16 becomes 128 | 4 =
// 132.
int32_t Extend4(uint32_t v)
{
    return static_cast<int32_t>(v * 17);
}
int32_t Extend5(uint32_t v)
{
    return static_cast<int32_t>((v << 3) | (v >> 2));
}
int32_t Extend6(uint32_t v)
{
    return static_cast<int32_t>((v << 2) | (v >> 4));
}
int32_t Extend7(uint32_t v)
{
    return static_cast<int32_t>((v << 1) | (v >> 6));
}

struct RGB
{
    int32_t r, g, b;
};

// The 2-bit index of pixel (x, y): pixels run down the columns, the high
// bits in the upper half of the low word.
uint32_t PixelIndex(uint64_t block, int32_t x, int32_t y)
{
    // Pixel (1, 2) has bit 6, so its index takes its high bit from bit 22 and its low bit from bit
    // 6.
    const int bit = x * 4 + y;
    return (((block >> (16 + bit)) & 1) << 1) | ((block >> bit) & 1);
}

// The area one block writes: origin in the output and the columns and rows kept.
struct BlockArea
{
    uint8_t* origin;
    size_t rowBytes;
    // Between 1 and 4, like rows, because DecodeETCBlocks skips blocks that lie wholly outside the
    // destination.
    int32_t columns;
    int32_t rows;

    uint8_t* Pixel(int32_t x, int32_t y) const { return origin + size_t(y) * rowBytes + size_t(x) * 4; }
};

// Mode decoders pass colours that may fall outside 0 to 255 and pixels beyond the kept area; both
// are dealt with here, so they need no checks of their own.
void Write(const BlockArea& area, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a)
{
    if (x >= area.columns || y >= area.rows)
        return;
    uint8_t* p = area.Pixel(x, y);
    p[0] = Clamp255(r);
    p[1] = Clamp255(g);
    p[2] = Clamp255(b);
    p[3] = Clamp255(a);
}

// Blends three colours: o at pixel (0, 0), h at x = 4 and v at y = 4, the last two just outside
// the block. The sums are in quarters, and adding 2 before the shift rounds to nearest. With o.r =
// 0 and h.r = 255, pixel (3, 0) gets (765 + 2) >> 2 = 191. This mode is opaque in every format.
void DecodePlanar(uint64_t block, const BlockArea& area)
{
    const RGB o = {Extend6(Bits(block, 62, 57)), Extend7((Bits(block, 56, 56) << 6) | Bits(block, 54, 49)),
                   Extend6((Bits(block, 48, 48) << 5) | (Bits(block, 44, 43) << 3) | Bits(block, 41, 39))};
    const RGB h = {Extend6((Bits(block, 38, 34) << 1) | Bits(block, 32, 32)), Extend7(Bits(block, 31, 25)),
                   Extend6(Bits(block, 24, 19))};
    const RGB v = {Extend6(Bits(block, 18, 13)), Extend7(Bits(block, 12, 6)), Extend6(Bits(block, 5, 0))};
    for (int32_t y = 0; y < kBlockSide; ++y)
        for (int32_t x = 0; x < kBlockSide; ++x)
            Write(area, x, y, (x * (h.r - o.r) + y * (v.r - o.r) + 4 * o.r + 2) >> 2,
                  (x * (h.g - o.g) + y * (v.g - o.g) + 4 * o.g + 2) >> 2,
                  (x * (h.b - o.b) + y * (v.b - o.b) + 4 * o.b + 2) >> 2, 255);
}

// T and H modes: four paint colours chosen per pixel by its index; with
// punch-through and the opaque bit clear, index 2 is transparent black.
void DecodePaint(uint64_t block, const BlockArea& area, const RGB paint[4], bool transparentIndex2)
{
    for (int32_t y = 0; y < kBlockSide; ++y)
        for (int32_t x = 0; x < kBlockSide; ++x)
        {
            const uint32_t index = PixelIndex(block, x, y);
            if (transparentIndex2 && index == 2)
                Write(area, x, y, 0, 0, 0, 0);
            else
                Write(area, x, y, paint[index].r, paint[index].g, paint[index].b, 255);
        }
}

void DecodeT(uint64_t block, const BlockArea& area, bool transparentIndex2)
{
    const RGB c1 = {Extend4((Bits(block, 60, 59) << 2) | Bits(block, 57, 56)), Extend4(Bits(block, 55, 52)),
                    Extend4(Bits(block, 51, 48))};
    const RGB c2 = {Extend4(Bits(block, 47, 44)), Extend4(Bits(block, 43, 40)), Extend4(Bits(block, 39, 36))};
    // Bit 33 is left out of the distance code because it is the differential or opaque flag. Bits
    // 35 to 34 holding 2 and bit 32 set give entry 5, a distance of 32.
    const int32_t d = kDistances[(Bits(block, 35, 34) << 1) | Bits(block, 32, 32)];
    const RGB paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaint(block, area, paint, transparentIndex2);
}

void DecodeH(uint64_t block, const BlockArea& area, bool transparentIndex2)
{
    const uint32_t r1 = Bits(block, 62, 59);
    const uint32_t g1 = (Bits(block, 58, 56) << 1) | Bits(block, 52, 52);
    const uint32_t b1 = (Bits(block, 51, 51) << 3) | Bits(block, 49, 47);
    const uint32_t r2 = Bits(block, 46, 43);
    const uint32_t g2 = Bits(block, 42, 39);
    const uint32_t b2 = Bits(block, 38, 35);
    // The lowest bit of the distance code is not stored but comes from the order of the two
    // colours, compared as 12-bit numbers; equal colours count as 1. With bit 34 set, bit 32 clear
    // and the first colour smaller, the code is 4 and the distance 23.
    const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    const int32_t d = kDistances[(Bits(block, 34, 34) << 2) | (Bits(block, 32, 32) << 1) | order];
    const RGB c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const RGB c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const RGB paint[4] = {{c1.r + d, c1.g + d, c1.b + d},
                          {c1.r - d, c1.g - d, c1.b - d},
                          {c2.r + d, c2.g + d, c2.b + d},
                          {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaint(block, area, paint, transparentIndex2);
}

// Individual and differential modes: two sub-blocks, each a base colour with
// an intensity table. Punch-through blocks with the opaque bit clear use a
// zero modifier for index 0 and make index 2 transparent.
void DecodeSubBlocks(uint64_t block, const BlockArea& area, const RGB base[2], bool punchThrough)
{
    const uint32_t tables[2] = {Bits(block, 39, 37), Bits(block, 36, 34)};
    const bool flip = Bits(block, 32, 32) != 0;
    for (int32_t y = 0; y < kBlockSide; ++y)
        for (int32_t x = 0; x < kBlockSide; ++x)
        {
            // The flip bit splits the block into top and bottom halves; otherwise the halves are
            // left and right.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const uint32_t index = PixelIndex(block, x, y);
            if (punchThrough && index == 2)
            {
                Write(area, x, y, 0, 0, 0, 0);
                continue;
            }
            const int32_t* m = kModifiers[tables[sub]];
            // The low index bit picks the large modifier and the high bit negates it. With table
            // 2, index 3 gives -29, so a base of 20 becomes -9 and is written as 0.
            int32_t modifier = (index & 1) ? m[1] : m[0];
            if (index & 2)
                modifier = -modifier;
            if (punchThrough && index == 0)
                modifier = 0;
            Write(area, x, y, base[sub].r + modifier, base[sub].g + modifier, base[sub].b + modifier, 255);
        }
}

int32_t SignExtend3(uint32_t v)
{
    // Moves the 3-bit sign to the top of the word and shifts it back down: 5 becomes -3, giving a
    // range of -4 to 3.
    return static_cast<int32_t>(v << 29) >> 29;
}

void DecodeColorBlock(uint64_t block, const BlockArea& area, bool punchThroughFormat)
{
    // In the punch-through format the differential bit is the opaque bit and
    // every block is differential.
    const bool flagBit = Bits(block, 33, 33) != 0;
    const bool differential = punchThroughFormat || flagBit;
    const bool transparent = punchThroughFormat && !flagBit;
    if (!differential)
    {
        const RGB base[2] = {
            {Extend4(Bits(block, 63, 60)), Extend4(Bits(block, 55, 52)), Extend4(Bits(block, 47, 44))},
            {Extend4(Bits(block, 59, 56)), Extend4(Bits(block, 51, 48)), Extend4(Bits(block, 43, 40))}};
        DecodeSubBlocks(block, area, base, false);
        return;
    }
    const int32_t r = static_cast<int32_t>(Bits(block, 63, 59));
    const int32_t g = static_cast<int32_t>(Bits(block, 55, 51));
    const int32_t b = static_cast<int32_t>(Bits(block, 47, 43));
    // The second base colour is stored as a small difference from the first. The sums stay
    // unclamped because the range tests below rely on them: red 30 plus 3 gives 33, which selects
    // T. Red is tested before green and green before blue, so the first overflow decides.
    const int32_t r2 = r + SignExtend3(Bits(block, 58, 56));
    const int32_t g2 = g + SignExtend3(Bits(block, 50, 48));
    const int32_t b2 = b + SignExtend3(Bits(block, 42, 40));
    // Overflow of a sum selects the modes ETC1 never produces.
    if (r2 < 0 || r2 > 31)
        return DecodeT(block, area, transparent);
    if (g2 < 0 || g2 > 31)
        return DecodeH(block, area, transparent);
    if (b2 < 0 || b2 > 31)
        return DecodePlanar(block, area);
    const RGB base[2] = {{Extend5(uint32_t(r)), Extend5(uint32_t(g)), Extend5(uint32_t(b))},
                         {Extend5(uint32_t(r2)), Extend5(uint32_t(g2)), Extend5(uint32_t(b2))}};
    DecodeSubBlocks(block, area, base, transparent);
}

// Replaces only the alpha byte, adding a scaled table entry to the base. With base 100, multiplier
// 3, table 0 and index 3 the result is 100 - 45 = 55. A multiplier of 0 gives the whole block the
// base alpha.
void DecodeAlphaBlock(uint64_t block, const BlockArea& area)
{
    const int32_t base = static_cast<int32_t>(Bits(block, 63, 56));
    const int32_t multiplier = static_cast<int32_t>(Bits(block, 55, 52));
    const int32_t* table = kAlphaModifiers[Bits(block, 51, 48)];
    for (int32_t x = 0; x < kBlockSide; ++x)
        for (int32_t y = 0; y < kBlockSide; ++y)
        {
            if (x >= area.columns || y >= area.rows)
                continue;
            // Indices are three bits each, running down the columns from bit 47: pixel (0, 0) uses
            // bits 47 to 45 and pixel (3, 3) bits 2 to 0.
            const uint32_t index = Bits(block, 47 - 12 * x - 3 * y, 45 - 12 * x - 3 * y);
            area.Pixel(x, y)[3] = Clamp255(base + table[index] * multiplier);
        }
}

enum class ETCKind
{
    kRGB,
    kPunchThrough,
    kRGBA,
};

void DecodeETCBlocks(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                     int32_t destinationHeight, ETCKind kind)
{
    if (width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return;
    // Partial blocks are stored whole, so a width of 5 takes two blocks. The count comes from the
    // source size, as it sets where each block lies in the data, even when the destination is
    // smaller.
    const int32_t blocksAcross = (width + kBlockSide - 1) / kBlockSide;
    const int32_t blocksDown = (height + kBlockSide - 1) / kBlockSide;
    const size_t blockBytes = kind == ETCKind::kRGBA ? 16 : 8;
    const size_t rowBytes = size_t(destinationWidth) * 4;
    for (int32_t by = 0; by < blocksDown; ++by)
    {
        const int32_t rows = std::min(kBlockSide, destinationHeight - by * kBlockSide);
        for (int32_t bx = 0; bx < blocksAcross; ++bx)
        {
            const uint8_t* block = data + (size_t(by) * blocksAcross + bx) * blockBytes;
            // For a destination 5 wide, the second block keeps 5 - 4 = 1 column.
            const int32_t columns = std::min(kBlockSide, destinationWidth - bx * kBlockSide);
            if (rows <= 0 || columns <= 0)
                continue;
            const BlockArea area = {output + size_t(by) * kBlockSide * rowBytes + size_t(bx) * kBlockSide * 4,
                                    rowBytes, columns, rows};
            if (kind == ETCKind::kRGBA)
            {
                // The alpha word comes first in the data but must be decoded last, since the
                // colour decoder writes alpha 255 to every kept pixel.
                DecodeColorBlock(ReadBigEndian64(block + 8), area, false);
                DecodeAlphaBlock(ReadBigEndian64(block), area);
            }
            else
                DecodeColorBlock(ReadBigEndian64(block), area, kind == ETCKind::kPunchThrough);
        }
    }
}
} // namespace

// Rounds both sides up to whole blocks: 5x5 at 8 bytes per block needs 2 * 2 * 8 = 32 bytes. An
// empty or negative size needs none.
size_t GetETCDataSize(int32_t width, int32_t height, int32_t bytesPerBlock)
{
    if (width <= 0 || height <= 0)
        return 0;
    return size_t((width + 3) / 4) * size_t((height + 3) / 4) * size_t(bytesPerBlock);
}

// Reads 8 bytes per block and gives every pixel alpha 255.
void DecodeETC2RGB(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                   int32_t destinationHeight)
{
    DecodeETCBlocks(output, data, width, height, destinationWidth, destinationHeight, ETCKind::kRGB);
}

// Also 8 bytes per block, with each pixel's alpha either 0 or 255; transparent pixels are written
// as black.
void DecodeETC2RGBA1(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                     int32_t destinationHeight)
{
    DecodeETCBlocks(output, data, width, height, destinationWidth, destinationHeight, ETCKind::kPunchThrough);
}

// Reads 16 bytes per block, alpha word before colour word.
void DecodeETC2RGBA8(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                     int32_t destinationHeight)
{
    DecodeETCBlocks(output, data, width, height, destinationWidth, destinationHeight, ETCKind::kRGBA);
}
} // namespace Nuvra
