// The test binary registers what it links, as the player does at start-up:
// the classes (with a stand-in component for the property bindings), their
// initialisation (message handlers, renamed stored fields) and the message
// table; files load through the file system and the asynchronous reader.

#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Tests/Runtime/Animation/PropertyBindings/BindingTestComponent.h"
#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra::Testing
{
namespace
{
class AnimationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterPlayerClasses();
        // Renderers register their animation bindings at class start-up.
        RegisterGraphicsClasses();
        RegisterAnimationClasses();
        GetClassRegistry().SetClassRegistrationCallback(BindingTestComponent::kClassID,
                                                        &BindingTestComponent::RegisterClass, nullptr, nullptr,
                                                        nullptr);
        if (!HaveMessageHandler())
        {
            CreateMessageHandler();
            m_CreatedMessageHandler = true;
        }
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        InitializeManagerTableClassIDs();
        m_Reading = std::make_unique<FileReadingScope>();
    }
    // What set-up made goes before the runtime is cleaned up under it.
    void TearDown() override
    {
        m_Reading.reset();
        // The classes' clean-up frees what their start-up made (the
        // behaviour managers, the director's manager and hooks).
        GetClassRegistry().CleanupClasses();
        if (m_CreatedMessageHandler)
            DestroyMessageHandler();
    }

private:
    std::unique_ptr<FileReadingScope> m_Reading;
    bool m_CreatedMessageHandler = false;
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
