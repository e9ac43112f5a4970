/*
 * Looks the key up once, at Start, so changing the key afterwards does not alter the mesh.
 */
#include "Game/Combat/Notifications/LocalizedTextMesh.h"

#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Text/Font.h"

namespace Game
{
void LocalizedTextMesh::Start()
{
    if (key == nullptr || key->GetLength() == 0)
        return;
    NuvraEngine::TextMesh* mesh = GetComponent<NuvraEngine::TextMesh>();
    // The key is checked first, so an object with an empty key may lack a text mesh without
    // raising the error.
    if (!NuvraEngine::Obj<NuvraEngine::TextMesh>(mesh))
        NuvraEngine::RaiseNullObjReference();
    mesh->set_text(Localization::Get(key));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LocalizedTextMesh, "Game", "LocalizedTextMesh", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(key, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
