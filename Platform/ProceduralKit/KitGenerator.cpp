/*
 * Evaluates node programs into float RGBA images and turns four chosen channels of them into a
 * chain of byte or PVRTC levels. GenerateExport drives the work: a ProgramEvaluator fixes size,
 * seed and time when built, so the images it makes for one export share one pixel count and can be
 * mixed channel by channel. Inside a program, nodes run in stored order and read the finished
 * images of earlier nodes. Values stay unclamped floats between most nodes and are brought into 0
 * to 255 only by ToByte. Smaller levels are then filtered from the bytes of the level above, not
 * from the floats.
 */
#include "Platform/ProceduralKit/KitGenerator.h"

#include "Platform/ProceduralKit/KitPVRTCEncoder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Nuvra::ProceduralKit
{
namespace
{
constexpr int32_t kChannels = 4;

using FloatImage = std::vector<float>;

// Integer hash of a lattice point: the same cell and seed give the same value in every call, which
// the tiling relies on. The shift by 8 leaves 24 bits, which a float holds exactly, so the result
// stays below 1 (at most 16777215 / 16777216).
float LatticeValue(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) * (1.0f / 16777216.0f);
}

// Has zero slope at 0 and 1, so neighbouring cells join without a visible crease; 0.25 gives
// 0.15625 and 0.5 stays 0.5.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// The remainder in C++ keeps the sign of v, hence the second step: for 8 cells, -1 gives -1, then
// 7, and 8 gives 0.
uint32_t WrapCell(int64_t v, int64_t cells)
{
    return uint32_t(((v % cells) + cells) % cells);
}

float OneOctave(float u, float v, int32_t cells, float drift, uint32_t seed)
{
    // The noise repeats every `cells` along x, so only the drift's remainder
    // matters; a drift too large to hold (a long time times a fast drift)
    // counts as none rather than reaching an integer it cannot fit.
    const float shift = std::isfinite(drift) ? std::fmod(drift, float(cells)) : 0.0f;
    const float x = u * float(cells) + shift;
    const float y = v * float(cells);
    // The drift can make x negative, so this must round down and not towards zero: x = -0.5 gives
    // cell -1 and tx = 0.5, which keeps tx and ty in the range Smooth expects.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const int64_t ix = int64_t(fx);
    const int64_t iy = int64_t(fy);
    // The right neighbour of the last cell is cell 0, which makes the left and right edges of the
    // image meet; the rows do the same.
    const uint32_t x0 = WrapCell(ix, cells), x1 = WrapCell(ix + 1, cells);
    const uint32_t y0 = WrapCell(iy, cells), y1 = WrapCell(iy + 1, cells);
    const float a = LatticeValue(x0, y0, seed) + (LatticeValue(x1, y0, seed) - LatticeValue(x0, y0, seed)) * tx;
    const float b = LatticeValue(x0, y1, seed) + (LatticeValue(x1, y1, seed) - LatticeValue(x0, y1, seed)) * tx;
    return a + (b - a) * ty;
}

struct SizeAndValues
{
    int32_t m_Width;
    int32_t m_Height;
    uint32_t m_Seed;
    float m_Time;
};

// The size input holds base-2 logarithms, so 9 and 8 give 512 x 256. A built-in input that the
// graph lacks keeps its default: the default size, seed 0 and time 0.
SizeAndValues ReadBuiltIns(const PackedGraph& graph, const std::vector<PackedInput>& inputs)
{
    SizeAndValues s{1 << kDefaultOutputSizeLog2, 1 << kDefaultOutputSizeLog2, 0, 0.0f};
    if (const int32_t i = FindInput(graph, kOutputSizeIdentifier); i >= 0)
    {
        // Values were range-checked when read or pushed; clamp once more so
        // that no path can shift past the kit's largest size.
        s.m_Width = 1 << std::clamp(inputs[size_t(i)].m_Value.m_Integers[0], 0, int32_t(kMaxOutputSizeLog2));
        s.m_Height = 1 << std::clamp(inputs[size_t(i)].m_Value.m_Integers[1], 0, int32_t(kMaxOutputSizeLog2));
    }
    if (const int32_t i = FindInput(graph, kRandomSeedIdentifier); i >= 0)
        s.m_Seed = uint32_t(inputs[size_t(i)].m_Value.m_Integers[0]);
    if (const int32_t i = FindInput(graph, kTimeIdentifier); i >= 0)
        s.m_Time = inputs[size_t(i)].m_Value.m_Floats[0];
    return s;
}

// Keeps references to the inputs and images, so both must outlive it. The built-in values are read
// once in the constructor; later changes to the inputs would reach kNodeInputValue but not the
// size, seed or time.
class ProgramEvaluator
{
public:
    ProgramEvaluator(const PackedGraph& graph, const std::vector<PackedInput>& inputs, const std::vector<KitImage>& images)
        : m_Inputs(inputs), m_Images(images), m_Built(ReadBuiltIns(graph, inputs))
    {
    }

    int32_t Width() const { return m_Built.m_Width; }
    int32_t Height() const { return m_Built.m_Height; }

    // The last node is the program's result, so a program needs at least one node. The vector gets
    // its full size first: nodes can then hold pointers into earlier images while their own is
    // filled. A node may refer only to nodes before it, as later images are still empty.
    void Evaluate(const PackedProgram& program, FloatImage& result)
    {
        std::vector<FloatImage> nodes(program.m_Nodes.size());
        for (size_t i = 0; i < program.m_Nodes.size(); ++i)
            EvaluateNode(program.m_Nodes[i], nodes, nodes[i]);
        result = std::move(nodes.back());
    }

private:
    size_t PixelCount() const { return size_t(m_Built.m_Width) * size_t(m_Built.m_Height); }

    // Calls f(u, v, x, y, p) row by row with u and v at the pixel's centre: a width of 4 gives u =
    // 0.125, 0.375, 0.625 and 0.875. p moves along with x and is not reset per row, as rows are
    // tightly packed.
    template <class F> void ForEachPixel(FloatImage& out, F&& f)
    {
        out.resize(PixelCount() * kChannels);
        const float du = 1.0f / float(m_Built.m_Width);
        const float dv = 1.0f / float(m_Built.m_Height);
        float* p = out.data();
        for (int32_t y = 0; y < m_Built.m_Height; ++y)
        {
            const float v = (float(y) + 0.5f) * dv;
            for (int32_t x = 0; x < m_Built.m_Width; ++x, p += kChannels)
                f((float(x) + 0.5f) * du, v, x, y, p);
        }
    }

    void Grey(float value, float* p)
    {
        p[0] = p[1] = p[2] = value;
        p[3] = 1.0f;
    }

    void EvaluateNode(const PackedNode& node, const std::vector<FloatImage>& nodes, FloatImage& out)
    {
        const float* k = node.m_Params;
        switch (node.m_Kind)
        {
        case kNodeConstant:
            ForEachPixel(out, [&](float, float, int32_t, int32_t, float* p) { std::copy(k, k + 4, p); });
            break;
        case kNodeInputValue:
        {
            // The type decides which member is read. Integers are converted without scaling, so an
            // integer 1 already means full intensity.
            const PackedInput& input = m_Inputs[node.m_Refs[0]];
            float value[4];
            for (int c = 0; c < 4; ++c)
                value[c] = IsIntegerValueType(input.m_Type) ? float(input.m_Value.m_Integers[c]) : input.m_Value.m_Floats[c];
            ForEachPixel(out, [&](float, float, int32_t, int32_t, float* p) { std::copy(value, value + 4, p); });
            break;
        }
        case kNodeLinearGradient:
        {
            const float cx = std::cos(k[0]), cy = std::sin(k[0]);
            // low is the smallest projection of the unit square onto the direction and span its
            // extent, so the ramp runs from 0 to 1 between opposite edges or corners at any angle.
            // Angle 0 gives u; a half turn has cx = -1 and low = -1 and gives 1 - u. span cannot
            // fall to 0, since sine and cosine are never both 0.
            const float low = std::min(0.0f, cx) + std::min(0.0f, cy);
            const float span = std::abs(cx) + std::abs(cy);
            ForEachPixel(out, [&](float u, float v, int32_t, int32_t, float* p) { Grey((u * cx + v * cy - low) / span, p); });
            break;
        }
        case kNodeRadialGradient:
            ForEachPixel(out, [&](float u, float v, int32_t, int32_t, float* p) {
                // Falls linearly from 1 at the centre to 0 at distance k[2] and stays 0 beyond.
                // The distance is taken in u and v, so an output that is not square shows an
                // ellipse.
                const float d = std::sqrt((u - k[0]) * (u - k[0]) + (v - k[1]) * (v - k[1]));
                Grey(1.0f - std::min(d / k[2], 1.0f), p);
            });
            break;
        case kNodeChecker:
        {
            // A whole number of cells keeps a cut cell from the far edge. The parity of column
            // plus row picks the colour: with 2 cells, u = 0.25 and v = 0.75 give 0 + 1, which is
            // white.
            const float cells = std::floor(k[0]);
            ForEachPixel(out, [&](float u, float v, int32_t, int32_t, float* p) {
                Grey(float((int64_t(u * cells) + int64_t(v * cells)) & 1), p);
            });
            break;
        }
        case kNodeValueNoise:
        {
            const int32_t cells = int32_t(k[0]);
            const int32_t octaves = int32_t(k[1]);
            const float drift = k[2] * m_Built.m_Time;
            ForEachPixel(out, [&](float u, float v, int32_t, int32_t, float* p) {
                Grey(ValueNoise(u, v, cells, octaves, drift, m_Built.m_Seed), p);
            });
            break;
        }
        case kNodeBlend:
        {
            const float* a = nodes[node.m_Refs[0]].data();
            const float* b = nodes[node.m_Refs[1]].data();
            const float* m = nodes[node.m_Refs[2]].data();
            out.resize(PixelCount() * kChannels);
            for (size_t i = 0; i < out.size(); i += kChannels)
            {
                // The red channel of the third operand is the mask: 0 keeps a, 1 takes b, for
                // alpha too. It is not clamped, so a mask outside 0 to 1 extrapolates.
                const float t = m[i];
                for (int c = 0; c < kChannels; ++c)
                    out[i + c] = a[i + c] + (b[i + c] - a[i + c]) * t;
            }
            break;
        }
        case kNodeLevels:
        {
            const float* s = nodes[node.m_Refs[0]].data();
            // Stretches k[0]..k[1] to 0..1. With 0.25 and 0.75 the scale is 2: 0.5 stays 0.5 and
            // 0.9 is clamped to 1. Alpha passes unchanged.
            const float scale = 1.0f / (k[1] - k[0]);
            out.resize(PixelCount() * kChannels);
            for (size_t i = 0; i < out.size(); i += kChannels)
            {
                for (int c = 0; c < 3; ++c)
                    out[i + c] = std::clamp((s[i + c] - k[0]) * scale, 0.0f, 1.0f);
                out[i + 3] = s[i + 3];
            }
            break;
        }
        case kNodeNormalFromHeight:
        {
            const float* s = nodes[node.m_Refs[0]].data();
            const int32_t w = m_Built.m_Width, h = m_Built.m_Height;
            // Wraps at the edges so that normals of a tiling height image tile as well. Adding w
            // or h once is enough, because callers step at most one pixel outside.
            auto height = [&](int32_t x, int32_t y) {
                return s[(size_t((y + h) % h) * size_t(w) + size_t((x + w) % w)) * kChannels];
            };
            ForEachPixel(out, [&](float, float, int32_t x, int32_t y, float* p) {
                // Half the difference between both neighbours is the slope per pixel, so the same
                // pattern on a larger output gives flatter normals. Equal heights give (0.5, 0.5,
                // 1), the straight-up normal.
                const float dx = (height(x + 1, y) - height(x - 1, y)) * 0.5f * k[0];
                const float dy = (height(x, y + 1) - height(x, y - 1)) * 0.5f * k[0];
                const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
                p[0] = -dx / length * 0.5f + 0.5f;
                p[1] = -dy / length * 0.5f + 0.5f;
                p[2] = 1.0f / length * 0.5f + 0.5f;
                p[3] = 1.0f;
            });
            break;
        }
        case kNodeImageInput:
        {
            // The reference is an input index, since images are stored in parallel to the inputs.
            // An input without pixels yields transparent black and not an error.
            const KitImage& image = m_Images[node.m_Refs[0]];
            ForEachPixel(out, [&](float u, float v, int32_t, int32_t, float* p) {
                if (image.m_Pixels.empty())
                {
                    std::fill(p, p + 4, 0.0f);
                    return;
                }
                // Nearest-pixel lookup; the minimum holds the index inside the image should
                // rounding bring the product up to the full width.
                const int32_t sx = std::min(int32_t(u * float(image.m_Width)), image.m_Width - 1);
                const int32_t sy = std::min(int32_t(v * float(image.m_Height)), image.m_Height - 1);
                const uint8_t* q = &image.m_Pixels[(size_t(sy) * size_t(image.m_Width) + size_t(sx)) * 4];
                for (int c = 0; c < 4; ++c)
                    p[c] = float(q[c]) * (1.0f / 255.0f);
            });
            break;
        }
        default:
            break;
        }
    }

    const std::vector<PackedInput>& m_Inputs;
    const std::vector<KitImage>& m_Images;
    SizeAndValues m_Built;
};

uint8_t ToByte(float v)
{
    // A graph can compute NaN (0/0 in its inputs): clamping passes NaN
    // through, and converting it to an integer is undefined, so it is black.
    if (!(v > 0.0f))
        return 0;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. Values above 1, infinity included, give 255.
    return uint8_t(std::min(v, 1.0f) * 255.0f + 0.5f);
}
} // namespace

// Each octave doubles the cells and halves the weight. The drift doubles along with the cells, so
// all octaves move by the same fraction of the square and the pattern travels as one. Dividing by
// the summed weights (1.75 for three octaves) keeps the range. Needs at least one octave, and
// cells << o must still fit an int32_t.
float ValueNoise(float u, float v, int32_t cells, int32_t octaves, float drift, uint32_t seed)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int32_t o = 0; o < octaves; ++o)
    {
        sum += OneOctave(u, v, cells << o, drift * float(1 << o), seed + uint32_t(o)) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// The longer side decides: 8 x 2 goes through 8, 4, 2, 1 and has 4 levels.
int32_t FullMipCount(int32_t width, int32_t height)
{
    int32_t count = 1;
    for (int32_t side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

// out needs room for both halved sides, each at least 1, and must not overlap source. Adding 2
// before the division rounds to nearest: 1, 2, 2, 2 give 2.
void DownsampleBox(const uint8_t* source, int32_t width, int32_t height, uint8_t* out)
{
    const int32_t w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    // With a side of 1 the step is 0, so the same pixel is read twice instead of one past the
    // image; a 4 x 1 level averages plain pairs.
    const int32_t sx = width > 1 ? 1 : 0, sy = height > 1 ? 1 : 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            const uint8_t* p00 = source + (size_t(y * 2) * width + size_t(x * 2)) * 4;
            const uint8_t* p10 = p00 + sx * 4;
            const uint8_t* p01 = p00 + size_t(sy) * width * 4;
            const uint8_t* p11 = p01 + sx * 4;
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * w + x) * 4 + c] = uint8_t((p00[c] + p10[c] + p01[c] + p11[c] + 2) / 4);
        }
}

// Each source UID must name a program of this graph, because the lookup result is dereferenced
// directly; CreateShuffledOutput checks this for shuffled exports. result may be reused, since its
// bytes are cleared before the first level is added.
void GenerateExport(const PackedGraph& graph, const PackedExport& output, const std::vector<PackedInput>& inputs,
                    const std::vector<KitImage>& images, GeneratedOutput& result)
{
    ProgramEvaluator evaluator(graph, inputs, images);
    const int32_t width = evaluator.Width(), height = evaluator.Height();
    const size_t pixels = size_t(width) * size_t(height);

    // Every program the output reads, evaluated once.
    ShuffleRecord shuffle = output.m_Shuffle;
    // A plain export becomes an identity shuffle of its own program, so one path below serves both
    // kinds.
    if (!output.m_Shuffled)
    {
        for (uint32_t c = 0; c < 4; ++c)
            shuffle.m_Channels[c] = {output.m_ProgramUid, c, 0.0f, 1.0f};
        shuffle.m_LevelsUsed = 0;
    }
    // Keyed by UID so that a program feeding several channels runs once. The find has to come
    // before operator[], which would insert an empty image and make the program look evaluated.
    std::map<uint32_t, FloatImage> sources;
    for (const ShuffleChannel& channel : shuffle.m_Channels)
        if (sources.find(channel.m_SourceUid) == sources.end())
            evaluator.Evaluate(*FindProgram(graph, channel.m_SourceUid), sources[channel.m_SourceUid]);

    std::vector<uint8_t> level(pixels * 4);
    for (int c = 0; c < 4; ++c)
    {
        const ShuffleChannel& channel = shuffle.m_Channels[c];
        const float* source = sources[channel.m_SourceUid].data() + channel.m_SourceChannel;
        // Maps 0..1 onto low..high. Low 0.25 and high 0.75 leave 0.5 as it is; low 1 and high 0
        // invert the channel.
        const float low = channel.m_LevelLow, span = channel.m_LevelHigh - channel.m_LevelLow;
        for (size_t i = 0; i < pixels; ++i)
        {
            const float v = source[i * kChannels];
            level[i * 4 + size_t(c)] = ToByte(shuffle.m_LevelsUsed ? low + v * span : v);
        }
    }

    const int32_t fullChain = FullMipCount(width, height);
    result.m_Width = width;
    result.m_Height = height;
    // A count of 0 asks for the full chain, and a larger request stops at 1 x 1: 12 levels for 256
    // x 256 become 9.
    result.m_MipCount = output.m_MipCount == 0 ? fullChain : std::min<int32_t>(output.m_MipCount, fullChain);
    result.m_Bytes.clear();
    int32_t w = width, h = height;
    for (int32_t mip = 0; mip < result.m_MipCount; ++mip)
    {
        if (output.m_Format == kKitFormatPVRTC4)
        {
            // The offset is kept and the pointer formed after the resize, which may move the
            // buffer.
            const size_t at = result.m_Bytes.size();
            result.m_Bytes.resize(at + PVRTC4DataSize(w, h));
            EncodePVRTC4(level.data(), w, h, result.m_Bytes.data() + at);
        }
        else
            result.m_Bytes.insert(result.m_Bytes.end(), level.begin(), level.begin() + ptrdiff_t(size_t(w) * h * 4));
        if (mip + 1 == result.m_MipCount)
            break;
        // Needs its own buffer because the filter still reads level while it writes. The sizes
        // here and below must follow the same halving as DownsampleBox.
        std::vector<uint8_t> next(size_t(std::max(w / 2, 1)) * size_t(std::max(h / 2, 1)) * 4);
        DownsampleBox(level.data(), w, h, next.data());
        level.swap(next);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
}
} // namespace Nuvra::ProceduralKit
