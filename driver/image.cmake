# The resident image: driver/image.asm assembled by nasm at build time into driver/image.bin (with
# a listing beside it), then written out as the C++ array imageTemplate (the 782 bytes followed by
# the word tableCapacity), which both the host and the DOS builds compile. Beside it the two pieces
# of resident code the builder places behind the table's mode bytes: the extended-request routine
# (driver/extended_request.asm) and the one-warning rule (driver/one_warning.asm), each embedded as
# an array with its length in a generated header. All of them share the offsets of
# driver/resident_offsets.inc, which takes the image's file offsets from driver/image_offsets.inc;
# C++ gets those as the generated image_offsets.h.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(IMAGE_OFFSETS ${PROJECT_SOURCE_DIR}/driver/image_offsets.inc)
set(RESIDENT_OFFSETS ${PROJECT_SOURCE_DIR}/driver/resident_offsets.inc ${IMAGE_OFFSETS})
set(EMBED_BYTES ${PROJECT_SOURCE_DIR}/driver/embed_bytes.cmake)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/driver)

set(IMAGE_OFFSETS_HEADER ${PROJECT_BINARY_DIR}/generated/image_offsets.h)
add_custom_command(
    OUTPUT ${IMAGE_OFFSETS_HEADER}
    COMMAND ${CMAKE_COMMAND} -DOFFSETS=${IMAGE_OFFSETS} -DHEADER=${IMAGE_OFFSETS_HEADER}
            -P ${PROJECT_SOURCE_DIR}/driver/image_offsets.cmake
    DEPENDS ${IMAGE_OFFSETS} ${PROJECT_SOURCE_DIR}/driver/image_offsets.cmake ${EMBED_BYTES}
    COMMENT "Writing driver/image_offsets.inc as image_offsets.h"
    VERBATIM)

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

set(IMAGE_BINARY ${PROJECT_BINARY_DIR}/driver/image.bin)
set(IMAGE_TEMPLATE_SOURCE ${PROJECT_BINARY_DIR}/generated/image_template_data.cpp)
add_custom_command(
    OUTPUT ${IMAGE_TEMPLATE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DIMAGE_BINARY=${IMAGE_BINARY} -DOUTPUT=${IMAGE_TEMPLATE_SOURCE}
            -P ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake
    DEPENDS ${IMAGE_BINARY} ${PROJECT_SOURCE_DIR}/driver/image_template_data.cmake ${EMBED_BYTES}
    COMMENT "Embedding the resident image as imageTemplate"
    VERBATIM)
set(DRIVER_IMAGE_FILES ${IMAGE_OFFSETS_HEADER} ${IMAGE_BINARY} ${IMAGE_TEMPLATE_SOURCE})
list(APPEND GENERATED_SOURCES ${IMAGE_TEMPLATE_SOURCE})

# embedRoutine(NAME ARRAY LENGTH): driver/NAME.asm assembled, embedded as ARRAY (driver/NAME.h
# declares it) with its length LENGTH in the generated NAME_length.h.
function(embedRoutine name array length)
    assembleResident(${name})
    set(binary ${PROJECT_BINARY_DIR}/driver/${name}.bin)
    set(source ${PROJECT_BINARY_DIR}/generated/${name}_data.cpp)
    set(header ${PROJECT_BINARY_DIR}/generated/${name}_length.h)
    add_custom_command(
        OUTPUT ${source} ${header}
        COMMAND ${CMAKE_COMMAND} -DROUTINE_BINARY=${binary} -DOUTPUT=${source} -DHEADER=${header}
                -DINCLUDE=driver/${name}.h -DARRAY=${array} -DLENGTH=${length} -DSOURCE=driver/${name}.asm
                -P ${PROJECT_SOURCE_DIR}/driver/routine_data.cmake
        DEPENDS ${binary} ${PROJECT_SOURCE_DIR}/driver/routine_data.cmake ${EMBED_BYTES}
        COMMENT "Embedding driver/${name}.asm as ${array}"
        VERBATIM)
    set(DRIVER_IMAGE_FILES ${DRIVER_IMAGE_FILES} ${binary} ${source} ${header} PARENT_SCOPE)
    set(GENERATED_SOURCES ${GENERATED_SOURCES} ${source} PARENT_SCOPE)
endfunction()
embedRoutine(extended_request extendedRequestRoutine extendedRequestLength)
embedRoutine(one_warning oneWarningRoutine oneWarningLength)

add_custom_target(driver_image DEPENDS ${DRIVER_IMAGE_FILES})
set_source_files_properties(${DRIVER_IMAGE_FILES} PROPERTIES GENERATED TRUE)
