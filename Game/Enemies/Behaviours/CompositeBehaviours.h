#pragma once
// The two behaviours that hold other behaviours of the same enemy in place
// of acting themselves: one stands in for a variant picked at wake-up, the
// other runs its children side by side. The owner finds both by their
// names, and collects its animator bools from their entries.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyRandomVariantBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyRandomVariantBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "RandomVariant";

    void ManagedConstructor() override;
    System::String* get_Name() override;
    // The owner found and a variant drawn; the others' objects hidden.
    void Awake() override;
    bool CanStart() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    void OnHoldMovementStart() override;
    void OnHoldMovementEnd() override;
    // Ends every variant and settles on a different one. With fewer than
    // two there is no other to settle on: the choice stays as it was.
    void Reroll();
    Nuvra::Vorpex::ManagedEnumerator RerollRoutine();
    // Clip event relays to the selected shooter or charged blast.
    void FireVariant();
    void FlashVariant();

    System::Collections::Generic::List<EnemyBehaviour*>* variants;
    // The chosen variant's index.
    int32_t selected;

private:
    EnemyBehaviour* Selected();
    // Every variant but the selected one hides its objects, in list order;
    // then the selected one shows its own.
    void ShowSelected();
};

class EnemyParallelBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyParallelBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Parallel";

    void ManagedConstructor() override;
    System::String* get_Name() override;

    void Begin() override;
    // Always running, whatever the children do.
    int32_t UpdateBehaviour() override;
    // Every child ends, running or not.
    void End(bool fromSelection) override;
    // Done or unable to start: ended and out; able to start: in and begun.
    void RefreshChildren();
    System::Collections::Generic::List<EnemyBehaviour*>* get_RunningSet() { return runningChildren; }
    void set_RunningSet(System::Collections::Generic::List<EnemyBehaviour*>* value) { runningChildren = value; }

    System::Collections::Generic::List<EnemyBehaviour*>* children;
    // The running children in the order they joined: a list used as a set,
    // so every run updates them in the same order.
    System::Collections::Generic::List<EnemyBehaviour*>* runningChildren;
};
} // namespace Game
