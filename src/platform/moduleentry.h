// The module's start-up as the system runs it. On Windows it runs from DllMain at
// DLL_PROCESS_ATTACH, after the module's static objects are set up, and a false result makes
// DllMain return FALSE so that the host's LoadLibrary fails. A shared object elsewhere cannot
// refuse to load: the start-up runs on the first EnsureModuleAttached (the host's first call
// into the module), and when it fails the module stays unusable.
#pragma once

namespace plat {

using ModuleAttachFn = bool (*)();

// Set by a static object of the module, before the system's attach notification.
void SetModuleAttachHandler(ModuleAttachFn handler);

// Whether the start-up succeeded, running it first where the system has not already.
bool EnsureModuleAttached();

}  // namespace plat
