# .COM programs built from the same C++ as the host programs, with g++ -m16: freestanding, tiny
# model, linked at 0x100 into a flat binary. dos/com.ld fails the link when a program outgrows its
# segment; the map file beside the program shows where the bytes went.
set(DOS_CXX_FLAGS
    -m16 -march=i386 -Os -ffreestanding -fno-pie -fno-pic -fno-stack-protector -fcf-protection=none
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections -nostdlib -nostdinc++ -fno-delete-null-pointer-checks
    -Wall -Wextra)

set(DOS_RUNTIME_SOURCES
    ${PROJECT_SOURCE_DIR}/dos/startup.cpp
    ${PROJECT_SOURCE_DIR}/dos/runtime_main.cpp
    ${PROJECT_SOURCE_DIR}/dos/heap.cpp
    ${PROJECT_SOURCE_DIR}/dos/memory_functions.cpp
    ${PROJECT_SOURCE_DIR}/dos/cxx_support.cpp)

# add_dos_program(TARGET OUTPUT FILENAME SOURCES ...)
function(add_dos_program target)
    cmake_parse_arguments(P "" "OUTPUT" "SOURCES" ${ARGN})
    add_executable(${target} ${P_SOURCES} ${DOS_RUNTIME_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/dos/include ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${target} PRIVATE ${DOS_CXX_FLAGS})
    target_link_options(${target} PRIVATE
        -m16 -nostdlib -static -no-pie
        -Wl,-T,${PROJECT_SOURCE_DIR}/dos/com.ld -Wl,--gc-sections
        -Wl,-Map,${PROJECT_BINARY_DIR}/dos/${P_OUTPUT}.map)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${P_OUTPUT} SUFFIX ""
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/dos/com.ld)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/dos)
endfunction()
