/*
 * Turns generated test patterns or a folder of PNG images into clip files, and writes the
 * placeholder clips that a content folder's JSON list asks for. The list writer checks each entry
 * and passes it to the pattern writer, while the PNG writer stands on its own. Both clip writers
 * check the sizes, feed RGBA frames one by one to a ClipWriter and touch the disk once the last
 * frame is accepted. Functions answer false on failure and put the reason in the error string,
 * which the list writer prefixes with the list path and entry index.
 */
#include "Tools/ClipWriter/ClipSources.h"

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipWriter.h"
#include "Runtime/Textures/ImageDecoder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Nuvra::ClipTools
{
namespace
{
namespace fs = std::filesystem;

// Runs before frame buffers are allocated, so their size is bounded by the clip limits.
bool CheckSizes(uint32_t width, uint32_t height, uint32_t rate, std::string& error)
{
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the byte
    // limit.
    if (width == 0 || height == 0 || width > Video::kMaxClipDimension || height > Video::kMaxClipDimension ||
        uint64_t(width) * height * Video::kClipBytesPerPixel > Video::kMaxClipFrameBytes)
    {
        error = "bad frame size " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    if (rate == 0 || rate > Video::kMaxClipFrameRate)
    {
        error = "bad frame rate " + std::to_string(rate);
        return false;
    }
    return true;
}

// Finishes the clip in memory first, so a clip without frames neither creates nor truncates the
// file.
bool WriteFile(const std::string& path, const Video::ClipWriter& writer, std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTexture);
    if (!writer.Finish(bytes))
    {
        error = "the clip has no frames";
        return false;
    }
    // The code is not looked at: if the folder could not be made, opening the file fails and the
    // stream test below reports it.
    std::error_code code;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, code);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// A relative "/"-separated path without empty, "." or ".." parts.
bool IsPlainRelativePath(const std::string& path)
{
    // A leading "/" would make the path absolute, and joining it to the output folder would then
    // drop that folder.
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        // With no further "/", find gives npos and min turns it into the path's end. "a/b" yields
        // "a" (0 to 1), then "b" (2 to 3), and start becomes 4, which ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        // A backslash is refused because Windows takes it as a separator, so "..\x" would
        // otherwise pass as one plain part.
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// A missing optional key succeeds and leaves `out` at the caller's default; a key that is present
// must be valid even when optional.
bool ReadCount(const nlohmann::json& entry, const char* key, uint32_t& out, bool required, std::string& error)
{
    const auto found = entry.find(key);
    if (found == entry.end())
    {
        if (required)
            error = std::string("\"") + key + "\" is missing";
        return !required;
    }
    // Negative numbers and fractions, even 30.0, are not unsigned in the parser. The range test
    // comes before the narrowing, so 4294967296 is refused instead of becoming 0.
    if (!found->is_number_unsigned() || found->get<uint64_t>() > UINT32_MAX)
    {
        error = std::string("\"") + key + "\" is not a count";
        return false;
    }
    out = found->get<uint32_t>();
    return true;
}
} // namespace

bool WritePatternClip(const std::string& path, const PatternClip& clip, std::string& error)
{
    if (!CheckSizes(clip.m_Width, clip.m_Height, clip.m_Rate, error))
        return false;
    if (clip.m_Width < Video::kPatternCounterBits || clip.m_Height < 4)
    {
        error = "a pattern clip needs at least " + std::to_string(Video::kPatternCounterBits) + " x 4 pixels";
        return false;
    }
    if (clip.m_Frames == 0 || clip.m_Frames > kMaxPlaceholderFrames)
    {
        error = "bad frame count " + std::to_string(clip.m_Frames);
        return false;
    }
    // An interval of 0 falls back to the rate: at 15 frames a second, a key frame every 15 frames.
    Video::ClipWriter writer(clip.m_Width, clip.m_Height, clip.m_Rate, 1,
                             clip.m_KeyInterval != 0 ? clip.m_KeyInterval : clip.m_Rate);
    std::vector<uint8_t> frame(size_t(clip.m_Width) * clip.m_Height * 4);
    for (uint32_t index = 0; index < clip.m_Frames; ++index)
    {
        Video::DrawTestPatternFrame(index, clip.m_Width, clip.m_Height, frame.data());
        if (!writer.AddFrame(frame.data()))
        {
            error = "frame " + std::to_string(index) + " cannot be compressed";
            return false;
        }
    }
    return WriteFile(path, writer, error);
}

bool WritePngFolderClip(const std::string& folder, const std::string& path, uint32_t rate, uint32_t keyInterval,
                        std::string& error)
{
    std::error_code code;
    std::vector<fs::path> files;
    // The extension match is case-sensitive, so "a.PNG" is skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.push_back(entry.path());
    if (code || files.empty())
    {
        error = "no PNG frames in " + folder;
        return false;
    }
    // Directory order is unspecified, so sorting fixes the frame order. Names compare as text:
    // "10.png" comes before "2.png", so numbered frames need leading zeros.
    std::sort(files.begin(), files.end());
    std::unique_ptr<Video::ClipWriter> writer;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PngDecoder decoder;
        MemorySource source;
        SetMemorySource(decoder, source, bytes.data(), bytes.size());
        if (decoder.HasFailed())
        {
            error = file.string() + " is not a PNG image";
            return false;
        }
        // The first image sets the clip's size, so the writer and the pixel buffer can only be
        // made here.
        if (writer == nullptr)
        {
            width = uint32_t(decoder.GetWidth());
            height = uint32_t(decoder.GetHeight());
            if (!CheckSizes(width, height, rate, error))
                return false;
            writer = std::make_unique<Video::ClipWriter>(width, height, rate, 1, keyInterval != 0 ? keyInterval : rate);
            pixels.resize(size_t(width) * height * 4);
        }
        else if (uint32_t(decoder.GetWidth()) != width || uint32_t(decoder.GetHeight()) != height)
        {
            error = file.string() + " is not " + std::to_string(width) + " x " + std::to_string(height) +
                    " like the first frame";
            return false;
        }
        // Rows top-down, as clips store them.
        decoder.Decode(pixels.data(), int32_t(width * 4), false, kTexFormatRGBA32);
        // Asked again after decoding, since an image can have a good header and damaged pixel
        // data.
        if (decoder.HasFailed() || !writer->AddFrame(pixels.data()))
        {
            error = file.string() + " cannot be decoded";
            return false;
        }
    }
    // The writer exists here, because an empty file list has already returned.
    return WriteFile(path, *writer, error);
}

bool WritePlaceholderClips(const std::string& contentRoot, const std::string& dataFolder, std::string& error,
                           size_t* count)
{
    // Cleared first, so a failure reports 0 even when earlier entries have already been written.
    if (count != nullptr)
        *count = 0;
    const fs::path listPath = fs::path(contentRoot) / kPlaceholderListPath;
    std::error_code code;
    if (!fs::exists(listPath, code))
        return true;
    std::ifstream in(listPath);
    // Exceptions are off: malformed text gives a discarded value, which the test below turns into
    // an error.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    const std::string where = std::string(kPlaceholderListPath) + ": ";
    if (list.is_discarded() || !list.is_object() || !list.contains("clips") || !list["clips"].is_array())
    {
        error = where + "expected an object with a \"clips\" list";
        return false;
    }
    size_t index = 0;
    for (const nlohmann::json& entry : list["clips"])
    {
        const std::string at = where + "clip " + std::to_string(index) + ": ";
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
        {
            error = at + "\"file\" is missing";
            return false;
        }
        const std::string file = entry["file"].get<std::string>();
        if (!IsPlainRelativePath(file))
        {
            error = at + "\"" + file + "\" is not a relative path inside the streaming-assets folder";
            return false;
        }
        PatternClip clip;
        std::string reason;
        // The chain stops at the first failure, so `reason` belongs to that step and no clip is
        // written until its counts are read.
        if (!ReadCount(entry, "width", clip.m_Width, true, reason) ||
            !ReadCount(entry, "height", clip.m_Height, true, reason) ||
            !ReadCount(entry, "rate", clip.m_Rate, true, reason) ||
            !ReadCount(entry, "frames", clip.m_Frames, true, reason) ||
            !ReadCount(entry, "keyInterval", clip.m_KeyInterval, false, reason) ||
            !WritePatternClip((fs::path(dataFolder) / kStreamingAssetsFolder / file).string(), clip, reason))
        {
            error = at + reason;
            return false;
        }
        ++index;
    }
    if (count != nullptr)
        *count = index;
    return true;
}
} // namespace Nuvra::ClipTools
