// Fuzz target: the save store's JSON parser over the managed runtime. Any
// text must end in a document or in one logged failure raised as a managed
// exception, never in a crash, a hang or undefined behaviour; a document
// that was read must write a text that reads back and writes the same text.
//
// The input's bytes are taken two at a time as UTF-16 code units, so lone
// surrogates and every escape form are reachable.

#include "Game/World/Json/JsonObjectNode.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::u16string Units(const System::String* text)
{
    return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Only the program's name: the rest are the fuzzer's options.
    Nuvra::RuntimeInitialize(*argc > 0 ? 1 : 0, *argv);
    Game::Testing::StartGameLibraryRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Failures log an error line each; keep them off the fuzzer's output.
    static Nuvra::ConsoleCapture s_Quiet;
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    System::String* text = Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
    Game::JsonObjectNode* document = nullptr;
    try
    {
        document = Game::JsonObjectNode::Parse(text);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        return 0;
    }
    if (document == nullptr)
    {
        if (!units.empty())
            Fail("a text that is not empty parsed to no document without a failure");
        return 0;
    }
    System::String* written = document->ToString();
    try
    {
        Game::JsonObjectNode* again = Game::JsonObjectNode::Parse(written);
        if (again == nullptr || Units(again->ToString()) != Units(written))
            Fail("a parsed document does not survive its own text");
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        Fail("the text of a parsed document does not parse");
    }
    return 0;
}
