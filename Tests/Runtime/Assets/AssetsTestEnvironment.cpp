// The assets test binary registers the engine's classes and the stand-ins
// of rows whose real classes belong to later modules, as the object tests
// do, and makes the file system that stored files are read through.

#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra::Testing
{
namespace
{
class AssetsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterAssetsClasses();
        RegisterTextClasses(); // the default font row
        RegisterStandInClasses();
        // The built-in resources name materials; the texture rows use the stand-in.
        GetClassRegistry().SetClassRegistrationCallback(Material::kClassID, &Material::RegisterClass, nullptr, nullptr,
                                                        nullptr);
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
        // Stored files are read through the file system and the asynchronous reader.
        m_Reading = std::make_unique<FileReadingScope>();
    }
    void TearDown() override { m_Reading.reset(); }

private:
    std::unique_ptr<FileReadingScope> m_Reading;
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AssetsTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
