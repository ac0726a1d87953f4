// The editor's ways out and its save key: ESC asks whether to save (Y ends the editor once the
// file is written), Alt-X and Ctrl-C leave at once, F2 saves and stays.
#pragma once

#include <stdint.h>

// 1 while the editor runs; the handlers that end it set 0.
extern int16_t editorRunning;

int16_t askSaveAndQuit(uint16_t key);
int16_t quitEditor(uint16_t key);
int16_t saveTable(uint16_t key);
