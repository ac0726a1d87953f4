/*
 * Answers the program's DOS calls from fakeDos, which a test sets up beforehand and reads
 * afterwards.
 */
#include "tests/fake/fake_dos.h"

#include "screen/bios_dos.h"

FakeDos fakeDos;

uint16_t dosWriteStdout(const char* text, uint16_t length)
{
    uint16_t n = length;
    // With room for 5, a write of 8 stores and returns 5, and the next returns 0.
    if (fakeDos.outputRoom >= 0 && n > fakeDos.outputRoom)
        n = (uint16_t)fakeDos.outputRoom;
    fakeDos.output.append(text, n);
    if (fakeDos.outputRoom >= 0)
        fakeDos.outputRoom -= n;
    return n;
}

uint8_t standardOutputColumns() { return fakeDos.outputColumns; }

void dosExit(uint8_t status) { throw FakeExit{status}; }

int dosFlushBuffers()
{
    fakeDos.flushes++;
    fakeDos.disableCalls.push_back(FakeDos::flushMark);
    return 1;
}

int dosDisableDrive(uint8_t drive)
{
    fakeDos.disableCalls.push_back(drive);
    return fakeDos.disableAnswer(drive);
}
