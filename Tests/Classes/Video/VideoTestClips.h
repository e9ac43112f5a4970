#pragma once
// Clip files for the video tests: the counter test pattern written by the
// clip writer into the test's temporary folder, whole or cut short.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipWriter.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra::Testing
{
// The clips a test process wrote, removed when it exits: the temporary
// folder is shared by every run on the machine. A forked child leaves
// them to the process that wrote them.
class WrittenClips
{
public:
    static WrittenClips& Get()
    {
        static WrittenClips clips;
        return clips;
    }
    void Add(const std::string& path) { m_Paths.push_back(path); }
    ~WrittenClips()
    {
        if (getpid() != m_Writer)
            return;
        for (const std::string& path : m_Paths)
            std::remove(path.c_str());
    }

private:
    WrittenClips() : m_Writer(getpid()) {}
    pid_t m_Writer;
    std::vector<std::string> m_Paths;
};

inline std::vector<uint8_t> MakePatternClipBytes(uint32_t width, uint32_t height, uint32_t rate, uint32_t frames)
{
    Video::ClipWriter writer(width, height, rate, 1, 5);
    std::vector<uint8_t> frame(size_t(width) * height * 4);
    for (uint32_t index = 0; index < frames; ++index)
    {
        Video::DrawTestPatternFrame(index, width, height, frame.data());
        writer.AddFrame(frame.data());
    }
    dynamic_array<uint8_t> out(kMemTexture);
    writer.Finish(out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// keepBytes: 0 keeps the whole clip. The file name carries the process id:
// test processes running side by side share the temporary folder.
inline std::string WritePatternClip(const std::string& name, uint32_t width, uint32_t height, uint32_t rate,
                                    uint32_t frames, size_t keepBytes = 0)
{
    std::vector<uint8_t> bytes = MakePatternClipBytes(width, height, rate, frames);
    if (keepBytes != 0 && keepBytes < bytes.size())
        bytes.resize(keepBytes);
    const std::string path = ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        WrittenClips::Get().Add(path);
    }
    return path;
}
} // namespace Nuvra::Testing
