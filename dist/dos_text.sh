#!/usr/bin/env bash
# dos_text.sh TEXT DOS_TEXT
#
# A text as DOS reads it: code page 866 with CR LF line ends, from UTF-8 with LF. A character that
# code page 866 lacks fails the conversion, and nothing is written.
set -euo pipefail
iconv -f UTF-8 -t CP866 "$1" | sed 's/$/\r/' > "$2.part"
mv "$2.part" "$2"
