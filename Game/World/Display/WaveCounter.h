#pragma once
// WaveCounter: the HUD counter of a combat room, "finished groups / all
// groups". The room's encounter shows it with the room's group count; each
// cleared group advances it (showing it again when it was hidden).
//
//   counter->Show(3);      // "0 / 3"
//   counter->Advance();    // "1 / 3"

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class UILabel;

class WaveCounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WaveCounter, NuvraEngine::ScriptBehaviour)
public:
    // The wave-counter panel's counter, the panel opened when it is not
    // (null when the panel has none).
    static WaveCounter* Open();
    void Show(int32_t groups);
    void Advance();
    void Hide();
    void SetVisible(bool visible);
    void OnDisable() { Hide(); }
    void OnDestroy() { Hide(); }
    int32_t get_Total() { return total; }
    void set_Total(int32_t value) { total = value; }
    int32_t get_Count() { return count; }
    void set_Count(int32_t value) { count = value; }

    UILabel* label;
    NuvraEngine::Component* frame;
    int32_t total;
    int32_t count;

private:
    void ShowText();
};
} // namespace Game
