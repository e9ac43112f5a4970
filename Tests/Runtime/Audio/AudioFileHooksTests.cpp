/*
 * Checks how sound file names are mapped to paths under the allowed roots, and how the open, seek,
 * read and close hooks answer for refused names, null handles and a real file. The mapping is
 * tested from a table with made-up roots; the hooks use the engine's own roots and a temporary
 * file.
 */
#include "Runtime/Audio/AudioFileHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
TEST(AudioFileHooksTest, NamesStayInsideTheRoots)
{
    // Relative names are joined to the first root. The second ends in a slash, so both spellings
    // of a root are covered.
    const std::vector<std::string> roots = {"/game/Data", "/home/u/.cache/"};
    const struct
    {
        const char* name;
        // Empty means refused. A root matches only up to a separator, so /game/DataOther is
        // outside /game/Data, and ".." is refused as a whole path part, with backslashes counted
        // as separators, but allowed within a name such as a..b.wav.
        const char* expected;
    } cases[] = {
        {"sounds/a.ogg", "/game/Data/sounds/a.ogg"},
        {"/game/Data/b.wav", "/game/Data/b.wav"},
        {"/home/u/.cache/c.wav", "/home/u/.cache/c.wav"},
        {"/etc/passwd", ""},
        {"/game/DataOther/x.wav", ""},
        {"/game/Data", ""},
        {"../secret.wav", ""},
        {"sounds/../../secret.wav", ""},
        {"/game/Data/../../etc/passwd", ""},
        {"a\\..\\b.wav", ""},
        {"", ""},
        {"..", ""},
        {"a/..", ""},
        {"a..b.wav", "/game/Data/a..b.wav"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.expected, MapAudioFileName(row.name, roots)) << row.name;
}

TEST(AudioFileHooksTest, HooksReadThroughTheEngineFileSystem)
{
    const std::vector<std::string> roots = GetAudioFileRoots();
    ASSERT_FALSE(roots.empty());
    unsigned int size = 0;
    void* handle = nullptr;
    EXPECT_EQ(kResultFileNotFound, AudioFileOpen("/etc/hostname", 0, &size, &handle, nullptr));
    EXPECT_EQ(kResultFileNotFound, AudioFileOpen("../../etc/hostname", 0, &size, &handle, nullptr));
    EXPECT_EQ(kResultFileNotFound, AudioFileOpen("no-such-sound.wav", 0, &size, &handle, nullptr));
    // None of the failed opens may leave a handle behind.
    EXPECT_EQ(nullptr, handle);
    EXPECT_EQ(kResultBadFile, AudioFileClose(nullptr, nullptr));
    unsigned int got = 0;
    char buffer[8];
    EXPECT_EQ(kResultInvalidFileHandle, AudioFileRead(nullptr, buffer, 4, &got, nullptr));
    EXPECT_EQ(kResultInvalidFileHandle, AudioFileSeek(nullptr, 0, nullptr));

    // A file in the persistent data folder, by its absolute name.
    const std::string path = roots.back() + "/nuvra-audio-hook-" + std::to_string(getpid()) + ".bin";
    {
        // The inner scope closes the stream, so all six bytes are written before the hook opens
        // the file.
        std::ofstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << path;
        file << "abcdef";
    }
    ASSERT_EQ(kResultOK, AudioFileOpen(path.c_str(), 0, &size, &handle, nullptr));
    EXPECT_EQ(6u, size);
    EXPECT_EQ(kResultOK, AudioFileSeek(handle, 2, nullptr));
    EXPECT_EQ(kResultOK, AudioFileRead(handle, buffer, 3, &got, nullptr));
    EXPECT_EQ(3u, got);
    EXPECT_EQ("cde", std::string(buffer, 3));
    // Seeking to 2 and reading three bytes left the position at 5. Only "f" remains, so a request
    // for four delivers one byte and reports the end of the file.
    EXPECT_EQ(kResultFileEOF, AudioFileRead(handle, buffer, 4, &got, nullptr));
    EXPECT_EQ(1u, got);
    EXPECT_EQ(kResultOK, AudioFileClose(handle, nullptr));
    std::remove(path.c_str());
}
} // namespace
} // namespace Nuvra
