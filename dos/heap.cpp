// The free store: the space between the end of BSS and the stack, first fit with coalescing.
// Allocation failure returns null; nothing here throws.
#include <new>
#include <stddef.h>
#include <stdint.h>

extern "C" char __bssEnd[];

namespace {
enum { stackReserve = 0x1000, blockAlign = 4 };

struct Block {
    uint16_t size;   // bytes including this header
    uint16_t free;
};

Block* heapStart;
Block* heapEnd;

void setUpHeap()
{
    uintptr_t start = ((uintptr_t)__bssEnd + blockAlign - 1) & ~(uintptr_t)(blockAlign - 1);
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    uintptr_t end = (uintptr_t)sp > stackReserve ? (uintptr_t)sp - stackReserve : 0;
    end &= ~(uintptr_t)(blockAlign - 1);
    heapStart = (Block*)start;
    heapEnd = (Block*)start;
    if (end > start + sizeof(Block)) {
        heapEnd = (Block*)end;
        heapStart->size = (uint16_t)(end - start);
        heapStart->free = 1;
    }
}

Block* next(Block* b) { return (Block*)((char*)b + b->size); }

void* allocate(size_t bytes)
{
    if (!heapStart)
        setUpHeap();
    if (bytes == 0)
        bytes = 1;
    if (bytes > 0xF000)
        return nullptr;
    uint16_t need = (uint16_t)((bytes + sizeof(Block) + blockAlign - 1) & ~(size_t)(blockAlign - 1));
    for (Block* b = heapStart; b < heapEnd; b = next(b)) {
        if (!b->free)
            continue;
        while (next(b) < heapEnd && next(b)->free)
            b->size = (uint16_t)(b->size + next(b)->size);
        if (b->size < need)
            continue;
        if (b->size - need >= (int)(sizeof(Block) + blockAlign)) {
            Block* rest = (Block*)((char*)b + need);
            rest->size = (uint16_t)(b->size - need);
            rest->free = 1;
            b->size = need;
        }
        b->free = 0;
        return b + 1;
    }
    return nullptr;
}

void release(void* p)
{
    if (p)
        ((Block*)p - 1)->free = 1;
}
}  // namespace

namespace std {
const nothrow_t nothrow{};
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
