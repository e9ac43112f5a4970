// The node model: construction, deep copies, object members and array
// elements. Copies walk with an explicit list of pending containers, so a
// document's depth is bounded by memory, not by the machine stack.

#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonLog.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"

#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <cstring>
#include <string>

namespace Game
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

namespace
{
// Objects up to this many members are searched in order; larger ones keep
// a hash index (a linear search over a few keys beats hashing the key).
constexpr int32_t kLinearSearchLimit = 8;

// Compares keys by their UTF-16 code units, so case matters and no normalising takes place. A null
// key differs from an empty one.
bool SameKey(const System::String* a, const System::String* b)
{
    // Besides being the quick way out, this makes two null keys equal; past it, a null on either
    // side means no match.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetLength() != b->GetLength())
        return false;
    // The lengths are known to be equal here, so the comparison stays inside both strings. Two
    // empty strings compare zero bytes and match.
    return std::memcmp(a->GetChars(), b->GetChars(), sizeof(char16_t) * static_cast<size_t>(a->GetLength())) == 0;
}

// Mixes in one 16-bit unit at a time, with unsigned arithmetic that wraps at 32 bits. Keys that
// SameKey calls equal must hash alike, or Find would start probing at the wrong slot. A null key
// hashes like an empty one; SameKey still tells them apart.
uint32_t HashKey(const System::String* key)
{
    uint32_t hash = 2166136261u;
    if (key != nullptr)
    {
        const char16_t* chars = key->GetChars();
        for (int32_t i = 0; i < key->GetLength(); ++i)
            hash = (hash ^ chars[i]) * 16777619u;
    }
    return hash;
}

// A pending container copy: the source's members or elements still to be
// copied into the destination.
struct PendingCopy
{
    // Both nodes have the same kind and a container present: HasContents held for the source, and
    // CopyShell gave the destination its empty one.
    JsonValueNode* m_Source;
    JsonValueNode* m_Destination;
};

// The node with its plain fields and an empty container of its kind; the
// container's contents are left to the caller's pending list.
JsonValueNode* CopyShell(JsonValueNode* source)
{
    JsonValueNode* copy = JsonValueNode::Make(source->kind);
    // The copy refers to the same string object; managed strings do not change once made, so
    // sharing it is invisible.
    copy->text = source->text;
    copy->number = source->number;
    copy->flag = source->flag;
    // An Object node without its container is copied as an empty object, while an Array node
    // without one raises below.
    if (source->kind == JsonNodeKind::Object)
        copy->objectNode = New<JsonObjectNode>();
    else if (source->kind == JsonNodeKind::Array)
    {
        if (source->arrayNode == nullptr)
            RaiseJsonNullReference();
        copy->arrayNode = New<JsonArrayNode>();
    }
    return copy;
}

// Tells whether a node needs a pending entry. An empty container counts too; its turn in
// CopyPending then copies nothing.
bool HasContents(const JsonValueNode* node)
{
    return (node->kind == JsonNodeKind::Object && node->objectNode != nullptr) ||
           (node->kind == JsonNodeKind::Array && node->arrayNode != nullptr);
}

// Fills every pending container, breadth by breadth.
void CopyPending(Nuvra::Vorpex::GCVector<PendingCopy>& pending)
{
    while (!pending.empty())
    {
        // Taken by value before the pop, since the pushes below may reuse or move the storage. The
        // newest entry goes first; the order does not affect the result, as each entry fills only
        // its own destination.
        const PendingCopy next = pending.back();
        pending.pop_back();
        if (next.m_Source->kind == JsonNodeKind::Object)
        {
            JsonObjectNode* from = next.m_Source->objectNode;
            JsonObjectNode* to = next.m_Destination->objectNode;
            for (int32_t i = 0; i < from->get_Count(); ++i)
            {
                JsonValueNode* member = from->GetValueAt(i);
                JsonValueNode* copy = CopyShell(member);
                // The shell joins its parent while still empty. It is filled later through the
                // same reference, so nothing has to be attached afterwards.
                to->Set(from->GetKeyAt(i), copy);
                if (HasContents(member))
                    pending.push_back({member, copy});
            }
        }
        else
        {
            JsonArrayNode* from = next.m_Source->arrayNode;
            JsonArrayNode* to = next.m_Destination->arrayNode;
            for (int32_t i = 0; i < from->get_Length(); ++i)
            {
                JsonValueNode* element = from->get_Item(i);
                JsonValueNode* copy = CopyShell(element);
                // Elements are added in source order, so positions match. A node that occurs twice
                // in the source becomes two separate copies.
                to->Add(copy);
                if (HasContents(element))
                    pending.push_back({element, copy});
            }
        }
    }
}
} // namespace

JsonValueNode* JsonValueNode::Make(JsonNodeKind kind)
{
    auto* node = New<JsonValueNode>();
    node->kind = kind;
    return node;
}

JsonValueNode* JsonValueNode::FromText(System::String* text)
{
    JsonValueNode* node = Make(JsonNodeKind::Text);
    node->text = text;
    return node;
}

JsonValueNode* JsonValueNode::FromNumber(double number)
{
    JsonValueNode* node = Make(JsonNodeKind::Number);
    node->number = number;
    return node;
}

// Wraps the given object itself, without copying it. A null gives a node of kind Null, so a node
// made here never claims to be an Object without a container.
JsonValueNode* JsonValueNode::FromObject(JsonObjectNode* object)
{
    JsonValueNode* node = Make(object != nullptr ? JsonNodeKind::Object : JsonNodeKind::Null);
    node->objectNode = object;
    return node;
}

JsonValueNode* JsonValueNode::FromArray(JsonArrayNode* array)
{
    JsonValueNode* node = Make(array != nullptr ? JsonNodeKind::Array : JsonNodeKind::Null);
    node->arrayNode = array;
    return node;
}

JsonValueNode* JsonValueNode::FromBool(bool flag)
{
    JsonValueNode* node = Make(JsonNodeKind::Bool);
    node->flag = flag;
    return node;
}

// Copies the root as a shell, then fills containers until none is pending. For {"a":[1,2]} the
// first pass adds the shell of "a" and queues it, and the second adds 1 and 2 to its array.
JsonValueNode* JsonValueNode::Copy(JsonValueNode* source)
{
    if (source == nullptr)
        RaiseJsonNullReference();
    JsonValueNode* copy = CopyShell(source);
    Nuvra::Vorpex::GCVector<PendingCopy> pending;
    if (HasContents(source))
        pending.push_back({source, copy});
    CopyPending(pending);
    return copy;
}

void JsonObjectNode::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    keys = New<System::Collections::Generic::List<System::String*>>();
    values = New<System::Collections::Generic::List<JsonValueNode*>>();
}

// Borrows the node copy by wrapping the object for the duration of the call. A null source gives a
// new empty object, whereas JsonArrayNode::Copy raises.
JsonObjectNode* JsonObjectNode::Copy(JsonObjectNode* source)
{
    JsonValueNode* wrapper = JsonValueNode::Copy(JsonValueNode::FromObject(source != nullptr ? source : New<JsonObjectNode>()));
    return wrapper->objectNode;
}

// Builds an open-addressing table from the key list. The capacity is a power of two, which the
// slot masks need, and at least twice the member count: 9 members need 18 slots, so 16 doubles to
// 32.
void JsonObjectNode::RebuildIndex()
{
    const int32_t count = get_Count();
    int32_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    index = Nuvra::Vorpex::NewArray<int32_t>(capacity);
    for (int32_t i = 0; i < count; ++i)
        IndexMember(i);
}

// Stores position + 1, since 0 marks a free slot: member 0 is stored as 1. A taken slot sends the
// search to the next one, wrapping from the last to the first. It does not look for an equal key,
// so a position must be indexed just once.
void JsonObjectNode::IndexMember(int32_t position)
{
    const uint32_t mask = static_cast<uint32_t>(index->GetLength() - 1);
    uint32_t slot = HashKey((*keys)[position]) & mask;
    while ((*index)[static_cast<int32_t>(slot)] != 0)
        slot = (slot + 1) & mask;
    (*index)[static_cast<int32_t>(slot)] = position + 1;
}

// Gives the member's position in both keys and values, or -1. The index is built here, on the
// first look-up that needs it, so even a plain read may allocate.
int32_t JsonObjectNode::Find(System::String* key)
{
    const int32_t count = get_Count();
    if (count <= kLinearSearchLimit)
    {
        for (int32_t i = 0; i < count; ++i)
            if (SameKey((*keys)[i], key))
                return i;
        return -1;
    }
    // Too small a table is replaced before use. With 32 slots it serves up to 16 members; 17 would
    // need 34, so the next table has 64.
    if (index == nullptr || index->GetLength() < count * 2)
        RebuildIndex();
    const uint32_t mask = static_cast<uint32_t>(index->GetLength() - 1);
    // At least half the slots are free, so the probe for an absent key is sure to reach a 0 and
    // stop. Different keys may share a run of slots, hence the full comparison at each entry.
    for (uint32_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask)
    {
        const int32_t entry = (*index)[static_cast<int32_t>(slot)];
        if (entry == 0)
            return -1;
        if (SameKey((*keys)[entry - 1], key))
            return entry - 1;
    }
}

bool JsonObjectNode::ContainsKey(System::String* key)
{
    return Find(key) >= 0;
}

// The getter for optional members: an absent key gives null and raises nothing, unlike the typed
// getters that go through Require.
JsonValueNode* JsonObjectNode::GetValue(System::String* key)
{
    const int32_t found = Find(key);
    return found >= 0 ? (*values)[found] : nullptr;
}

JsonValueNode* JsonObjectNode::Require(System::String* key, const char* suffix)
{
    const int32_t found = Find(key);
    if (found < 0)
    {
        // The message is the key followed by the suffix, such as "score is not a member of this
        // JSON object". A null key leaves the suffix alone.
        Nuvra::EngineString message = key != nullptr ? Nuvra::Vorpex::StringToUtf8(key) : Nuvra::EngineString();
        message += suffix;
        JsonLog::Error(NewString(message.c_str()));
    }
    // Reached only with a valid position, because JsonLog::Error does not return.
    return (*values)[found];
}

// The text getter has its own suffix; the others share one.
static constexpr const char* kMissingTextSuffix = " is not a member of this JSON object (text expected)";
static constexpr const char* kMissingValueSuffix = " is not a member of this JSON object";

// The typed getters insist that the member exists but do not check its kind; they hand back the
// matching field as it stands. A Null member made by FromObject thus gives null from GetObject.
System::String* JsonObjectNode::GetText(System::String* key)
{
    return Require(key, kMissingTextSuffix)->text;
}

double JsonObjectNode::GetNumber(System::String* key)
{
    return Require(key, kMissingValueSuffix)->number;
}

JsonObjectNode* JsonObjectNode::GetObject(System::String* key)
{
    return Require(key, kMissingValueSuffix)->objectNode;
}

bool JsonObjectNode::GetBool(System::String* key)
{
    return Require(key, kMissingValueSuffix)->flag;
}

JsonArrayNode* JsonObjectNode::GetArray(System::String* key)
{
    return Require(key, kMissingValueSuffix)->arrayNode;
}

void JsonObjectNode::Set(System::String* key, JsonValueNode* value)
{
    // Containers hold present nodes: a missing value is a Null node.
    if (value == nullptr)
        value = JsonValueNode::Make(JsonNodeKind::Null);
    // Looking up first keeps keys unique. It may also build the index, which then covers the
    // members present before the append below.
    const int32_t found = Find(key);
    if (found >= 0)
    {
        (*values)[found] = value;
        // The key keeps its position, so the index still holds and member order does not change.
        return;
    }
    // Both lists grow together; a key and its value are linked only by having the same position.
    keys->Add(key);
    values->Add(value);
    // The index grows on the next look-up; until then it holds the older
    // members only, so drop it now rather than answer from it.
    if (index != nullptr && index->GetLength() < get_Count() * 2)
        index = nullptr;
    else if (index != nullptr)
        IndexMember(get_Count() - 1);
}

namespace
{
// Closes the gap by moving later items down one place: removing position 1 from a, b, c leaves a,
// c. The position is not checked here, so callers must pass one inside the list. The vacated last
// place is reset so that it keeps no object alive.
template <class T>
void RemoveListItem(System::Collections::Generic::List<T>& list, int32_t position)
{
    for (int32_t i = position; i + 1 < list.m_Size; ++i)
        (*list.m_Items)[i] = (*list.m_Items)[i + 1];
    (*list.m_Items)[--list.m_Size] = T{};
    // The items are changed behind the list's own methods, so its change counter is advanced by
    // hand.
    ++list.m_Version;
}
} // namespace

// An absent key is ignored without a log line, in contrast to JsonArrayNode::Remove.
void JsonObjectNode::Remove(System::String* key)
{
    const int32_t found = Find(key);
    if (found < 0)
        return;
    RemoveListItem(*keys, found);
    RemoveListItem(*values, found);
    // Members after the removed one have moved down, so the stored positions no longer fit. The
    // next look-up among more than eight members builds a new table.
    index = nullptr;
}

void JsonObjectNode::Clear()
{
    keys->Clear();
    values->Clear();
    index = nullptr;
}

void JsonArrayNode::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    elements = New<System::Collections::Generic::List<JsonValueNode*>>();
}

JsonArrayNode* JsonArrayNode::Copy(JsonArrayNode* source)
{
    if (source == nullptr)
        RaiseJsonNullReference();
    return JsonValueNode::Copy(JsonValueNode::FromArray(source))->arrayNode;
}

void JsonArrayNode::Remove(int32_t position)
{
    // Read before the check so that the same value serves the test and the message. Valid
    // positions run from 0 to length - 1, so an empty array refuses each one.
    const int32_t length = get_Length();
    if (position < 0 || position >= length)
    {
        const std::string message = "JSON array: cannot remove the element at " + std::to_string(position) +
                                    " of an array of length " + std::to_string(length) + ".";
        JsonLog::Error(NewString(message.c_str()));
    }
    RemoveListItem(*elements, position);
}

// Neither operand is changed. A later change to one of right's nodes shows through the sum, while
// changes to left's nodes do not.
JsonArrayNode* JsonArrayNode::op_Addition(JsonArrayNode* left, JsonArrayNode* right)
{
    if (left == nullptr || right == nullptr)
        RaiseJsonNullReference();
    JsonArrayNode* sum = Copy(left);
    // The sum is a separate array, so adding an array to itself ends normally: two elements give
    // four, the first two copied and the last two shared.
    for (int32_t i = 0; i < right->get_Length(); ++i)
        sum->Add(right->get_Item(i));
    return sum;
}
} // namespace Game

// These tables name the members a second time, so renaming a field or method means renaming its
// entry too. Helpers such as Make, Copy, Find and Require have no entry.
VORPEX_BEGIN_CLASS(Game::JsonValueNode, "Game", "JsonValueNode", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPrivate)
    VORPEX_FIELD(text, kFieldPrivate)
    VORPEX_FIELD(number, kFieldPrivate)
    VORPEX_FIELD(objectNode, kFieldPrivate)
    VORPEX_FIELD(arrayNode, kFieldPrivate)
    VORPEX_FIELD(flag, kFieldPrivate)
    VORPEX_FIELD(parent, kFieldPrivate)
    VORPEX_METHOD(FromText)
    VORPEX_METHOD(FromNumber)
    VORPEX_METHOD(FromObject)
    VORPEX_METHOD(FromArray)
    VORPEX_METHOD(FromBool)
    VORPEX_METHOD(get_Kind)
    VORPEX_METHOD(get_Text)
    VORPEX_METHOD(get_Number)
    VORPEX_METHOD(get_Flag)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::JsonObjectNode, "Game", "JsonObjectNode", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(keys, kFieldPrivate)
    VORPEX_FIELD(values, kFieldPrivate)
    VORPEX_FIELD(index, kFieldPrivate)
    VORPEX_METHOD(ContainsKey)
    VORPEX_METHOD(GetValue)
    VORPEX_METHOD(GetText)
    VORPEX_METHOD(GetNumber)
    VORPEX_METHOD(GetObject)
    VORPEX_METHOD(GetBool)
    VORPEX_METHOD(GetArray)
    VORPEX_METHOD(Set)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(Parse)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::JsonArrayNode, "Game", "JsonArrayNode", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(elements, kFieldPrivate)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(get_Item)
    VORPEX_METHOD(get_Length)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(op_Addition)
    VORPEX_METHOD(Parse)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
