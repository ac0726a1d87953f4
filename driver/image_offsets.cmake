# cmake -DOFFSETS=driver/image_offsets.inc -DHEADER=image_offsets.h -P image_offsets.cmake
# Writes the image's file offsets and lengths for C++: each `fileOffset NAME, VALUE` and
# `fileLength NAME, VALUE` line of the nasm include becomes NAME = VALUE in the enum ImageLayout
# (nasm's 168h as 0x168, decimals as they are).
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
file(STRINGS ${OFFSETS} lines REGEX "^file(Offset|Length) ")
set(names "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^file(Offset|Length) +([A-Za-z][A-Za-z0-9]*), *([0-9][0-9A-Fa-f]*h|[0-9]+)( |;|$)")
        message(FATAL_ERROR "${OFFSETS}: not a name and a number: ${line}")
    endif()
    set(name ${CMAKE_MATCH_2})
    set(value ${CMAKE_MATCH_3})
    if(value MATCHES "^([0-9A-Fa-f]+)h$")
        set(value "0x${CMAKE_MATCH_1}")
    endif()
    string(APPEND names "    ${name} = ${value},\n")
endforeach()
if(names STREQUAL "")
    message(FATAL_ERROR "${OFFSETS} holds no offsets")
endif()
writeIfChanged(${HEADER}
"// Generated from driver/image_offsets.inc at build time; do not edit. What each number is, the
// include says.
#pragma once

#include <stdint.h>

enum ImageLayout : uint16_t {
${names}};
")
