# cmake -DROUTINE_BINARY=NAME.bin -DOUTPUT=NAME_data.cpp -DHEADER=NAME_length.h -DINCLUDE=driver/NAME.h
#       -DARRAY=nameRoutine -DLENGTH=nameLength -DSOURCE=driver/NAME.asm -P routine_data.cmake
# Writes the array ARRAY with the assembled bytes of a piece of resident code the builder places
# behind the table's mode bytes, and a header with their number, LENGTH.
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
byteLines(${ROUTINE_BINARY} hex bytes)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
if(length EQUAL 0 OR length GREATER 250)
    message(FATAL_ERROR "${ROUTINE_BINARY} holds ${length} bytes: it must fit the 250-byte table area")
endif()
writeIfChanged(${HEADER}
"// Generated from ${SOURCE} at build time; do not edit.
#pragma once

#include <stdint.h>

enum : uint16_t { ${LENGTH} = ${length} };
")
writeIfChanged(${OUTPUT}
"// Generated from ${SOURCE} at build time; do not edit.
#include \"${INCLUDE}\"

const uint8_t ${ARRAY}[${LENGTH}] = {
${bytes}};
")
