# cmake -DIMAGE_BINARY=image.bin -DOUTPUT=image_template_data.cpp -P image_template_data.cmake
# Writes imageTemplate: the assembled image's bytes, then tableCapacity (50) as a little-endian word.
include(${CMAKE_CURRENT_LIST_DIR}/embed_bytes.cmake)
byteLines(${IMAGE_BINARY} hex bytes)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
if(NOT length EQUAL 782)
    message(FATAL_ERROR "${IMAGE_BINARY} holds ${length} bytes, not 782")
endif()
writeIfChanged(${OUTPUT}
"// Generated from driver/image.asm at build time; do not edit.
#include \"driver/image_template.h\"

uint8_t imageTemplate[imageLength + 2] = {
${bytes}    0x32, 0x00, // tableCapacity
};
")
