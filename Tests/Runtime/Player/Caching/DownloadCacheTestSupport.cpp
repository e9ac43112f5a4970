#include "Tests/Runtime/Player/Caching/DownloadCacheTestSupport.h"

#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Player/Caching/DownloadCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra::Testing
{
namespace
{
// The application root of this binary: a fresh folder, removed at the end.
class CachingRootEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        char folder[] = "/tmp/nuvra-cache-root-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Root = folder;
        setenv("NUVRA_APPLICATION_ROOT", m_Root.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    std::string m_Root;
};

CachingRootEnvironment* const s_Environment =
    static_cast<CachingRootEnvironment*>(::testing::AddGlobalTestEnvironment(new CachingRootEnvironment));
} // namespace

void WriteCacheFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    ASSERT_TRUE(file.good()) << path;
}

std::string ReadCacheFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "(missing)";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool PathExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

std::string ItemInfoText(uint64_t lastUsed)
{
    return "-1\n" + std::to_string(lastUsed) + "\n1\n__data\n";
}

void DownloadCacheTest::SetUp()
{
    // The library folder is computed once: it must be the binary's own root.
    ASSERT_EQ(GetLibraryFolderPath(), s_Environment->m_Root + "/Library");
    m_Name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const EngineString folder = GetCachingPath(m_Name.c_str(), true);
    ASSERT_FALSE(folder.empty());
    m_Folder = folder.c_str();
}

void DownloadCacheTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

uint64_t DownloadCacheTest::MakeItem(const std::string& name, size_t dataBytes, const char* info)
{
    const std::string folder = ItemPath(name);
    WriteCacheFile(folder + "/__data", std::string(dataBytes, 'd'));
    if (info == nullptr)
        return dataBytes;
    WriteCacheFile(folder + "/__info", info);
    return dataBytes + std::string(info).size();
}
} // namespace Nuvra::Testing
