// DSKWARD.COM /L: the protectors of ours resident in memory, nearest first, each with its segment,
// how it was loaded, the bytes it keeps and its table in the form of `dskward --dump`. Nothing is
// installed and no disk is read.
#pragma once

// The exit status: 0 when a protector is resident, 1 when none is; 255 when the list could not be
// written whole.
int listResidentProtectors();
