// The text editor's word moves: 10,000 MoveCaretToNextWordStart steps over a
// 20,000-character text of words, punctuation, spaces and line breaks,
// against a hand-written scan over the same UTF-16 units with the same
// character classes. Both walks wrap to the start at the end of the text;
// their boundaries are checked to agree before anything is measured. Named
// "NextWordStart/<variant>" so the ratio reads against "Scan".

#include "bench/Support/RatioReporter.h"
#include "bench/gui/GUIBenchmarkRuntime.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/GUI/TextEditState.h"

#include <benchmark/benchmark.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Nuvra;
using NuvraEngine::TextEditState;

constexpr int kTextLength = 20000;
constexpr int kSteps = 10000;

std::u16string MakeText()
{
    static const char16_t* const kPieces[] = {u"alpha", u"be", u"don't", u"x9", u",", u"...", u"  ", u" ", u"\n", u"\t"};
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> pick(0, 9);
    std::u16string text;
    while (text.size() < kTextLength)
    {
        text += kPieces[pick(rng) % 4];
        text += kPieces[4 + pick(rng) % 6];
    }
    text.resize(kTextLength);
    return text;
}

const std::u16string& Text()
{
    static const std::u16string text = MakeText();
    return text;
}

// The reference: the same boundaries, written out over a plain buffer.
int Classify(char16_t c)
{
    if (u_isUWhiteSpace(c))
        return 3;
    return c == u'\'' || u_isalnum(c) ? 0 : 1;
}

int NextWordStart(const std::u16string& text, int p)
{
    const int length = static_cast<int>(text.size());
    if (p == length)
        return p;
    const int k = Classify(text[p]);
    int i = p;
    if (k == 3)
    {
        if (text[p] == u'\t' || text[p] == u'\n')
            return p + 1;
    }
    else
    {
        i = p + 1;
        while (i < length && Classify(text[i]) == k)
            ++i;
    }
    if (i == length || text[i] != u' ')
        return i;
    while (i < length && Classify(text[i]) == 3)
        ++i;
    return i;
}

TextEditState* s_Editor = nullptr;

void SetUp()
{
    if (s_Editor != nullptr)
        return;
    StartGUIBenchmarkRuntime();
    s_Editor = Vorpex::New<TextEditState>();
    s_Editor->set_text(Vorpex::NewStringFromUtf16(Text().data(), Text().size()));

    // Both walks must visit the same boundaries.
    int reference = 0;
    for (int step = 0; step < kSteps; ++step)
    {
        s_Editor->MoveCaretToNextWordStart();
        reference = NextWordStart(Text(), reference);
        if (s_Editor->get_caretIndex() != reference)
        {
            std::fprintf(stderr, "step %d: editor at %d, scan at %d\n", step, s_Editor->get_caretIndex(), reference);
            std::exit(1);
        }
        if (reference == kTextLength)
        {
            reference = 0;
            s_Editor->MoveCaretToTextStart();
        }
    }
}

void NextWordStart_Editor(benchmark::State& state)
{
    SetUp();
    for (auto _ : state)
    {
        s_Editor->MoveCaretToTextStart();
        for (int step = 0; step < kSteps; ++step)
        {
            s_Editor->MoveCaretToNextWordStart();
            if (s_Editor->get_caretIndex() == kTextLength)
                s_Editor->MoveCaretToTextStart();
        }
        benchmark::DoNotOptimize(s_Editor->get_caretIndex());
    }
}
BENCHMARK(NextWordStart_Editor)->Name("NextWordStart/Editor")->Unit(benchmark::kMicrosecond);

void NextWordStart_Scan(benchmark::State& state)
{
    SetUp();
    const std::u16string& text = Text();
    for (auto _ : state)
    {
        int caret = 0;
        for (int step = 0; step < kSteps; ++step)
        {
            caret = NextWordStart(text, caret);
            if (caret == kTextLength)
                caret = 0;
        }
        benchmark::DoNotOptimize(caret);
    }
}
BENCHMARK(NextWordStart_Scan)->Name("NextWordStart/Scan")->Unit(benchmark::kMicrosecond);
} // namespace
