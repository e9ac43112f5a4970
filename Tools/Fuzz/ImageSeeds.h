#pragma once
// Writes the image-file fuzz target's seeds into a folder: PNGs from the
// engine's own encoder and JPEGs from the test JPEG writer. Answers how
// many files it wrote.

#include <filesystem>

namespace Nuvra::Fuzz
{
int WriteImageSeeds(const std::filesystem::path& folder);
// Block data for the compressed-texture target, behind its four-byte header.
int WriteCompressedTextureSeeds(const std::filesystem::path& folder);
}
