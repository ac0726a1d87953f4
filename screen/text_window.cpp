#include "screen/text_window.h"

TextWindow screenWindow;

TextWindow::~TextWindow() { delete[] savedArea; }
