#include "Game/Enemies/Sound/EnemySounds.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::SoundEvent, "Game", "SoundEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemySounds, "Game", "EnemySounds", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sound0, kFieldPublic)
    VORPEX_FIELD(sound1, kFieldPublic)
    VORPEX_FIELD(sound9, kFieldPublic)
    VORPEX_FIELD(sound2, kFieldPublic)
    VORPEX_FIELD(sound3, kFieldPublic)
    VORPEX_FIELD(sound4, kFieldPublic)
    VORPEX_FIELD(sound5, kFieldPublic)
    VORPEX_FIELD(sound6, kFieldPublic)
    VORPEX_FIELD(sound7, kFieldPublic)
    VORPEX_FIELD(sound8, kFieldPublic)
    VORPEX_FIELD(sound10, kFieldPublic)
    VORPEX_FIELD(sound11, kFieldPublic)
    VORPEX_FIELD(sound12, kFieldPublic)
VORPEX_END_CLASS()
