# The resident image: driver/image.asm assembled by nasm at build time into driver/image.bin (with
# a listing beside it), then written out as the C++ array imageTemplate (the 782 bytes followed by
# the word tableCapacity), which both the host and the DOS builds compile. Beside it the
# extended-request routine (driver/extended_request.asm), which the builder places behind the
# table's mode bytes: driver/extended_request.bin, embedded as extendedRequestRoutine with its
# length in extended_request_length.h. Both share the offsets of driver/resident_offsets.inc.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(RESIDENT_OFFSETS ${PROJECT_SOURCE_DIR}/driver/resident_offsets.inc)
set(EMBED_BYTES ${PROJECT_SOURCE_DIR}/driver/embed_bytes.cmake)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/driver)

# assembleResident(NAME): driver/NAME.asm -> build/driver/NAME.bin and NAME.lst
function(assembleResident name)
    add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/driver/${name}.bin ${PROJECT_BINARY_DIR}/driver/${name}.lst
        COMMAND ${NASM_EXECUTABLE} -f bin -w+all -I ${PROJECT_SOURCE_DIR}/driver/
                -o ${PROJECT_BINARY_DIR}/driver/${name}.bin -l ${PROJECT_BINARY_DIR}/driver/${name}.lst
                ${PROJECT_SOURCE_DIR}/driver/${name}.asm
        DEPENDS ${PROJECT_SOURCE_DIR}/driver/${name}.asm ${RESIDENT_OFFSETS}
        COMMENT "Assembling driver/${name}.asm"
        VERBATIM)
endfunction()
assembleResident(image)
assembleResident(extended_request)

set(IMAGE_BINARY ${PROJECT_BINARY_DIR}/driver/image.bin)
set(ROUTINE_BINARY ${PROJECT_BINARY_DIR}/driver/extended_request.bin)
set(IMAGE_TEMPLATE_SOURCE ${PROJECT_BINARY_DIR}/generated/image_template_data.cpp)
set(ROUTINE_SOURCE ${PROJECT_BINARY_DIR}/generated/extended_request_data.cpp)
set(ROUTINE_HEADER ${PROJECT_BINARY_DIR}/generated/extended_request_length.h)

add_custom_command(
    OUTPUT ${IMAGE_TEMPLATE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DIMAGE_BINARY=${IMAGE_BINARY} -DOUTPUT=${IMAGE_TEMPLATE_SOURCE}
            -P ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake
    DEPENDS ${IMAGE_BINARY} ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake ${EMBED_BYTES}
    COMMENT "Embedding the resident image as imageTemplate"
    VERBATIM)

add_custom_command(
    OUTPUT ${ROUTINE_SOURCE} ${ROUTINE_HEADER}
    COMMAND ${CMAKE_COMMAND} -DROUTINE_BINARY=${ROUTINE_BINARY} -DOUTPUT=${ROUTINE_SOURCE}
            -DHEADER=${ROUTINE_HEADER} -P ${PROJECT_SOURCE_DIR}/driver/extended_request_data.cmake
    DEPENDS ${ROUTINE_BINARY} ${PROJECT_SOURCE_DIR}/driver/extended_request_data.cmake ${EMBED_BYTES}
    COMMENT "Embedding the extended-request routine as extendedRequestRoutine"
    VERBATIM)

add_custom_target(driver_image
    DEPENDS ${IMAGE_BINARY} ${IMAGE_TEMPLATE_SOURCE} ${ROUTINE_BINARY} ${ROUTINE_SOURCE} ${ROUTINE_HEADER})
set_source_files_properties(${IMAGE_TEMPLATE_SOURCE} ${ROUTINE_SOURCE} ${ROUTINE_HEADER} PROPERTIES GENERATED TRUE)
list(APPEND GENERATED_SOURCES ${IMAGE_TEMPLATE_SOURCE} ${ROUTINE_SOURCE})
