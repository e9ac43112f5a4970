#pragma once
// A JSON array: an ordered list of node references; one node may occur more
// than once.
//
//   JsonArrayNode* seen = New<JsonArrayNode>();
//   seen->Add(JsonValueNode::FromBool(true));
//   JsonArrayNode* both = JsonArrayNode::op_Addition(seen, other);   // other's nodes shared

#include "Platform/Vorpex/ManagedList.h"
#include "Game/World/Json/JsonValueNode.h"

#include <cstdint>

namespace Game
{
class JsonArrayNode : public System::Object
{
    VORPEX_CLASS(JsonArrayNode, System::Object)
    void ManagedConstructor() override;
    // Each element as a deep copy; a missing source raises
    // System.NullReferenceException.
    static JsonArrayNode* Copy(JsonArrayNode* source);

    void Add(JsonValueNode* value) { elements->Add(value); }
    // Outside 0 .. Length - 1 both raise System.ArgumentOutOfRangeException.
    JsonValueNode* get_Item(int32_t position) const { return (*elements)[position]; }
    void set_Item(int32_t position, JsonValueNode* value) { (*elements)[position] = value; }
    int32_t get_Length() const { return elements->GetCount(); }
    // Later elements move down; a position outside the array is logged and
    // raised, the array unchanged.
    void Remove(int32_t position);
    void Clear() { elements->Clear(); }

    // Deep copies of left's elements, then right's nodes themselves.
    static JsonArrayNode* op_Addition(JsonArrayNode* left, JsonArrayNode* right);

    // The array of a JSON array text (parsed inside a wrapping object).
    static JsonArrayNode* Parse(System::String* text);
    System::String* ToString();

    System::Collections::Generic::List<JsonValueNode*>* elements;
};
} // namespace Game
