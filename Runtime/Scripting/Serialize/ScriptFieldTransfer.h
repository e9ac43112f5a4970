#pragma once
// TransferScriptFields: a managed instance's serialized fields written to or
// read from a binary stream through the class's compiled command lists
// (ScriptTransferCommands.h). Called after the native fields of a script
// component or script data asset; scriptCache may be null (a list is then
// built for this transfer alone).
//
//   BinaryStreamReader reader(kTransferNoFlags);
//   reader.GetCachedReader().Open(&provider, 0, size);
//   TransferScriptFields(reader, instance, klass, scriptCache);
//
// Stored layout: 1- and 2-byte values and strings (32-bit length and UTF-8
// bytes) are followed by alignment to 4; arrays and lists are a 32-bit count
// and the elements; object references a 32-bit file ID and a 64-bit path
// ID; nested classes their own fields in place. The reader checks every
// count and length against the bytes left before sizing anything: a bad one
// reports the stream corrupted and the field reads as empty.

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
class BinaryStreamWriter;
class BinaryStreamReader;
class SwappedBinaryStreamReader;
class ReferenceRemapper;
class TypeTreeGenerator;
class TypeTreeGuidedReader;
class ScriptClassCache;

void TransferScriptFields(BinaryStreamWriter& writer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
void TransferScriptFields(BinaryStreamReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
// The reader for data of the other byte order: the same layout with every
// 2-, 4- and 8-byte value reversed (a Color32's four bytes kept in order).
void TransferScriptFields(SwappedBinaryStreamReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
// Every object reference of the instance through the remapper's functor,
// with the field's meta flags; with write-back the answers replace them.
void TransferScriptFields(ReferenceRemapper& remapper, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
// The nodes of the script's fields under the generator's current node; a
// null instance gives the same nodes without byte offsets.
void TransferScriptFields(TypeTreeGenerator& generator, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
// Data stored under an older layout, found field by field in the reader's
// current stored node: absent fields keep their values, other primitive
// types are converted where a converter exists.
void TransferScriptFields(TypeTreeGuidedReader& reader, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          ScriptClassCache* scriptCache);
} // namespace Nuvra
