/*
 * Brings the classes of the scene components into being in one fixed sequence, and holds the class
 * descriptions of those that have no source file of their own here. The other descriptions sit
 * beside their components' code, as HexGridCell's does in the hex grid builder's file.
 */
#include "Game/Orchestration/Scene/SceneClasses.h"

#include "Game/Orchestration/Scene/AnimatorTriggerTest.h"
#include "Game/Orchestration/Scene/HexGridBuilder.h"
#include "Game/Orchestration/Scene/LevelDecoration.h"
#include "Game/Orchestration/Scene/MaterialColourCurve.h"
#include "Game/Orchestration/Scene/MaterialPulse.h"
#include "Game/Orchestration/Scene/SceneMarkers.h"
#include "Game/Orchestration/Scene/SelectionHighlight.h"
#include "Game/Orchestration/Scene/SimpleToggles.h"
#include "Game/Orchestration/Scene/StretchLineLink.h"
#include "Game/Orchestration/Scene/TestSceneSetup.h"
#include "Game/Orchestration/Scene/TokenCounterHud.h"
#include "Game/Orchestration/Scene/TriggerDamageSender.h"
#include "Game/Orchestration/Scene/TweenPulse.h"
#include "Game/UI/Toolkit/PointerWidget.h"
#include "Game/World/WorldObject.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// The calls are made for their effect and their results are dropped. A component added to this
// group needs a call here as well as a class description of its own.
void RegisterSceneClasses()
{
    // The neighbours' classes these components hold, ahead of them.
    WorldObject::VorpexClass();
    // SelectionHighlight calls SetShown on its linked pointer, so this class comes before it.
    PointerWidget::VorpexClass();

    EmptyMarker::VorpexClass();
    TestSceneMarker::VorpexClass();
    // Derives from WorldObject, which is registered at the top.
    PlainWorldObject::VorpexClass();
    MaterialPulse::VorpexClass();
    TokenCounterHud::VorpexClass();
    // The builder looks this component up by type on each cell it makes, so the cell goes first.
    HexGridCell::VorpexClass();
    HexGridBuilder::VorpexClass();
    TriggerDamageSender::VorpexClass();
    SelectionHighlight::VorpexClass();
    TimedActivator::VorpexClass();
    SelfDeactivator::VorpexClass();
    NormalModeHider::VorpexClass();
    MaterialColourCurve::VorpexClass();
    StretchLineLink::VorpexClass();
    TestDropSettings::VorpexClass();
    TestSceneSetup::VorpexClass();
    BackToMenuButton::VorpexClass();
    AnimatorTriggerTest::VorpexClass();
    // LevelDecoration keeps a list of these entries, so the element class precedes its holder.
    LevelDecorationEntry::VorpexClass();
    LevelDecoration::VorpexClass();
    TweenPulse::VorpexClass();
}
} // namespace Game

// Here the descriptions of the two neighbours name only a few members: ReceiveHit for WorldObject,
// and pointerShown with SetShown for PointerWidget. The three marker descriptions that follow are
// empty because those classes add no fields or methods to their bases.
VORPEX_BEGIN_CLASS(Game::WorldObject, "Game", "WorldObject", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ReceiveHit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PointerWidget, "Game", "PointerWidget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pointerShown, kFieldPublic)
    VORPEX_METHOD(SetShown)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EmptyMarker, "Game", "EmptyMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TestSceneMarker, "Game", "TestSceneMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlainWorldObject, "Game", "PlainWorldObject", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
