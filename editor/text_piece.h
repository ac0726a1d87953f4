// A piece of screen text with its attribute, and the printing of a row of pieces one after another.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "screen/text_window.h"

struct TextPiece {
    const char* text;
    uint8_t attribute;
};

template <size_t N>
void printPieces(TextWindow& window, const TextPiece (&pieces)[N])
{
    for (const TextPiece& piece : pieces)
        window.print(piece.text, piece.attribute);
}
