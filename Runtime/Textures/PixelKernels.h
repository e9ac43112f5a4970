#pragma once
// The kernel tables of the pixel blitter: conversion kernels between pairs
// of formats and scaling kernels per format, each over a run of pixels, so
// callers dispatch once per row and never per pixel.
//
//   PixelConversionKernel k = GetBlitKernel(kTexFormatRGB24, kTexFormatARGB32, 0).convert;
//   PixelSpan span = {dstRow, srcRow, width};
//   k(span);

#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

namespace Nuvra
{
struct PixelSpan
{
    void* destination;
    const void* source;
    uint64_t count;
};

struct ScaleSpan
{
    void* destination;
    const void* row0;
    const void* row1; // the row below, or row0 again at the bottom edge
    uint64_t count;
    uint32_t x;     // 16.16 fixed point
    uint32_t xStep; // 16.16 fixed point
    uint32_t yFraction;
};

using PixelConversionKernel = void (*)(const PixelSpan& span);
using PixelScaleKernel = void (*)(const ScaleSpan& span);

struct BlitKernel
{
    PixelConversionKernel convert = nullptr;
    PixelScaleKernel scale = nullptr;
    explicit operator bool() const { return convert != nullptr || scale != nullptr; }
};

// Mode 0: the direct conversion kernel of the pair (none when the pair has
// none); mode 1: the nearest kernel for the source's pixel size; mode 2: the
// bilinear kernel of the source format.
BlitKernel GetBlitKernel(TextureFormat source, TextureFormat destination, int mode);
// A one-pass kernel for a pair that the conversion table serves in two steps
// through ARGB32; its results equal the two steps'.
PixelConversionKernel GetFusedConversionKernel(TextureFormat source, TextureFormat destination);
// The float table: every pair of distinct float/half formats, and each
// float/half format to and from ARGB32.
PixelConversionKernel GetFloatConversionKernel(TextureFormat source, TextureFormat destination);

// Whether a format is one of the eleven integer formats the conversion table serves.
bool IsIntegerBlitFormat(TextureFormat format);
// Pixel size as the kernels see it (ABGR32 and Luminance8 included).
int32_t GetKernelBytesPerPixel(TextureFormat format);

// The luma weights of the Luminance8 conversion: entry i holds
// (int)(i * 0.299), (int)(i * 0.587), (int)(i * 0.114) and 0.
const uint8_t (*GetLumaTable())[4];
} // namespace Nuvra
