# cmake -DIMAGE_BINARY=image.bin -DOUTPUT=image_template_data.cpp -P image_template_data.cmake
# Writes imageTemplate: the assembled image's bytes, then tableCapacity (50) as a little-endian word.
file(READ ${IMAGE_BINARY} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
if(NOT length EQUAL 782)
    message(FATAL_ERROR "${IMAGE_BINARY} holds ${length} bytes, not 782")
endif()
# 16 bytes a line
set(bytes "")
foreach(line RANGE 0 ${digits} 32)
    string(SUBSTRING "${hex}" ${line} 32 chunk)
    if(chunk)
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " chunk "${chunk}")
        string(APPEND bytes "    ${chunk}\n")
    endif()
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from driver/image.asm at build time; do not edit.
#include \"driver/image_template.h\"

uint8_t imageTemplate[imageLength + 2] = {
${bytes}    0x32, 0x00, // tableCapacity
};
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
