#pragma once
// One JSON value of any kind. Nodes are shared by reference: an array made
// with JsonArrayNode::operator+ holds the right operand's nodes themselves,
// so a node lives as long as any container holds it. The fields that do not
// match the kind keep their defaults; a setter changes only its field.
//
//   JsonObjectNode* stats = New<JsonObjectNode>();
//   stats->Set(NewString("kills"), JsonValueNode::FromNumber(12));
//   stats->ToString();                                  // {"kills":12}

#include "Game/World/Json/JsonNodeKind.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
class JsonObjectNode;
class JsonArrayNode;

class JsonValueNode : public System::Object
{
    VORPEX_CLASS(JsonValueNode, System::Object)
    // Only the kind is set.
    static JsonValueNode* Make(JsonNodeKind kind);
    // Text; a missing string stays missing.
    static JsonValueNode* FromText(System::String* text);
    static JsonValueNode* FromNumber(double number);
    // Object and array; a missing container gives a Null node.
    static JsonValueNode* FromObject(JsonObjectNode* object);
    static JsonValueNode* FromArray(JsonArrayNode* array);
    static JsonValueNode* FromBool(bool flag);
    // A deep copy: containers are copied member by member (a missing array
    // raises System.NullReferenceException); the parent link is not copied.
    static JsonValueNode* Copy(JsonValueNode* source);

    JsonNodeKind get_Kind() const { return kind; }
    void set_Kind(JsonNodeKind value) { kind = value; }
    System::String* get_Text() const { return text; }
    void set_Text(System::String* value) { text = value; }
    double get_Number() const { return number; }
    void set_Number(double value) { number = value; }
    JsonObjectNode* get_ObjectNode() const { return objectNode; }
    void set_ObjectNode(JsonObjectNode* value) { objectNode = value; }
    JsonArrayNode* get_ArrayNode() const { return arrayNode; }
    void set_ArrayNode(JsonArrayNode* value) { arrayNode = value; }
    bool get_Flag() const { return flag; }
    void set_Flag(bool value) { flag = value; }
    JsonValueNode* get_Parent() const { return parent; }
    void set_Parent(JsonValueNode* value) { parent = value; }

    // The value's JSON text (see JsonWriter.cpp).
    System::String* ToString();

    JsonNodeKind kind;
    System::String* text;
    double number;
    JsonObjectNode* objectNode;
    JsonArrayNode* arrayNode;
    bool flag;
    // Set by the parser on the containers it is building; a finished
    // document's nodes have none.
    JsonValueNode* parent;
};
} // namespace Game
