# Portable core sources of this folder (built for both targets).
set(TABLE_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dskward_main.cpp)
# Sources only the DOS build uses.
set(TABLE_DOS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dos_entry.cpp)
# Sources only the host build uses.
set(TABLE_HOST_SOURCES)
