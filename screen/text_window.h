// Framed text-mode windows on the 80 x 25 colour text screen. A window saves the cells under its
// frame when opened and puts them back when closed, so dialogs stack over the editor.
#pragma once

#include <stdint.h>

enum FrameStyle : uint8_t { frameBlank = 0, frameSingle = 1, frameDouble = 2 };
// drawFrame's argument for "blank, and keep the stored style".
enum : uint8_t { frameBlankKeepStyle = 0xFF };

struct CursorPosition {
    uint8_t column;
    uint8_t row;
};

void getCursorPosition(CursorPosition* position);
void setCursorPosition(CursorPosition position);

class TextWindow {
public:
    uint8_t left = 0;
    uint8_t top = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t baseAttribute = 0;
    uint8_t page = 0;
    uint8_t cursorColumn = 0;
    uint8_t cursorRow = 0;
    uint8_t frameLeft = 0;
    uint8_t frameTop = 0;
    uint8_t frameWidth = 0;
    uint8_t frameHeight = 0;
    uint16_t* savedArea = nullptr;
    uint8_t textAttribute = 0;
    uint8_t frameStyle = 0;

    TextWindow() = default;
    ~TextWindow();
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    void open(int16_t left, int16_t top, int16_t width, int16_t height, int16_t style, int16_t attribute,
              int16_t page);
    void drawFrame(uint8_t style);
    void clear();
    void setCursor(uint8_t column, uint8_t row, uint8_t frameRelative);
    void putChar(uint8_t character, uint8_t attribute, uint8_t count, uint8_t frameMode);
    void print(const char* text, uint8_t attribute);
    void moveTo(CursorPosition position);
    void close();
};

// The editor's frame over the whole screen; it also receives the survey's memory message.
extern TextWindow screenWindow;
