// The mem* and str* functions that the compiler emits calls to, or that the core uses.
#include <stddef.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count)
{
    char* d = (char*)destination;
    const char* s = (const char*)source;
    while (count--)
        *d++ = *s++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    char* d = (char*)destination;
    const char* s = (const char*)source;
    if (d < s) {
        while (count--)
            *d++ = *s++;
    } else {
        while (count--)
            d[count] = s[count];
    }
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    char* d = (char*)destination;
    while (count--)
        *d++ = (char)value;
    return destination;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    for (; count; count--, x++, y++)
        if (*x != *y)
            return *x - *y;
    return 0;
}

size_t strlen(const char* text)
{
    size_t n = 0;
    while (text[n])
        n++;
    return n;
}
}
