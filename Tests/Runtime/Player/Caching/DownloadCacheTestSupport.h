#pragma once
// Fixtures of the download cache tests: the binary's application root is a
// temporary folder (set before anything asks for the library folder), each
// test works in a cache folder of its own below the caching root, and items
// are written to disk directly, bypassing the cache.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Nuvra::Testing
{
// Writes a file (and its parents) with the given bytes.
void WriteCacheFile(const std::string& path, const std::string& bytes);
std::string ReadCacheFile(const std::string& path);
bool PathExists(const std::string& path);
// The text of an item info file naming "__data" with the given last use.
std::string ItemInfoText(uint64_t lastUsed);

class DownloadCacheTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An item folder of the test's cache holding "__data" of dataBytes
    // bytes and, unless info is null, "__info" with that text; its total
    // bytes.
    uint64_t MakeItem(const std::string& name, size_t dataBytes, const char* info);
    std::string ItemPath(const std::string& name) const { return m_Folder + "/" + name; }

    FileReadingScope m_Files;
    std::string m_Name;   // the cache's name: the test's own
    std::string m_Folder; // its folder below the caching root
};
} // namespace Nuvra::Testing
