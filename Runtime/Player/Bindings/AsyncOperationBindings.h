#pragma once
// Handing an engine operation to scripts: a managed NuvraEngine.AsyncOperation
// made without a constructor, whose handle field holds the operation. The
// managed object owns the one reference the caller passes in; its finaliser
// gives it back.
//
//   AsyncOperation* load = scenes.LoadSceneAsync(...);    // one reference, ours
//   return CreateManagedAsyncOperation(load);             // now the managed object's

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
class AsyncOperation;

// Null for a null operation. When no managed object can be made the
// reference is released and the answer is null.
ScriptingObjectPtr CreateManagedAsyncOperation(AsyncOperation* operation);
} // namespace Nuvra
