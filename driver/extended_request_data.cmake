# cmake -DROUTINE_BINARY=extended_request.bin -DOUTPUT=extended_request_data.cpp -DHEADER=extended_request_length.h
#       -P extended_request_data.cmake
# Writes extendedRequestRoutine, the assembled routine's bytes, and a header with their number.
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
byteLines(${ROUTINE_BINARY} hex bytes)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
if(length EQUAL 0 OR length GREATER 250)
    message(FATAL_ERROR "${ROUTINE_BINARY} holds ${length} bytes: it must fit the 250-byte table area")
endif()
writeIfChanged(${HEADER}
"// Generated from driver/extended_request.asm at build time; do not edit.
#pragma once

#include <stdint.h>

enum : uint16_t { extendedRequestLength = ${length} };
")
writeIfChanged(${OUTPUT}
"// Generated from driver/extended_request.asm at build time; do not edit.
#include \"driver/extended_request.h\"

const uint8_t extendedRequestRoutine[extendedRequestLength] = {
${bytes}};
")
