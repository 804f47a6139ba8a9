// The window's libraries (Mesa's drivers, D-Bus through SDL) keep allocations until the process
// ends and are unloaded before the leak check runs, so their frames cannot be named in a
// suppression: leak checking is off for this binary alone (address and undefined-behaviour checks
// stay on).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
