// The game's label against the toolkit's text layout on the same strings:
//   LabelReprocess500/UILabel vs LabelReprocess500/KiteText   500 labels of
//                        DejaVu Sans at 24 pixels, 300 wide, growing in
//                        height, each given a changed text of 10-80
//                        characters and laid out again (settings, wrap,
//                        printed size, the label's size from it); the
//                        reference sets the same layout settings and wraps
//                        and measures the same strings with KiteText
//                        directly.
// Both sides start with every glyph already rasterised.

#include "Game/GameClasses.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "bench/Support/RatioReporter.h"
#include "bench/kite/KiteBenchScene.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace KiteBench
{
// The game's classes take the place of the toolkit benchmarks' own.
void RegisterBenchClasses()
{
    Game::RegisterGameClasses();
}
} // namespace KiteBench

namespace
{
using namespace Nuvra;
using Kite::KiteText;

constexpr int kLabels = 500;
constexpr int kFontSize = 24;
constexpr int kWidth = 300;

// Glyph records are all the layout needs: a texture that exists lets the
// requests place them without a device.
class RecordOnlyServices : public FontServices
{
public:
    bool HasTexture(Font&) override { return true; }
    bool PrepareTexture(Font&, int, int) override { return true; }
};

// Reached from static data, where the collector sees them.
System::ArrayOf<System::String*>* s_Texts[2] = {nullptr, nullptr};
System::ArrayOf<Game::UILabel*>* s_Labels = nullptr;
NuvraEngine::Font* s_Font = nullptr;

class LabelScene
{
public:
    LabelScene()
    {
        // The label's font switcher asks the resources for the language font
        // table: their internal calls are in place before the runtime opens.
        InstallAssetsBindings();
        KiteBench::StartBenchRuntime();
        // Script components register with the delayed calls (their coroutines).
        SetManagerInTable(kDelayedCallManagerIndex,
                          ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetFontServices(&m_Services);
        std::ifstream file(NUVRA_BENCH_FONT, std::ios::binary);
        m_FontFile.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        auto* font = static_cast<Font*>(ProduceObject(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontNames.emplace_back("DejaVu Sans");
        font->m_FontSize = kFontSize;
        font->m_FontData.assign(m_FontFile.begin(), m_FontFile.end());
        font->AwakeAfterLoad(kAwakeLoadedFromFile);
        s_Font = static_cast<NuvraEngine::Font*>(GetOrCreateScriptingWrapper(font));

        std::mt19937 random(31);
        std::uniform_int_distribution<int> letter(0, 51);
        std::uniform_int_distribution<int> length(10, 80);
        std::uniform_int_distribution<int> gap(0, 6);
        for (auto*& texts : s_Texts)
        {
            texts = Vorpex::NewArray<System::String*>(kLabels);
            for (int i = 0; i < kLabels; ++i)
            {
                std::u16string text;
                const int count = length(random);
                for (int c = 0; c < count; ++c)
                {
                    const int pick = letter(random);
                    text.push_back(gap(random) == 0 ? u' '
                                                    : static_cast<char16_t>(pick < 26 ? u'a' + pick : u'A' + pick - 26));
                }
                (*texts)[i] = Vorpex::NewStringFromUtf16(text.data(), text.size());
            }
        }
        s_Labels = Vorpex::NewArray<Game::UILabel*>(kLabels);
        for (int i = 0; i < kLabels; ++i)
        {
            auto* label = NuvraEngine::GameObject::New(Vorpex::NewString("Label"))->AddComponent<Game::UILabel>();
            label->SetDynamicFont(s_Font);
            label->SetFontSize(kFontSize);
            label->mCrispness = Game::UILabel::kCrispAlways;
            label->SetOverflowMethod(Game::UILabel::ResizeHeight);
            label->set_Width(kWidth);
            (*s_Labels)[i] = label;
        }
        // Every glyph of both text sets rasterised before the measured loops.
        for (auto* texts : s_Texts)
            for (int i = 0; i < kLabels; ++i)
            {
                (*s_Labels)[i]->SetText((*texts)[i]);
                (*s_Labels)[i]->get_processedText();
            }
    }

private:
    RecordOnlyServices m_Services;
    std::vector<char> m_FontFile;
};

void GetLabelScene()
{
    static LabelScene* scene = new LabelScene();
    (void)scene;
}

void LabelReprocess500_UILabel(benchmark::State& state)
{
    GetLabelScene();
    int set = 0;
    int64_t height = 0;
    for (auto _ : state)
    {
        set ^= 1;
        height = 0;
        for (int i = 0; i < kLabels; ++i)
        {
            Game::UILabel* label = (*s_Labels)[i];
            label->SetText((*s_Texts[set])[i]);
            benchmark::DoNotOptimize(label->get_processedText());
            height += label->get_Height();
        }
        benchmark::DoNotOptimize(height);
    }
    state.counters["height"] = static_cast<double>(height);
}

void LabelReprocess500_KiteText(benchmark::State& state)
{
    GetLabelScene();
    int set = 0;
    int64_t height = 0;
    for (auto _ : state)
    {
        set ^= 1;
        height = 0;
        for (int i = 0; i < kLabels; ++i)
        {
            KiteText::bitmapFont = nullptr;
            KiteText::dynamicFont = s_Font;
            KiteText::fontSize = kFontSize;
            KiteText::fontScale = 1.0f;
            KiteText::fontStyle = NuvraEngine::FontStyle::Normal;
            KiteText::pixelDensity = 1.0f;
            KiteText::rectWidth = KiteText::regionWidth = kWidth;
            KiteText::rectHeight = KiteText::regionHeight = Game::UILabel::kUnbounded;
            KiteText::maxLines = 0;
            KiteText::encoding = true;
            KiteText::Update(false);
            System::String* wrapped = nullptr;
            KiteText::WrapText((*s_Texts[set])[i], wrapped, true);
            const NuvraEngine::Vector2 size = KiteText::CalculatePrintedSize(wrapped);
            height += static_cast<int64_t>(size.y);
        }
        benchmark::DoNotOptimize(height);
    }
    state.counters["height"] = static_cast<double>(height);
}
} // namespace

BENCHMARK(LabelReprocess500_UILabel)->Name("LabelReprocess500/UILabel")->Unit(benchmark::kMicrosecond);
BENCHMARK(LabelReprocess500_KiteText)->Name("LabelReprocess500/KiteText")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The label scene keeps the scripting runtime and its objects to the end
    // of the process, so the runtime is started here and not torn down.
    Nuvra::RuntimeInitialize(argc, argv);
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"KiteText"});
}
