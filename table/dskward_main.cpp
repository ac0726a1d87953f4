#include "table/dskward_main.h"

#include "screen/standard_output.h"

int runDskward(int, char**)
{
    writeLine("DSKWARD [/?] [D:M [D:M]]");
    return 10;
}
