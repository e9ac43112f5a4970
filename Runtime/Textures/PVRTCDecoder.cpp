/*
 * Decodes in two passes. Building a PVRTCImage copies the twiddled blocks into plain row order and
 * works out one blend weight per pixel for the whole grid; DecodePixel then interpolates the two
 * block colours at a pixel and mixes them by that weight. The weights come first because some of
 * them are averages of neighbouring pixels, possibly in other blocks. DecodePVRTC checks the grid
 * and the data length before any of this, and the classes below rely on those checks.
 */
#include "Runtime/Textures/PVRTCDecoder.h"

#include "Runtime/Core/Utilities/TwiddledIndex.h"

#include <algorithm>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kMinGrid = 2;
constexpr int32_t kBlockBytes = 8;
constexpr int32_t kWeightScale = 8;
// Marks a 2-bit mode pixel whose weight comes from its neighbours.
constexpr int8_t kInterpolated = -1;
// Marks a punch-through pixel of the 4-bit mode (weight 4, alpha 0).
constexpr int8_t kPunchThrough = -2;

// Subtracting 1 flips the lowest set bit and all bits below it, so only a single-bit value ands to
// zero: 8 & 7 is 0, but 6 & 5 is 4. Zero and negative values are refused first.
bool IsPowerOfTwo(int32_t v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

// A block colour widened to 5 bits per colour channel and 4 bits of alpha.
struct Colour
{
    int32_t r, g, b, a;
};

// Bit 15 picks the opaque layout; otherwise three alpha bits take room from the colour channels.
// Colour A has one blue bit fewer than colour B in both layouts, because its bit 0 is the block's
// mode flag, which BuildWeights reads.
Colour UnpackColour(uint32_t bits16, bool isColourB)
{
    Colour c;
    if (bits16 & 0x8000)
    {
        c.r = (bits16 >> 10) & 0x1F;
        c.g = (bits16 >> 5) & 0x1F;
        if (isColourB)
            c.b = bits16 & 0x1F;
        else
        {
            // Repeating the top bit keeps the full range: 15 becomes 31 and 9 (1001) becomes 19
            // (10011).
            const int32_t b4 = (bits16 >> 1) & 0xF;
            c.b = (b4 << 1) | (b4 >> 3);
        }
        c.a = 0xF;
        return c;
    }
    const int32_t r4 = (bits16 >> 8) & 0xF;
    const int32_t g4 = (bits16 >> 4) & 0xF;
    c.r = (r4 << 1) | (r4 >> 3);
    c.g = (g4 << 1) | (g4 >> 3);
    if (isColourB)
    {
        const int32_t b4 = bits16 & 0xF;
        c.b = (b4 << 1) | (b4 >> 3);
    }
    else
    {
        const int32_t b3 = (bits16 >> 1) & 0x7;
        // Three bits are widened to five in the same way: 7 becomes 31 and 5 (101) becomes 22
        // (10110).
        c.b = (b3 << 2) | (b3 >> 1);
    }
    // Three bits shifted up reach at most 14, so this layout never gives the full alpha of 15 that
    // the opaque one has.
    c.a = ((bits16 >> 12) & 0x7) << 1;
    return c;
}

struct Block
{
    uint32_t modulation;
    uint32_t colours;
};

uint32_t ReadLittleEndian32(const uint8_t* p)
{
    // Assembling the word from bytes gives the same value on any host and needs no alignment of
    // the data.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Holds its own copy of the blocks, so the compressed data is needed only during construction.
// Both grid sides must be powers of two and the data must hold across x down blocks.
class PVRTCImage
{
public:
    PVRTCImage(const uint8_t* data, int32_t across, int32_t down, bool twoBit)
        : m_Across(across), m_Down(down), m_TwoBit(twoBit), m_BlockWidth(twoBit ? 8 : 4)
    {
        m_Blocks.resize(size_t(across) * down);
        for (int32_t y = 0; y < down; ++y)
            for (int32_t x = 0; x < across; ++x)
            {
                const uint8_t* p = data + size_t(TwiddledIndex(x, y, across, down)) * kBlockBytes;
                m_Blocks[size_t(y) * across + x] = {ReadLittleEndian32(p), ReadLittleEndian32(p + 4)};
            }
        BuildWeights();
    }

    int32_t Width() const { return m_Across * m_BlockWidth; }
    int32_t Height() const { return m_Down * 4; }

    void DecodePixel(int32_t x, int32_t y, uint8_t* out) const
    {
        // Block colours sit at block centres: the pixel lies between the
        // blocks whose centres surround it, wrapping around the grid.
        const int32_t px = x - m_BlockWidth / 2;
        const int32_t py = y - 2;
        // In the 4-bit mode x = 0 gives px = -2, so bx0 is -1 and fx is 2: the pixel lies halfway
        // between the last block of the row and block 0. Rounding down keeps fx and fy from going
        // negative.
        const int32_t bx0 = FloorDiv(px, m_BlockWidth);
        const int32_t by0 = FloorDiv(py, 4);
        const int32_t fx = px - bx0 * m_BlockWidth;
        const int32_t fy = py - by0 * 4;
        const Block& p = BlockAt(bx0, by0);
        const Block& q = BlockAt(bx0 + 1, by0);
        const Block& r = BlockAt(bx0, by0 + 1);
        const Block& s = BlockAt(bx0 + 1, by0 + 1);
        // The four weights always add up to block width x 4, which is the total divided out below:
        // 16 in the 4-bit mode, 32 in the 2-bit mode.
        const int32_t wp = (m_BlockWidth - fx) * (4 - fy);
        const int32_t wq = fx * (4 - fy);
        const int32_t wr = (m_BlockWidth - fx) * fy;
        const int32_t ws = fx * fy;
        const int32_t total = m_BlockWidth * 4;
        int32_t a[4];
        int32_t b[4];
        for (int colour = 0; colour < 2; ++colour)
        {
            const Colour cp = UnpackColour(Half(p, colour), colour == 1);
            const Colour cq = UnpackColour(Half(q, colour), colour == 1);
            const Colour cr = UnpackColour(Half(r, colour), colour == 1);
            const Colour cs = UnpackColour(Half(s, colour), colour == 1);
            int32_t* dst = colour == 0 ? a : b;
            const int32_t channels[4][4] = {{cp.r, cq.r, cr.r, cs.r},
                                            {cp.g, cq.g, cr.g, cs.g},
                                            {cp.b, cq.b, cr.b, cs.b},
                                            {cp.a, cq.a, cr.a, cs.a}};
            for (int c = 0; c < 4; ++c)
            {
                const int32_t sum = channels[c][0] * wp + channels[c][1] * wq + channels[c][2] * wr +
                                    channels[c][3] * ws;
                if (c < 3)
                {
                    // Back to 8-bit magnitude, then the low bits repeated.
                    const int32_t v = sum * 8 / total;
                    dst[c] = v + (v >> 5);
                }
                else
                {
                    // Alpha has 4 bits, so it is scaled by 16 instead of 8: a full 15 gives 240 +
                    // 15 = 255, and 14 gives 224 + 14 = 238.
                    const int32_t v = sum * 16 / total;
                    dst[c] = v + (v >> 4);
                }
            }
        }
        const int8_t weight = m_Weights[size_t(y) * Width() + x];
        // The punch-through marker is negative and must become a real weight before the blend.
        // Interpolation markers were already replaced by BuildWeights. Weight 0 gives colour A and
        // 8 gives colour B; a = 255, b = 0 with weight 3 gives 255 * 5 / 8 = 159.
        const int32_t w = weight == kPunchThrough ? 4 : weight;
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<uint8_t>(std::clamp((a[c] * (kWeightScale - w) + b[c] * w) / kWeightScale, 0, 255));
        if (weight == kPunchThrough)
            out[3] = 0;
    }

private:
    // Plain division rounds towards zero and would put -2 / 4 in block 0; this gives -1. The
    // divisor must be positive.
    static int32_t FloorDiv(int32_t v, int32_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

    const Block& BlockAt(int32_t x, int32_t y) const
    {
        // The remainder of a negative number is negative, so the size is added before the second
        // remainder: -1 in a grid 2 wide becomes 1.
        x = ((x % m_Across) + m_Across) % m_Across;
        y = ((y % m_Down) + m_Down) % m_Down;
        return m_Blocks[size_t(y) * m_Across + x];
    }

    static uint32_t Half(const Block& block, int colour)
    {
        return colour == 0 ? (block.colours & 0xFFFF) : (block.colours >> 16);
    }

    // Per-pixel modulation weights out of 8, filled block by block; 2-bit
    // mode pixels that store no value are filled from their neighbours after.
    void BuildWeights()
    {
        const int32_t width = Width();
        const int32_t height = Height();
        m_Weights.assign(size_t(width) * height, 0);
        std::vector<uint8_t> modes(size_t(width) * height, 0);
        static constexpr int8_t kStandard[4] = {0, 3, 5, 8};
        static constexpr int8_t kPunch[4] = {0, 4, kPunchThrough, 8};
        for (int32_t by = 0; by < m_Down; ++by)
            for (int32_t bx = 0; bx < m_Across; ++bx)
            {
                const Block& block = m_Blocks[size_t(by) * m_Across + bx];
                const bool modeBit = (block.colours & 1) != 0;
                for (int32_t y = 0; y < 4; ++y)
                    for (int32_t x = 0; x < m_BlockWidth; ++x)
                    {
                        // Weights lie in pixel rows across the whole image, not block by block,
                        // which lets DecodePixel and the neighbour lookups index them by x and y.
                        const size_t at = size_t(by * 4 + y) * width + size_t(bx * m_BlockWidth + x);
                        int8_t weight;
                        if (!m_TwoBit)
                        {
                            // Two bits per pixel in row order: pixel (1, 2) is number 9 and starts
                            // at bit 18.
                            const uint32_t v = (block.modulation >> (2 * (y * 4 + x))) & 3;
                            weight = modeBit ? kPunch[v] : kStandard[v];
                        }
                        else if (!modeBit)
                            weight = ((block.modulation >> (y * 8 + x)) & 1) ? 8 : 0;
                        else if (((x + y) & 1) == 0)
                        {
                            // Half of the 32 pixels store a value, in a checkerboard, so halving
                            // the pixel number packs them into 16 two-bit slots: (2, 0) uses slot
                            // 1 and (1, 1) uses slot 4.
                            const int stored = (y * 8 + x) / 2;
                            uint32_t v = (block.modulation >> (2 * stored)) & 3;
                            // The low bits of the values at (0, 0) and (4, 2)
                            // carry the block's interpolation mode instead.
                            if (stored == 0 || stored == 10)
                                v = (v & 2) ? 3 : 0;
                            weight = kStandard[v];
                        }
                        else
                        {
                            weight = kInterpolated;
                            // 0: all four neighbours, 1: horizontal, 2: vertical.
                            const uint32_t m = block.modulation;
                            // Bit 20 picks the direction only when bit 0 is set.
                            modes[at] = (m & 1) == 0 ? 0 : ((m >> 20) & 1) ? 2 : 1;
                        }
                        m_Weights[at] = weight;
                    }
            }
        if (!m_TwoBit)
            return;
        // Neighbours wrap around the image edges like the blocks do. Width and height are even, so
        // the checkerboard carries on across block borders and edges, and the four neighbours of
        // an interpolated pixel all hold a weight of their own.
        auto stored = [&](int32_t x, int32_t y) {
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
            const int8_t w = m_Weights[size_t(y) * width + x];
            return w < 0 ? 0 : int32_t(w);
        };
        // Results go into a copy, so the marker test and the lookups see only the first pass's
        // values.
        std::vector<int8_t> resolved = m_Weights;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const size_t at = size_t(y) * width + x;
                if (m_Weights[at] != kInterpolated)
                    continue;
                const int32_t h = stored(x - 1, y) + stored(x + 1, y);
                const int32_t v = stored(x, y - 1) + stored(x, y + 1);
                // The averages round to nearest: 3 and 8 give (11 + 1) / 2 = 6, and 0, 3, 5 and 8
                // give (16 + 2) / 4 = 4.
                int32_t w;
                if (modes[at] == 1)
                    w = (h + 1) / 2;
                else if (modes[at] == 2)
                    w = (v + 1) / 2;
                else
                    w = (h + v + 2) / 4;
                resolved[at] = static_cast<int8_t>(w);
            }
        m_Weights.swap(resolved);
    }

    int32_t m_Across;
    int32_t m_Down;
    bool m_TwoBit;
    int32_t m_BlockWidth;
    std::vector<Block> m_Blocks;
    std::vector<int8_t> m_Weights;
};
} // namespace

// Sizes round up to whole blocks. A 4 x 4 image in the 4-bit mode needs one block but gets a 2 x 2
// grid, so its data takes 32 bytes; negative sizes count as 0.
void GetPVRTCBlockGrid(int32_t width, int32_t height, bool twoBitMode, int32_t& blocksAcross, int32_t& blocksDown)
{
    const int32_t blockWidth = twoBitMode ? 8 : 4;
    blocksAcross = std::max((std::max(width, 0) + blockWidth - 1) / blockWidth, kMinGrid);
    blocksDown = std::max((std::max(height, 0) + 3) / 4, kMinGrid);
}

bool DecodePVRTC(uint8_t* output, const uint8_t* data, size_t dataSize, int32_t width, int32_t height,
                 int32_t destinationWidth, int32_t destinationHeight, bool twoBitMode)
{
    // An empty image succeeds before the data is looked at, so a null pointer is accepted here.
    if (height <= 0 || width <= 0)
        return true;
    int32_t across = 0;
    int32_t down = 0;
    GetPVRTCBlockGrid(width, height, twoBitMode, across, down);
    // Twiddling is defined on power-of-two grids only.
    if (!IsPowerOfTwo(across) || !IsPowerOfTwo(down) || data == nullptr ||
        dataSize < size_t(across) * size_t(down) * kBlockBytes)
        return false;
    const PVRTCImage image(data, across, down, twoBitMode);
    // A smaller destination crops the image instead of scaling it; in a larger one the extra
    // columns and rows keep their old contents.
    const int32_t columns = std::min(width, destinationWidth);
    const int32_t rows = std::min(height, destinationHeight);
    for (int32_t y = 0; y < rows; ++y)
    {
        uint8_t* row = output + size_t(y) * size_t(destinationWidth) * 4;
        for (int32_t x = 0; x < columns; ++x)
            image.DecodePixel(x, y, row + size_t(x) * 4);
    }
    return true;
}
} // namespace Nuvra
