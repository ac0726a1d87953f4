#include "tests/fake/fake_memory.h"

#include <cstddef>
#include <new>

FakeMemory fakeMemory;

// Replaces the library's nothrow array form; the memory comes from the ordinary array form, so
// the matching delete[] (and the sanitizers' bookkeeping) stays the usual one.
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    long call = ++fakeMemory.calls;
    if (fakeMemory.failFrom && (fakeMemory.failOnce ? call == fakeMemory.failFrom : call >= fakeMemory.failFrom))
        return nullptr;
    try {
        return ::operator new[](bytes);
    } catch (...) {
        return nullptr;
    }
}
