#pragma once
// The type tree of a live object with byte offsets, as the property
// bindings need it to find fields in memory: engine fields get their offset
// from the object's start; a script component's serialized fields get their
// offset from its managed instance's start, marked with bit 31.
//
//   TypeTree tree;
//   if (GenerateObjectTypeTree(*component, tree))
//       FindChildByPath(tree.Root(), "m_Enabled").GetByteOffset();

namespace Nuvra
{
class Object;
class TypeTree;

// False when the object's extent is unknown (no offsets could be recorded).
bool GenerateObjectTypeTree(Object& object, TypeTree& tree);
} // namespace Nuvra
