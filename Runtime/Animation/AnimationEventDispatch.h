#pragma once
// The one dispatch of animation events: the event's function is called on
// every script component of the sender's game object, with at most one
// argument taken from the event.
//
//   FireAnimationEvent(event, animator, nullptr, &stateInfo, &clipInfo);
//
// A function is called with no argument, or with one of: float (the float
// argument), int (the int argument), string (the string argument), an enum
// (the int argument), an engine object class (the object argument, null
// when it is gone; it must be of the parameter's class) or the managed
// AnimationEvent (a new one holding the event, who fired it - source 1 with
// the state's managed object for a legacy state, 2 with copies of the two
// records for an animator - and those records). Any other
// signature logs an error naming the function and the script class and is
// not called. Objects cannot be destroyed immediately while a function
// runs. Main thread only.

#include "Runtime/Animation/AnimationEvent.h"

namespace Nuvra
{
class Component;

// False, calling nothing, when the sender's game object is not active in
// the hierarchy; true otherwise.
bool FireAnimationEvent(AnimationEvent& event, Component& sender, AnimationState* state,
                        const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo);
} // namespace Nuvra
