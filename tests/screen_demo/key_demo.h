// One fixed run of the key operations on the type-ahead buffer, built for DOS and for Linux alike.
#pragma once

#include <stdint.h>

enum { keyDemoResults = 1 + 16 + 32 + 5 };

// The results in order: peekKey on the emptied buffer; the status of 16 pushes (a, b, c, ...);
// 16 pairs of peekKey and readKey (readKey only when a key waits); then, with a, 0000h and b
// pushed and the buffer flushed: peekKey, the service's own peek (flag and code), and the next
// two keys read.
void runKeyDemo(uint16_t results[keyDemoResults]);
