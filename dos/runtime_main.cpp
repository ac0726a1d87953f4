// The C++ side of .COM start-up: global constructors, argc/argv from the command tail, main, exit.
#include "screen/bios_dos.h"

typedef void (*Constructor)();
extern "C" Constructor __initArrayStart[];
extern "C" Constructor __initArrayEnd[];

int main(int argc, char** argv);

namespace {
enum { commandTailLength = 0x80, commandTailText = 0x81, maxArguments = 64 };

char argumentText[128];
char* argumentList[maxArguments + 1];
char programName[] = "";

// A byte of our own program segment prefix, which starts at offset 0 of DS.
uint8_t pspByte(uint16_t offset)
{
    uint8_t value;
    asm volatile("movb (%1), %0" : "=q"(value) : "r"((uint32_t)offset) : "memory");
    return value;
}

// The tail is the PSP's bytes 81h.. with its length at 80h; words are split at blanks and tabs.
int splitCommandTail()
{
    uint8_t length = pspByte(commandTailLength);
    if (length > 126)
        length = 126;
    int count = 0;
    argumentList[count++] = programName;
    int i = 0;
    while (i < length) {
        char c = (char)pspByte((uint16_t)(commandTailText + i));
        if (c == '\r')
            break;
        if (c == ' ' || c == '\t') {
            argumentText[i++] = 0;
            continue;
        }
        if ((i == 0 || argumentText[i - 1] == 0) && count < maxArguments)
            argumentList[count++] = &argumentText[i];
        argumentText[i++] = c;
    }
    argumentText[i] = 0;
    argumentList[count] = nullptr;
    return count;
}
}  // namespace

// Called from the start-up's assembly alone, which link-time optimisation does not see.
extern "C" [[noreturn, gnu::used, gnu::externally_visible]] void dosRuntimeMain()
{
    for (Constructor* c = __initArrayStart; c != __initArrayEnd; c++)
        (*c)();
    int argc = splitCommandTail();
    dosExit((uint8_t)main(argc, argumentList));
}
