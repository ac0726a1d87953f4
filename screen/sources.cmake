# Platform-independent screen code, and the two backends of screen/bios_dos.
set(SCREEN_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/standard_output.cpp)

set(SCREEN_DOS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dos/dos_services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dos/files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dos/resident.cpp)

set(SCREEN_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host/dos_services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host/files.cpp)

# The entry of the Linux dskward (its host options), kept out of the libraries the tests link.
set(SCREEN_HOST_ENTRY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host/host_main.cpp)
