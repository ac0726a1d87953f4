// Placeholder until the editor's key loop is built.
#include "editor/run_editor.h"

void runEditor() {}
