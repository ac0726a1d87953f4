// What the compiler's C++ code expects of a runtime, without libsupc++.
#include "screen/bios_dos.h"

extern "C" {
void* __dso_handle = nullptr;

// Global objects live until the program ends; DOS takes back the memory, so nothing runs at exit.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

[[noreturn]] void __cxa_pure_virtual() { dosExit(0xFF); }
}
