/*
 * Implements a widget that fills quads, a hook that moves them afterwards and a receiver that logs
 * broadcasts, and registers these classes by name with the fields and methods the runtime may look
 * up. The receiver's log and action are static, so all receivers share them and they outlast a
 * scene.
 */
#include "Tests/Platform/Kite/KiteTestClasses.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace KiteTests
{
std::vector<std::string> BroadcastReceiver::s_Heard;
std::string BroadcastReceiver::s_ActOn;
std::function<void()> BroadcastReceiver::s_Action;

void QuadWidget::ManagedConstructor()
{
    Kite::ToolkitWidget::ManagedConstructor();
    quads = 1;
}

void QuadWidget::OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                        Kite::KiteList<NuvraEngine::Color32>* cols)
{
    ++fills;
    const NuvraEngine::Vector4 d = get_DrawingDimensions();
    const NuvraEngine::Color32 colour = get_DrawColor();
    // The copies coincide exactly, and a count of zero adds no geometry.
    for (int32_t q = 0; q < quads; ++q)
        AddQuad(verts, uvs, cols, d, NuvraEngine::Vector4(0.0f, 0.0f, 1.0f, 1.0f), colour);
}

void WidgetHooks::ShiftRight(Kite::ToolkitWidget*, int32_t bufferOffset, Kite::KiteList<NuvraEngine::Vector3>* verts,
                             Kite::KiteList<NuvraEngine::Vector2>*, Kite::KiteList<NuvraEngine::Color32>*)
{
    // Vertices before bufferOffset were there earlier and stay put: with offset 4 and 8 vertices,
    // only 4 to 7 move.
    for (int32_t i = bufferOffset; i < verts->get_Count(); ++i)
        (*verts)[i].x += kShift;
}

void BroadcastReceiver::OnKiteTest()
{
    std::string name = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str();
    s_Heard.push_back(name);
    if (name == s_ActOn && s_Action)
    {
        // Taken out and cleared before it runs, so a broadcast sent by the action itself finds
        // nothing to run again. The explicit clear is needed because a moved-from std::function
        // need not be empty.
        auto action = std::move(s_Action);
        s_Action = nullptr;
        action();
    }
}
} // namespace KiteTests

VORPEX_BEGIN_CLASS(KiteTests::QuadWidget, "KiteTests", "QuadWidget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(quads, kFieldPublic)
    VORPEX_FIELD(fills, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::WidgetHooks, "KiteTests", "WidgetHooks", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ShiftRight)
    VORPEX_METHOD(LeftOfOrigin)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(KiteTests::BroadcastReceiver, "KiteTests", "BroadcastReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnKiteTest)
VORPEX_END_CLASS()

namespace Nuvra::KiteTests
{
void RegisterKiteTestClasses()
{
    ::KiteTests::QuadWidget::VorpexClass();
    ::KiteTests::WidgetHooks::VorpexClass();
    ::KiteTests::BroadcastReceiver::VorpexClass();
}
} // namespace Nuvra::KiteTests
