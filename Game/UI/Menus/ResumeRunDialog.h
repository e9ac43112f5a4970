#pragma once
// ResumeRunDialog: the panel the start-up opens for a suspended run. It
// names the run's character and floor and offers to continue it or to
// abandon it (snapshot deleted, the menu). A snapshot whose character or
// level the game does not have counts as none.
//
//   dialog->Continue();   // the flow continues the run in the snapshot

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UILabel;

class ResumeRunDialog : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResumeRunDialog, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void Abandon();
    void Continue();

    // Serialized, in this order.
    UILabel* label1;
    UILabel* label2;
    UILabel* label3;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* pictures;
    bool answered;
    NuvraEngine::GameObject* submitTarget;
};
} // namespace Game
