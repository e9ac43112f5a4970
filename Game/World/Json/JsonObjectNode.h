#pragma once
// A JSON object: string-keyed members, compared ordinally, unique, kept and
// written in insertion order. Storing under a present key replaces the value
// in its place. Large objects keep a hash index of their keys so look-ups
// stay constant-time; small ones are searched in order.
//
//   JsonObjectNode* save = JsonObjectNode::Parse(stored);   // null for ""
//   double best = save->GetNumber(NewString("best"));       // absent: logged and raised

#include "Platform/Vorpex/ManagedList.h"
#include "Game/World/Json/JsonValueNode.h"

#include <cstdint>

namespace Game
{
class JsonObjectNode : public System::Object
{
    VORPEX_CLASS(JsonObjectNode, System::Object)
    void ManagedConstructor() override;
    // Every member of the source as a deep copy; a missing source gives an
    // empty object.
    static JsonObjectNode* Copy(JsonObjectNode* source);

    int32_t get_Count() const { return keys->GetCount(); }
    // Members by position, in member order: the object's enumeration.
    System::String* GetKeyAt(int32_t index) const { return (*keys)[index]; }
    JsonValueNode* GetValueAt(int32_t index) const { return (*values)[index]; }

    bool ContainsKey(System::String* key);
    // The member's node; null (and nothing logged) when the key is absent.
    JsonValueNode* GetValue(System::String* key);
    JsonValueNode* get_Item(System::String* key) { return GetValue(key); }
    // The member's field of that type whatever its kind (a member of another
    // kind gives the field's default); an absent key is logged and raised.
    System::String* GetText(System::String* key);
    double GetNumber(System::String* key);
    JsonObjectNode* GetObject(System::String* key);
    bool GetBool(System::String* key);
    JsonArrayNode* GetArray(System::String* key);

    void Set(System::String* key, JsonValueNode* value);
    void set_Item(System::String* key, JsonValueNode* value) { Set(key, value); }
    void Remove(System::String* key);
    void Clear();

    // The top-level object of a JSON text; null for a missing or empty
    // text. Any other failure is logged and raised (see JsonParser.cpp).
    static JsonObjectNode* Parse(System::String* text);
    System::String* ToString();

    System::Collections::Generic::List<System::String*>* keys;
    System::Collections::Generic::List<JsonValueNode*>* values;

private:
    int32_t Find(System::String* key);
    JsonValueNode* Require(System::String* key, const char* suffix);
    void RebuildIndex();
    // Enters the member at the position into the index.
    void IndexMember(int32_t position);

    // Open addressing over member positions + 1 (0 is an empty slot); null
    // while the object is small or after a removal (rebuilt on demand).
    System::ArrayOf<int32_t>* index;
};
} // namespace Game
