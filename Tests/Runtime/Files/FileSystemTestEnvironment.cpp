/*
 * Supplies the global file system for the test binary and the temporary folders, handler
 * registrations and log filter that single tests use. The environment is registered during static
 * initialisation, so googletest sets the file system up before the first test and takes it down
 * after the last. ScopedRegistration works on that global object and may therefore exist only
 * between those two moments.
 */
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include "Runtime/Files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
// Creates the file system for the binary unless start-up already made one.
class FileSystemEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_Created = true;
        }
    }
    void TearDown() override
    {
        // A file system made by start-up is left for its maker to destroy.
        if (m_Created)
            DestroyFileSystem();
    }

private:
    bool m_Created = false;
};

// Googletest takes ownership of the environment, so it is not deleted here.
const ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new FileSystemEnvironment);

int RemoveItem(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}
} // namespace

std::vector<LogCapture::Entry> FileSystemLogEntries(const LogCapture& log)
{
    std::vector<LogCapture::Entry> entries;
    for (LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            entries.push_back(std::move(entry));
    }
    return entries;
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal. On
    // failure m_Path stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/nuvra_files_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made != nullptr)
        m_Path = made;
}

TemporaryFolder::~TemporaryFolder()
{
    // FTW_DEPTH visits children before their directory, which must be empty to be removed.
    // FTW_PHYS keeps the walk from following links, some of which lead back to this folder.
    if (!m_Path.empty())
        nftw(m_Path.c_str(), RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TemporaryFolder::operator/(const std::string& name) const
{
    return m_Path + "/" + name;
}
} // namespace Nuvra

#include "Tests/Runtime/Files/FaultyLocalHandler.h"

namespace Nuvra
{
ScopedRegistration::ScopedRegistration(FileSystemHandler* handler) : m_Handler(handler)
{
    GetFileSystem()->RegisterHandler(handler);
}

ScopedRegistration::~ScopedRegistration()
{
    GetFileSystem()->UnregisterHandler(m_Handler);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
} // namespace Nuvra
