#pragma once
// Shader keywords: named switches ("FOG_EXP2", "LIGHTMAP_ON", a material's
// "_EMISSION") that select program variants. The process-wide
// ShaderKeywordMap gives each name a small index, the same for the whole
// process; a ShaderKeywordSet holds enabled keywords as bits.
//
//   ShaderKeywordSet set;
//   set.Enable(ShaderKeywordMap::Create("FOG_EXP2"));   // index 22
//   std::string text;
//   ShaderKeywordSet::ToString(set, text);              // "FOG_EXP2"
//
// The map holds at most kMaxShaderKeywords names; a name beyond that is
// reported once and ignored: Create answers kInvalidShaderKeyword, and
// enabling, disabling or testing that answer leaves every set unchanged.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
constexpr int kMaxShaderKeywords = 128;
constexpr int kInvalidShaderKeyword = -1;

struct ShaderKeywordMap
{
    // Makes the map and registers the built-in names in their fixed order.
    static void Initialize();
    static void Cleanup();
    // The index of name, registering it when new; kInvalidShaderKeyword
    // when the map is full.
    static int Create(const char* name);
    // The name with that index, "" when none has it.
    static const char* GetName(int index);
    static int GetCount();
};

class ShaderKeywordSet
{
public:
    void Enable(int index)
    {
        if (IsValid(index))
            m_Bits[index >> 6] |= Bit(index);
    }
    void Disable(int index)
    {
        if (IsValid(index))
            m_Bits[index >> 6] &= ~Bit(index);
    }
    bool IsEnabled(int index) const { return IsValid(index) && (m_Bits[index >> 6] & Bit(index)) != 0; }
    void Reset() { m_Bits[0] = m_Bits[1] = 0; }
    bool IsEmpty() const { return (m_Bits[0] | m_Bits[1]) == 0; }
    // ORs another set in (a material's keywords into the global ones).
    void Union(const ShaderKeywordSet& other)
    {
        m_Bits[0] |= other.m_Bits[0];
        m_Bits[1] |= other.m_Bits[1];
    }
    bool operator==(const ShaderKeywordSet&) const = default;

    uint64_t GetWord(int word) const { return m_Bits[word]; }

    static int Count(const ShaderKeywordSet& set);
    // Clears the set and enables every keyword named in the space-separated text.
    static void FromString(const char* text, ShaderKeywordSet& set);
    // The names of the enabled keywords, sorted byte-wise.
    static void ToNames(const ShaderKeywordSet& set, std::vector<std::string>& names);
    // The sorted names joined by single spaces.
    static void ToString(const ShaderKeywordSet& set, std::string& text);

private:
    static bool IsValid(int index) { return index >= 0 && index < kMaxShaderKeywords; }
    static uint64_t Bit(int index) { return uint64_t{1} << (index & 63); }

    uint64_t m_Bits[2] = {0, 0};
};
} // namespace Nuvra
