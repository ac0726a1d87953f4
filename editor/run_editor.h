// The full-screen editor of the interval table, run when dskward is started without arguments.
#pragma once

void runEditor();
