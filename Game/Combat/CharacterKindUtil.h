#pragma once
// The playable characters' kinds: Volley (0), Overcharge (1), Companion (2)
// and Leveling (3), closed by the end marker whose value is the number of
// playable characters. Character indices run below GetLastIndex.

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
enum class CharacterKind : int32_t
{
    Volley = 0,
    Overcharge = 1,
    Companion = 2,
    Leveling = 3,
    Last = 4,
};

class CharacterKindUtil
{
public:
    // The number of enumeration values minus one, computed once (a cached 0
    // counts as not computed yet).
    static int32_t GetLastIndex();
    // The kind of that enumeration name (case as written); another name
    // logs an error and gives -1.
    static int32_t Parse(System::String* name);
    // The enumeration name of the kind; a kind without a name gives its
    // number as text.
    static System::String* NameOf(int32_t kind);

private:
    static inline int32_t s_LastIndex = 0;
};
} // namespace Game
