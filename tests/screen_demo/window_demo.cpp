#include "tests/screen_demo/window_demo.h"

#include "screen/bios_dos.h"
#include "screen/text_window.h"

namespace {

// Every cell different, so a restore to the wrong place shows; all 256 attributes appear.
void fillPattern()
{
    for (uint16_t i = 0; i < screenColumns * screenRows; i++)
        textMemoryWrite(i, (uint16_t)((i & 0xFF) << 8 | (uint8_t)('0' + i % 75)));
}

// A window that stays open: wrapped text, line feeds, tab and carriage return glyphs, scrolling.
void scrollingWindow(TextWindow& window)
{
    window.open(2, 2, 24, 6, frameSingle, 0x1E, 0);
    window.drawFrame(frameSingle);
    window.print("First line\n", 0);
    window.print("exactly twenty-four char\n", 0x1F);   // 24 characters: wraps, then one more line
    window.print("tab\there\rcr", 0);
    window.putChar('*', 0, 5, 0);
    window.print("\nfour\nfive\nsix\nseven", 0x2A);     // scrolls the interior twice
    window.putChar('#', 0x4E, 3, 0);
}

// Stacked dialogs: one cleared and rewritten, one moved, one blanked and closed.
void stackedWindows()
{
    TextWindow dialog;
    dialog.open(20, 10, 40, 3, frameDouble, 0x1C, 0);
    dialog.drawFrame(frameDouble);
    dialog.print("Save changes? (Y/N)", 0);
    dialog.clear();
    dialog.print("Cleared and written again", 0x9E);   // blinking yellow on blue

    TextWindow box;
    box.open(10, 5, 5, 1, frameDouble, 0x70, 0);
    box.drawFrame(frameDouble);
    box.moveTo(CursorPosition{40, 18});
    box.print("box", 0);

    TextWindow blanked;
    blanked.open(50, 2, 20, 4, frameSingle, 0x3F, 0);
    blanked.drawFrame(frameSingle);
    blanked.print("to be blanked", 0);
    blanked.drawFrame(frameBlankKeepStyle);
    blanked.moveTo(CursorPosition{55, 3});             // framed single again at the new place
    blanked.print("moved", 0);
    blanked.close();                                   // only the pattern stays there

    TextWindow bottom;
    // Clamped to 1, 22, 78 x 5, reaching past the last row: only the cells on the screen change.
    bottom.open(0, 22, 90, 5, frameSingle, 0x0B, 0);
    bottom.drawFrame(frameSingle);
    bottom.print("bottom line one\nbottom line two\nand three", 0);

    dialog.close();
    // box and bottom stay on the screen: their destructors release the areas without restoring.
}

}  // namespace

void runWindowDemo()
{
    fillPattern();
    static TextWindow kept;
    scrollingWindow(kept);
    stackedWindows();
    kept.print(" end", 0);
    setCursorPosition(CursorPosition{7, 20});
}
