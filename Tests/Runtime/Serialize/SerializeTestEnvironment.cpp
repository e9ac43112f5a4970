// The engine-test binary's file system and asynchronous reader, which the
// file-backed stream tests read through; made unless runtime start-up (or
// another environment) already made them.

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
class SerializeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_CreatedFileSystem = true;
        }
        if (GetAsyncReadManager() == nullptr)
        {
            CreateAsyncReadManager();
            m_CreatedReader = true;
        }
    }
    void TearDown() override
    {
        if (m_CreatedReader)
            DestroyAsyncReadManager();
        if (m_CreatedFileSystem)
            DestroyFileSystem();
    }

private:
    bool m_CreatedFileSystem = false;
    bool m_CreatedReader = false;
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new SerializeEnvironment);
} // namespace
} // namespace Nuvra
