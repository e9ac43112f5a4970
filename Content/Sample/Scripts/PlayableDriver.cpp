/*
 * Builds a small playable tree, A over B and C, and passes the game time to its root on every
 * logEvery-th frame. Start fills root, and Update does nothing while root is null.
 */
#include "Content/Sample/Scripts/PlayableDriver.h"

#include "Content/Sample/Scripts/SamplePlayable.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
SamplePlayable* MakeNode(char label)
{
    SamplePlayable* node = Nuvra::Vorpex::New<SamplePlayable>();
    node->label = label;
    return node;
}
} // namespace

void PlayableDriver::Start()
{
    using NuvraEngine::Experimental::Director::Playable;
    root = MakeNode('A');
    Playable::Connect(MakeNode('B'), root);
    Playable::Connect(MakeNode('C'), root);
    // Inputs are numbered in the order they were connected, 0 for B and 1 for C, so the weights
    // follow the connections. They add up to 1.
    root->SetInputWeight(0, 0.75f);
    root->SetInputWeight(1, 0.25f);
}

void PlayableDriver::Update()
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // The zero test guards the modulo after it.
    if (root == nullptr || logEvery <= 0 || frame % logEvery != 0)
        return;
    root->set_time(static_cast<double>(NuvraEngine::Time::get_time()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayableDriver, "Game", "PlayableDriver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_FIELD(root, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
