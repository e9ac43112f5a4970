// The sample test binary registers exactly the classes the data writer
// program registers. The file system and the asynchronous reader come from
// the serialization tests' environment.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Tools/DataWriter/DataWriterClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class SampleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        DataWriter::RegisterDataWriterClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new SampleEnvironment);
} // namespace
} // namespace Nuvra::Testing
