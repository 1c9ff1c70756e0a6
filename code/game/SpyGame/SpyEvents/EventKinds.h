// The twenty scripted event kinds as one set. Each kind registers itself during static initialisation;
// a program that makes events by name from a static link calls EventKindsRegistered once so that the
// linker keeps every kind's code.
#pragma once

namespace SpyEvents {

// True when every kind is registered (false only when another class took one of their names first).
bool EventKindsRegistered();

}  // namespace SpyEvents
