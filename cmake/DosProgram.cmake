# .COM programs built from the same C++ as the host programs, with g++ -m16: freestanding, tiny
# model, linked at 0x100 with unused sections dropped, then taken out of the ELF file as a flat binary.
# dos/com.ld fails the link when a program outgrows its segment or when code that runs after
# installing's copy could lie in the landing zone; the map file in build/dos/ shows where the bytes
# went (tools/program_sizes.sh sums the code by folder). Data keeps the alignment of its type
# (-malign-data=abi): the wider alignment of arrays by default only pads the file. The stack keeps
# 4-byte alignment (-mpreferred-stack-boundary=2): nothing here needs more, and the default of 16
# costs every function that calls another its stack adjustments. Arguments go in registers
# (-mregparm=3): every call then saves its pushes and the callee its loads from the stack; nothing
# calls into the compiled code from outside it but the start-up, whose main routine takes none.
# The program is compiled whole at the link (-flto: about 3 KB smaller for DSKWARD.COM), so the
# link takes the compile flags too, and the code that runs after installing's copy is found by its
# section (screen/bios_dos.h: RUNS_AFTER_COPY), not by the object file it came from.
set(DOS_CXX_FLAGS
    -m16 -march=i386 -Os -ffreestanding -fno-pie -fno-pic -fno-stack-protector -fcf-protection=none
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections -malign-data=abi -mpreferred-stack-boundary=2 -mregparm=3 -nostdlib -nostdinc++ -fno-delete-null-pointer-checks
    -flto -Wall -Wextra)

set(DOS_LINK_FLAGS
    -m16 -nostdlib -static -no-pie -Wl,--build-id=none -Wl,--no-warn-rwx-segments
    -Wl,-T,${PROJECT_SOURCE_DIR}/dos/com.ld -Wl,--gc-sections)

set(DOS_RUNTIME_SOURCES
    ${PROJECT_SOURCE_DIR}/dos/startup.cpp
    ${PROJECT_SOURCE_DIR}/dos/runtime_main.cpp
    ${PROJECT_SOURCE_DIR}/dos/heap.cpp
    ${PROJECT_SOURCE_DIR}/dos/memory_functions.cpp
    ${PROJECT_SOURCE_DIR}/dos/cxx_support.cpp)

# add_dos_program(TARGET OUTPUT FILENAME [INSTALLS_INTO_MEMORY] [DESTINATION DIR] SOURCES ...)
# INSTALLS_INTO_MEMORY gives the program the landing zone that installing the filter copies the image
# over. The linker writes build/dos/FILENAME.elf and build/dos/FILENAME.map; the .COM file is taken
# from the ELF file into DIR (build/bin by default).
function(add_dos_program target)
    cmake_parse_arguments(P "INSTALLS_INTO_MEMORY" "OUTPUT;DESTINATION" "SOURCES" ${ARGN})
    if(NOT P_DESTINATION)
        set(P_DESTINATION ${PROJECT_BINARY_DIR}/bin)
    endif()
    add_executable(${target} ${P_SOURCES} ${DOS_RUNTIME_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/dos/include ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${target} PRIVATE ${DOS_CXX_FLAGS})
    # The script tests installsIntoMemory as it is read, so the symbol comes before it.
    if(P_INSTALLS_INTO_MEMORY)
        target_link_options(${target} PRIVATE -Wl,--defsym=installsIntoMemory=1)
    endif()
    # Link-time optimisation compiles the whole program at the link: it takes the same flags.
    target_link_options(${target} PRIVATE ${DOS_CXX_FLAGS} ${DOS_LINK_FLAGS} -Wl,-Map,${PROJECT_BINARY_DIR}/dos/${P_OUTPUT}.map)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${P_OUTPUT}.elf SUFFIX ""
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/dos
        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/dos/com.ld)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/dos ${P_DESTINATION})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${P_DESTINATION}/${P_OUTPUT}
        BYPRODUCTS ${P_DESTINATION}/${P_OUTPUT}
        VERBATIM)
endfunction()
