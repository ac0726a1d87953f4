/*
 * Looks up the name of a DOS partition type in one constant table and measures that table's
 * longest name. Both functions scan the same array and keep no state, so an entry added there
 * reaches the lookup and the column width together.
 */
#include "linux/partition_type_names.h"

#include <cstring>

namespace {
struct TypeName {
    uint8_t type;
    const char* name;
};

// The scans need no order here, but of a type listed twice only the first name would be found. Two
// types may share a name, as 86h and 87h do.
const TypeName typeNames[] = {
    {0x00, "Empty"},
    {0x01, "FAT12"},
    {0x04, "FAT16 <32M"},
    {0x05, "Extended"},
    {0x06, "FAT16"},
    {0x07, "HPFS/NTFS/exFAT"},
    {0x0B, "W95 FAT32"},
    {0x0C, "W95 FAT32 (LBA)"},
    {0x0E, "W95 FAT16 (LBA)"},
    {0x0F, "W95 Ext'd (LBA)"},
    {0x11, "Hidden FAT12"},
    {0x12, "Compaq diagnostics"},
    {0x14, "Hidden FAT16 <32M"},
    {0x16, "Hidden FAT16"},
    {0x17, "Hidden HPFS/NTFS"},
    {0x1B, "Hidden W95 FAT32"},
    {0x1C, "Hidden W95 FAT32 (LBA)"},
    {0x1E, "Hidden W95 FAT16 (LBA)"},
    {0x27, "Hidden NTFS WinRE"},
    {0x39, "Plan 9"},
    {0x3C, "PartitionMagic recovery"},
    {0x63, "GNU HURD or SysV"},
    {0x80, "Old Minix"},
    {0x81, "Minix / old Linux"},
    {0x82, "Linux swap / Solaris"},
    {0x83, "Linux"},
    {0x85, "Linux extended"},
    {0x86, "NTFS volume set"},
    {0x87, "NTFS volume set"},
    {0x88, "Linux plaintext"},
    {0x8E, "Linux LVM"},
    {0xA0, "IBM Thinkpad hibernation"},
    {0xA5, "FreeBSD"},
    {0xA6, "OpenBSD"},
    {0xA8, "Darwin UFS"},
    {0xA9, "NetBSD"},
    {0xAF, "HFS / HFS+"},
    {0xBE, "Solaris boot"},
    {0xBF, "Solaris"},
    {0xC1, "DRDOS/sec (FAT-12)"},
    {0xC4, "DRDOS/sec (FAT-16 < 32M)"},
    {0xC6, "DRDOS/sec (FAT-16)"},
    {0xDA, "Non-FS data"},
    {0xDE, "Dell Utility"},
    {0xDF, "BootIt"},
    {0xE1, "DOS access"},
    {0xE3, "DOS R/O"},
    {0xEA, "Linux extended boot"},
    {0xEB, "BeOS fs"},
    {0xEE, "GPT"},
    {0xEF, "EFI (FAT-12/16/32)"},
    {0xF2, "DOS secondary"},
    {0xFB, "VMware VMFS"},
    {0xFC, "VMware VMKCORE"},
    {0xFD, "Linux raid autodetect"},
};
}  // namespace

const char* partitionTypeName(uint8_t type)
{
    for (const TypeName& known : typeNames)
        if (known.type == type)
            return known.name;
    // A type outside the table, such as 02h, gives null, so callers choose what stands for it: the
    // text listing writes "unknown", the JSON document null.
    return nullptr;
}

unsigned longestPartitionTypeName()
{
    // Lengths leave out the ending zero; "IBM Thinkpad hibernation", for one, gives the present
    // maximum of 24.
    size_t longest = 0;
    for (const TypeName& known : typeNames)
        longest = std::strlen(known.name) > longest ? std::strlen(known.name) : longest;
    return (unsigned)longest;
}
