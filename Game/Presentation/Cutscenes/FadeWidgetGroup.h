#pragma once
// FadeWidgetGroup: keeps a set of Kite widgets invisible from wake-up
// until it is told to play, then plays its play-tween forward to bring
// them in. The player's death handling reaches the last group that woke.
//
//   if (FadeWidgetGroup* group = FadeWidgetGroup::instance) group->Play();

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace Kite
{
class ToolkitWidget;
class KitePlayTween;
} // namespace Kite

namespace Game
{
class FadeWidgetGroup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FadeWidgetGroup, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void OnDestroy();
    void Play();

    static inline FadeWidgetGroup* instance = nullptr;

    // --- Serialized data, in stored order ---------------------------------------------
    System::ArrayOf<Kite::ToolkitWidget*>* widgets;
    Kite::KitePlayTween* playTween;
};
} // namespace Game
