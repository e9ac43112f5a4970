#pragma once
// The toolkit's test world: engine, player, physics and graphics classes,
// the scripting runtime with the engine's image and the content image open,
// behaviour managers per test and a recording draw backend, so panels can
// be updated by hand and what they send checked.
//
//   NuvraEngine::GameObject* root = MakeObject("Root");
//   ToolkitPanel* panel = Add<ToolkitPanel>(root);
//   QuadWidget* quad = AddQuad(root, "Quad", 0);
//   ToolkitPanel::UpdateAll();

#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"
#include "Tests/Support/RecordingKiteDrawBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Nuvra
{
class DelayedCallManager;
class PhysicsManager;
class TimeManager;
}

namespace Nuvra::KiteTests
{
class KiteTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object under parent (a scene root without one); destroyed after the test.
    NuvraEngine::GameObject* MakeObject(const char* name, NuvraEngine::GameObject* parent = nullptr);
    template <class T>
    T* Add(NuvraEngine::GameObject* gameObject)
    {
        T* added = gameObject->AddComponent<T>();
        EXPECT_NE(added, nullptr);
        return added;
    }
    // A quad widget on a new object under parent, width x height at depth.
    ::KiteTests::QuadWidget* AddQuad(NuvraEngine::GameObject* parent, const char* name, int32_t depth,
                                     int32_t width = 100, int32_t height = 100);
    // A managed reference to a new engine object to stand for a texture.
    NuvraEngine::Object* MakeTexture();
    // A texture of that size in pixels (no pixels uploaded).
    NuvraEngine::Texture* MakeTexture(int32_t width, int32_t height);

    // Frames as the player runs them, on a manual clock: the time manager
    // counts the frame, then updates and late updates run. The first call
    // installs the clock and the time manager (until the test ends).
    void Frame(double seconds);
    void SetTimeScale(float scale);

    std::unique_ptr<RecordingKiteDrawBackend> m_Backend;

private:
    void StartFrames();

    std::unique_ptr<ManualPlayerClock> m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Manager = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    std::vector<int32_t> m_Objects;
};
} // namespace Nuvra::KiteTests
