#pragma once
// SummedStatLabel: a localised title and the sum of some statistics of the
// progress tracker, for one character or (-1) for all of them. With
// rawTitle the title key is shown as it is; without a title key the first
// statistic and the character name the title's key.
//
//   label->statIds->Add(NewString("kills")); label->Refresh();  // "Enemies defeated" / "12"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace Game
{
class UILabel;

class SummedStatLabel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SummedStatLabel, NuvraEngine::ScriptBehaviour)
public:
    using TextList = System::Collections::Generic::List<System::String*>;
    static constexpr const char* kTitlePrefix = "stat_title_";
    static constexpr const char* kKeySeparator = "_";

    void ManagedConstructor() override;
    void Start() { Begin(); }
    void Begin() { Refresh(); }
    virtual void Refresh();
    // The summed display: the title, then the statistics' sum.
    void RefreshSum();
    // The title's localisation key (empty with neither a title key nor a
    // statistic: the title stays empty).
    std::string TitleKey();
    int64_t Sum();

    // Serialized, in this order.
    bool rawTitle;
    TextList* statIds;
    System::String* titleKey;
    int32_t characterIndex;
    bool showValue;
    UILabel* titleLabel;
    UILabel* valueLabel;
};
} // namespace Game
