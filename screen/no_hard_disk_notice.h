// What the editor's notice row says when the survey found no hard disk at all. A PC without one
// shows its floppy rows as they are, and nothing needs saying; where the disks are only those
// named to the program (the Linux build, without --disk), the table's last row would govern every
// hard disk of the machine that runs the driver file, and the row says so.
#pragma once

// The line, or null for none.
const char* noHardDiskNotice();
