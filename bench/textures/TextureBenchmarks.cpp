/*
 * Times the engine's pixel conversion, resampling, PNG encoding, ASTC decoding and half-to-float
 * rows, each beside a library call or a plain loop doing the same kind of work. The two sides of a
 * pair read identical bytes, either filled from the same seed or taken from one shared block
 * buffer. Images and contexts are made before the timed loop, and each pass hands its output
 * pointer to DoNotOptimize so the compiler must treat the buffer as used. main brings up the
 * runtime and the class registry before the cases run.
 */
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "bench/Support/RatioReporter.h"

#include <astcenc.h>
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kSide = 1024;

// Fills the whole pixel buffer, any row padding included, with pseudo-random bytes that depend
// only on the seed. Using the same seed for images of the same size and format gives the same
// content, which keeps the two sides of a pair comparable.
void Fill(OwnedImage& image, uint32_t seed)
{
    const size_t bytes = size_t(image.GetRowBytes()) * image.GetHeight();
    // A linear congruential step that relies on unsigned wrap-around. The top byte is kept because
    // the low bits of such a generator repeat after short periods. From seed 1 the state becomes
    // 1015568748, and its top byte, 60, is the first one written.
    for (size_t i = 0; i < bytes; ++i)
        image.GetImageData()[i] = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
}

// ---- Pixel conversion: 1024 x 1024 images ----------------------------------

void BlitConversion(benchmark::State& state, TextureFormat from)
{
    OwnedImage source(kSide, kSide, from);
    Fill(source, 1);
    OwnedImage destination(kSide, kSide, kTexFormatRGBA32);
    for (auto _ : state)
    {
        BlitPixels(source, destination, 0);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// pixman's formats name little-endian words: ARGB32's bytes A, R, G, B are
// its b8g8r8a8, RGBA32's bytes R, G, B, A its a8b8g8r8.
void PixmanConversion(benchmark::State& state, TextureFormat from, pixman_format_code_t pixmanFrom)
{
    OwnedImage source(kSide, kSide, from);
    Fill(source, 1);
    OwnedImage destination(kSide, kSide, kTexFormatRGBA32);
    // The pixman images only wrap the buffers of the two OwnedImages, so those must outlive them.
    // The stride is given in bytes, although the bits are passed as 32-bit words.
    pixman_image_t* src = pixman_image_create_bits(
        pixmanFrom, kSide, kSide, reinterpret_cast<uint32_t*>(source.GetImageData()), source.GetRowBytes());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide,
                                                   reinterpret_cast<uint32_t*>(destination.GetImageData()),
                                                   destination.GetRowBytes());
    for (auto _ : state)
    {
        // PIXMAN_OP_SRC replaces the destination without blending, so with no mask the composite
        // is a pure format conversion.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
    // Drops the only references; pixman does not free pixel memory that the caller supplied.
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void ARGB32ToRGBA32Blit(benchmark::State& state)
{
    BlitConversion(state, kTexFormatARGB32);
}
void ARGB32ToRGBA32Pixman(benchmark::State& state)
{
    PixmanConversion(state, kTexFormatARGB32, PIXMAN_b8g8r8a8);
}
void RGB565ToRGBA32Blit(benchmark::State& state)
{
    BlitConversion(state, kTexFormatRGB565);
}
void RGB565ToRGBA32Pixman(benchmark::State& state)
{
    PixmanConversion(state, kTexFormatRGB565, PIXMAN_r5g6b5);
}

// ---- High-quality resample: 1024 x 1024 RGBA32 to 640 x 480 ------------------

void ResampleBlitImage(benchmark::State& state)
{
    OwnedImage source(kSide, kSide, kTexFormatRGBA32);
    Fill(source, 2);
    OwnedImage destination(640, 480, kTexFormatRGBA32);
    for (auto _ : state)
    {
        BlitImage(source, destination, kImageBlitHighQuality);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

void ResampleStb(benchmark::State& state)
{
    OwnedImage source(kSide, kSide, kTexFormatRGBA32);
    Fill(source, 2);
    OwnedImage destination(640, 480, kTexFormatRGBA32);
    for (auto _ : state)
    {
        // Four channels with alpha at index 3 and no flags: stb weights colour by alpha while
        // filtering, as for pixels that are not premultiplied. The linear colour space skips any
        // sRGB conversion, and the null context makes stb take its working memory from malloc,
        // inside the timed call.
        stbir_resize(source.GetImageData(), kSide, kSide, source.GetRowBytes(), destination.GetImageData(),
                     640, 480, destination.GetRowBytes(), STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP,
                     STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL, STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR,
                     nullptr);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// ---- PNG encoding: 512 x 512 RGB24 --------------------------------------------

constexpr int kPngSide = 512;

void EncodeEngine(benchmark::State& state)
{
    OwnedImage image(kPngSide, kPngSide, kTexFormatRGB24);
    Fill(image, 3);
    dynamic_array<uint8_t> out(kMemTempAlloc);
    for (auto _ : state)
    {
        EncodeImageToPNG(image, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// libpng's write callback: appends each piece to the vector that EncodeDirect registered as the io
// pointer. libpng calls it many times per file, for chunk headers, data and checksums alike.
void WriteToVector(png_structp png, png_bytep data, png_size_t count)
{
    auto& out = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // Grows by at least half so that many small pieces do not each cause a copy. With 4,000 bytes
    // held, 200 arriving and a capacity of 4,096, it reserves 6,144 rather than 4,200.
    if (out.size() + count > out.capacity())
        out.reserve(std::max(out.size() + count, out.capacity() + out.capacity() / 2));
    out.insert(out.end(), data, data + count);
}

// Encodes an image of kPngSide by kPngSide RGB pixels; the size is taken from the constant, not
// from the image. Returns false if libpng reports an error once the jump point is set.
bool EncodeDirect(const OwnedImage& image, std::vector<uint8_t>& out)
{
    // clear keeps the capacity, so later passes over the same image reuse the memory that the
    // first one grew.
    out.clear();
    out.reserve(4096);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The null error handlers above select libpng's default, which jumps back here with a non-zero
    // value. The jump point therefore has to be set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &WriteToVector, nullptr);
    // zlib's fastest level that still compresses.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, kPngSide, kPngSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG stores its top row first, and this writes row 511 first and row 0 last, so row 0 of the
    // image becomes the bottom row of the picture.
    for (int y = kPngSide - 1; y >= 0; --y)
        png_write_row(png, image.GetRowPtr(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void EncodeLibpng(benchmark::State& state)
{
    OwnedImage image(kPngSide, kPngSide, kTexFormatRGB24);
    Fill(image, 3);
    std::vector<uint8_t> out;
    for (auto _ : state)
    {
        EncodeDirect(image, out);
        benchmark::DoNotOptimize(out.data());
    }
}
// ---- ASTC 6 x 6 decode of a 1024 x 1024 image ------------------------------

constexpr int kASTCSide = 6;
constexpr TextureFormat kASTC6x6 = 50;

// Real blocks: a noisy gradient compressed by the codec once.
const std::vector<uint8_t>& ASTCBlocks()
{
    // Compressed once, on first use, and kept for the process. Both decode cases call this before
    // their timed loops, so the encoding is never part of a measurement.
    static const std::vector<uint8_t> blocks = [] {
        OwnedImage image(kSide, kSide, kTexFormatRGBA32);
        Fill(image, 5);
        astcenc_config config;
        astcenc_config_init(ASTCENC_PRF_LDR, kASTCSide, kASTCSide, 1, ASTCENC_PRE_FASTEST, 0, &config);
        astcenc_context* context = nullptr;
        astcenc_context_alloc(&config, 1, &context);
        // astcenc takes one pointer per depth slice, and a 2D image has a single slice.
        void* slices[1] = {image.GetImageData()};
        astcenc_image astc = {kSide, kSide, 1, ASTCENC_TYPE_U8, slices};
        const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
        // Partial blocks at the edges count as whole ones: 1024 / 6 rounds up to 171 blocks a
        // side, and 171 x 171 blocks of 16 bytes make 467,856 bytes.
        std::vector<uint8_t> out(CalculateImageSize(kSide, kSide, kASTC6x6));
        astcenc_compress_image(context, &astc, &identity, out.data(), out.size(), 0);
        astcenc_context_free(context);
        return out;
    }();
    return blocks;
}

void ASTCDecompressImage(benchmark::State& state)
{
    const std::vector<uint8_t>& blocks = ASTCBlocks();
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        DecompressImage(kASTC6x6, kSide, kSide, blocks.data(), blocks.size(), kSide, kSide, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
}

// The codec called directly, with one context made outside the loop.
void ASTCCodecDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& blocks = ASTCBlocks();
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    astcenc_config config;
    // The decompress-only flag leaves out the set-up that only compression needs; such a context
    // cannot encode.
    astcenc_config_init(ASTCENC_PRF_LDR, kASTCSide, kASTCSide, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY,
                        &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    void* slices[1] = {rgba.data()};
    astcenc_image image = {kSide, kSide, 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    for (auto _ : state)
    {
        astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &identity, 0);
        // Readies the context for another image, which lets one context serve every pass.
        astcenc_decompress_reset(context);
        benchmark::DoNotOptimize(rgba.data());
    }
    astcenc_context_free(context);
}

// ---- RGBAHalf to RGBAFloat rows of 1024 x 1024 pixels ------------------------

void HalfRowsConvertPixelRow(benchmark::State& state)
{
    OwnedImage source(kSide, kSide, kTexFormatRGBAHalf);
    Fill(source, 9);
    OwnedImage destination(kSide, kSide, kTexFormatRGBAFloat);
    // Built once outside the loop, so the rows are timed without the converter's set-up.
    PixelConverter converter(kTexFormatRGBAHalf, kTexFormatRGBAFloat);
    for (auto _ : state)
    {
        for (int y = 0; y < kSide; ++y)
            ConvertPixelRow(converter, PixelSpan{destination.GetRowPtr(y), source.GetRowPtr(y), kSide});
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// A plain scalar loop over the half-to-float table.
void HalfRowsScalarTable(benchmark::State& state)
{
    OwnedImage source(kSide, kSide, kTexFormatRGBAHalf);
    Fill(source, 9);
    OwnedImage destination(kSide, kSide, kTexFormatRGBAFloat);
    // Indexed directly by the 16 bits of a half, so each lookup needs no test for infinities, NaNs
    // or subnormals, all of which random bytes produce. Each row holds 1024 x 4 = 4,096 such
    // values.
    const float* table = GetHalfToFloatTable();
    for (auto _ : state)
    {
        for (int y = 0; y < kSide; ++y)
        {
            const uint16_t* in = reinterpret_cast<const uint16_t*>(source.GetRowPtr(y));
            float* out = reinterpret_cast<float*>(destination.GetRowPtr(y));
            for (int i = 0; i < kSide * 4; ++i)
                out[i] = table[in[i]];
        }
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}
} // namespace
} // namespace Nuvra

// The text before the slash is shared by the two sides of a pair, and the text after it tells them
// apart.
BENCHMARK(Nuvra::ASTCDecompressImage)->Name("ASTC6x6Decode1024/DecompressImage")->Unit(benchmark::kMillisecond);
BENCHMARK(Nuvra::ASTCCodecDirect)->Name("ASTC6x6Decode1024/astcenc")->Unit(benchmark::kMillisecond);
BENCHMARK(Nuvra::HalfRowsConvertPixelRow)->Name("RGBAHalfToRGBAFloat1024/ConvertPixelRow");
BENCHMARK(Nuvra::HalfRowsScalarTable)->Name("RGBAHalfToRGBAFloat1024/scalarTable");
BENCHMARK(Nuvra::ARGB32ToRGBA32Blit)->Name("ARGB32ToRGBA32_1024/BlitPixels");
BENCHMARK(Nuvra::ARGB32ToRGBA32Pixman)->Name("ARGB32ToRGBA32_1024/pixman");
BENCHMARK(Nuvra::RGB565ToRGBA32Blit)->Name("RGB565ToRGBA32_1024/BlitPixels");
BENCHMARK(Nuvra::RGB565ToRGBA32Pixman)->Name("RGB565ToRGBA32_1024/pixman");
BENCHMARK(Nuvra::ResampleBlitImage)->Name("HighQualityResample/BlitImage");
BENCHMARK(Nuvra::ResampleStb)->Name("HighQualityResample/stb");
BENCHMARK(Nuvra::EncodeEngine)->Name("EncodePNG512/EncodeImageToPNG");
BENCHMARK(Nuvra::EncodeLibpng)->Name("EncodePNG512/libpng");

int main(int argc, char** argv)
{
    using namespace Nuvra;
    // The render-texture pool's cases make objects through their factories.
    RuntimeInitialize(argc, argv);
    // Classes are registered first, since InitializeClasses works on the registry they are entered
    // in.
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    GetClassRegistry().InitializeClasses();
    // The reference sides are named by the part after the slash, such as "pixman" in
    // ARGB32ToRGBA32_1024/pixman.
    return RunBenchmarksWithRatios(argc, argv, {"pixman", "stb", "libpng", "CreateRelease", "astcenc", "scalarTable", "plainLoop", "UploadMipChain"});
}
