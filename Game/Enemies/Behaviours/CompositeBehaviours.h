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

    System::Collections::Generic::List<EnemyBehaviour*>* variants;
    // The chosen variant's index.
    int32_t selected;
};

class EnemyParallelBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyParallelBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Parallel";

    void ManagedConstructor() override;
    System::String* get_Name() override;

    System::Collections::Generic::List<EnemyBehaviour*>* children;
};
} // namespace Game
