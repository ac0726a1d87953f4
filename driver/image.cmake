# The resident image: driver/image.asm assembled by nasm at build time into driver/image.bin (with
# a listing beside it), then written out as the C++ array imageTemplate (the 782 bytes followed by
# the word tableCapacity), which both the host and the DOS builds compile.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(IMAGE_SOURCE ${PROJECT_SOURCE_DIR}/driver/image.asm)
set(IMAGE_BINARY ${PROJECT_BINARY_DIR}/driver/image.bin)
set(IMAGE_LISTING ${PROJECT_BINARY_DIR}/driver/image.lst)
set(IMAGE_TEMPLATE_SOURCE ${PROJECT_BINARY_DIR}/generated/image_template_data.cpp)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/driver)

add_custom_command(
    OUTPUT ${IMAGE_BINARY} ${IMAGE_LISTING}
    COMMAND ${NASM_EXECUTABLE} -f bin -w+all -o ${IMAGE_BINARY} -l ${IMAGE_LISTING} ${IMAGE_SOURCE}
    DEPENDS ${IMAGE_SOURCE}
    COMMENT "Assembling the resident image"
    VERBATIM)

add_custom_command(
    OUTPUT ${IMAGE_TEMPLATE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DIMAGE_BINARY=${IMAGE_BINARY} -DOUTPUT=${IMAGE_TEMPLATE_SOURCE}
            -P ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake
    DEPENDS ${IMAGE_BINARY} ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake
    COMMENT "Embedding the resident image as imageTemplate"
    VERBATIM)

add_custom_target(driver_image DEPENDS ${IMAGE_BINARY} ${IMAGE_TEMPLATE_SOURCE})
set_source_files_properties(${IMAGE_TEMPLATE_SOURCE} PROPERTIES GENERATED TRUE)
list(APPEND GENERATED_SOURCES ${IMAGE_TEMPLATE_SOURCE})
