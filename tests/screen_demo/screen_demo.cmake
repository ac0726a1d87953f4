# The window run as a DOS program and as a Linux program, for the tests that compare the screens.
set(WINDOW_DEMO_CORE
    ${PROJECT_SOURCE_DIR}/tests/screen_demo/window_demo.cpp ${PROJECT_SOURCE_DIR}/tests/screen_demo/key_demo.cpp
    ${PROJECT_SOURCE_DIR}/screen/text_window.cpp ${PROJECT_SOURCE_DIR}/screen/keyboard.cpp)

# Test programs stay out of build/bin, which holds only what we ship.
add_dos_program(window_demo_com OUTPUT WINDEMO.COM DESTINATION ${PROJECT_BINARY_DIR}/tests/programs
    SOURCES ${PROJECT_SOURCE_DIR}/tests/screen_demo/window_demo_dos.cpp ${WINDOW_DEMO_CORE}
        ${PROJECT_SOURCE_DIR}/screen/dos/video.cpp ${PROJECT_SOURCE_DIR}/screen/dos/keyboard.cpp
        ${PROJECT_SOURCE_DIR}/screen/dos/dos_services.cpp
        ${PROJECT_SOURCE_DIR}/screen/dos/files.cpp)

add_executable(window_demo ${PROJECT_SOURCE_DIR}/tests/screen_demo/window_demo_host.cpp ${WINDOW_DEMO_CORE})
target_include_directories(window_demo PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(window_demo PRIVATE ${HOST_WARNINGS})
target_link_libraries(window_demo PRIVATE host_platform)
set_target_properties(window_demo PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/programs)

add_dependencies(dosbox_tests window_demo_com window_demo)
if(TARGET tmux_tests)
    add_dependencies(tmux_tests window_demo)
endif()
