// The data writer's test binary registers classes as the tool does (the
// engine's), plus the stand-ins its content fixtures use, and makes the file
// system and the asynchronous reader the persistent manager reads through.

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Tools/DataWriter/DataWriterStandIns.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class DataWriterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_MadeFileSystem = true;
        }
        if (GetAsyncReadManager() == nullptr)
        {
            CreateAsyncReadManager();
            m_MadeReader = true;
        }
        RegisterEngineClasses();
        RegisterStandInClasses();
        RegisterDataWriterStandIns();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
    void TearDown() override
    {
        if (m_MadeReader)
            DestroyAsyncReadManager();
        if (m_MadeFileSystem)
            DestroyFileSystem();
    }

private:
    bool m_MadeFileSystem = false;
    bool m_MadeReader = false;
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new DataWriterEnvironment);
} // namespace
} // namespace Nuvra::Testing
