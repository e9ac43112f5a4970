#pragma once

// The transfer backends, named without their definitions. Every engine class
// has one virtual entry point per backend; declaring those entry points needs
// only these names, so widely included headers (Object.h) stay light and the
// backends' definitions are pulled in only by the .cpp files that instantiate
// a class's field list.
namespace Nuvra
{
class BinaryStreamWriter;
class BinaryStreamReader;
class SwappedBinaryStreamReader;
class ReferenceRemapper;
class TypeTreeGenerator;
class TypeTreeGuidedReader;
} // namespace Nuvra
