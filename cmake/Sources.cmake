# Source lists by folder. Globs, so that adding a file to a subsystem needs no build edit:
#  - the portable core: driver/, table/, editor/, screen/ (*.cpp; entries of programs end in _entry.cpp)
#  - the platform backends: screen/dos/ and screen/host/
#  - the Linux front end: linux/ (its entry, options and --dump)
file(GLOB DSKWARD_CORE_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/driver/*.cpp ${PROJECT_SOURCE_DIR}/table/*.cpp
    ${PROJECT_SOURCE_DIR}/editor/*.cpp ${PROJECT_SOURCE_DIR}/screen/*.cpp)
list(FILTER DSKWARD_CORE_SOURCES EXCLUDE REGEX "_entry\\.cpp$")
set(DSKWARD_DOS_ENTRY ${PROJECT_SOURCE_DIR}/table/dskward_entry.cpp)

set(HIDELETR_CORE_SOURCES
    ${PROJECT_SOURCE_DIR}/hideletr/drive_disabler.cpp
    ${PROJECT_SOURCE_DIR}/screen/standard_output.cpp)
set(HIDELETR_DOS_ENTRY ${PROJECT_SOURCE_DIR}/hideletr/hideletr_entry.cpp)

file(GLOB SCREEN_DOS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/screen/dos/*.cpp)
file(GLOB SCREEN_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/screen/host/*.cpp)
file(GLOB LINUX_FRONT_END_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/linux/*.cpp)
list(FILTER LINUX_FRONT_END_SOURCES EXCLUDE REGEX "_entry\\.cpp$")
set(DSKWARD_HOST_ENTRY ${PROJECT_SOURCE_DIR}/linux/dskward_entry.cpp)

# Host backend files that the unit tests' scripted platform reuses as they are.
set(TEST_PLATFORM_HOST_SOURCES)
foreach(reused files.cpp file_reading.cpp file_rules.cpp whole_file_write.cpp ending_signals.cpp text_grid.cpp code_page_866.cpp
        key_mapping.cpp disk_images.cpp block_device_files.cpp output_status.cpp emulated_pc.cpp shown_name.cpp
        utf8_sequence.cpp)
    if(EXISTS ${PROJECT_SOURCE_DIR}/screen/host/${reused})
        list(APPEND TEST_PLATFORM_HOST_SOURCES ${PROJECT_SOURCE_DIR}/screen/host/${reused})
    endif()
endforeach()
# ... and the Linux front end's pieces below its entry.
list(APPEND TEST_PLATFORM_HOST_SOURCES ${LINUX_FRONT_END_SOURCES})
