# Layer 5: a real DOS. FreeDOS booted in QEMU runs the programs taken from the floppy image users
# get (build/dist/dskward.img) and the driver files, on FAT16 hard disk images.

# The FreeDOS boot floppy: beside the sources (../shared/freedos/), else beside the repository
# they were cloned from, when that is a folder on this machine. DSKWARD_FREEDOS_IMAGE, read when
# the tests run, overrides what is found here.
set(FREEDOS_FLOPPY_PLACE shared/freedos/freedos-boot-1440k.img.gz)
set(freedos_candidates ${PROJECT_SOURCE_DIR}/../${FREEDOS_FLOPPY_PLACE})
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config remote.origin.url
        OUTPUT_VARIABLE freedos_origin OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE "^file://" "" freedos_origin "${freedos_origin}")
    if(freedos_origin AND IS_ABSOLUTE "${freedos_origin}")
        get_filename_component(freedos_origin_name "${freedos_origin}" NAME)
        if(freedos_origin_name STREQUAL ".git")
            get_filename_component(freedos_origin "${freedos_origin}" DIRECTORY)
        endif()
        list(APPEND freedos_candidates ${freedos_origin}/../${FREEDOS_FLOPPY_PLACE})
    endif()
endif()
set(FREEDOS_FLOPPY "")
foreach(candidate ${freedos_candidates})
    get_filename_component(candidate "${candidate}" ABSOLUTE)
    if(NOT FREEDOS_FLOPPY AND EXISTS "${candidate}")
        set(FREEDOS_FLOPPY "${candidate}")
    endif()
endforeach()
string(JOIN ", " freedos_searched ${freedos_candidates})
if(FREEDOS_FLOPPY)
    message(STATUS "FreeDOS tests: boot floppy ${FREEDOS_FLOPPY}")
else()
    message(STATUS "FreeDOS tests: no FreeDOS boot floppy at ${freedos_searched}; they will be "
                   "skipped unless DSKWARD_FREEDOS_IMAGE names one when they run")
endif()

find_program(MKFS_FAT_EXECUTABLE mkfs.fat PATHS /usr/sbin /sbin REQUIRED)
find_program(SFDISK_EXECUTABLE sfdisk PATHS /usr/sbin /sbin REQUIRED)

file(GLOB FREEDOS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/freedos/*.cpp)
add_executable(freedos_tests ${FREEDOS_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/tmux/tmux_session.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tmux/editor_key_script.cpp)
target_include_directories(freedos_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(freedos_tests PRIVATE
    BUILD_DIR="${PROJECT_BINARY_DIR}" SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FREEDOS_FLOPPY="${FREEDOS_FLOPPY}" FREEDOS_FLOPPY_SEARCHED="${freedos_searched}"
    MKFS_FAT="${MKFS_FAT_EXECUTABLE}" SFDISK="${SFDISK_EXECUTABLE}" CONFIGURED_VERSION="${PROJECT_VERSION}")
target_compile_options(freedos_tests PRIVATE ${HOST_WARNINGS})
target_link_libraries(freedos_tests PRIVATE screen_picture GTest::gtest_main)
add_dependencies(freedos_tests dist_image packages test_probes driver_image dskward)
gtest_discover_tests(freedos_tests TEST_PREFIX "freedos." DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS freedos TIMEOUT 180)
