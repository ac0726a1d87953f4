# Pictures of the editor's screen: the renderer of screen dumps (build/tools/render_screen), and its
# test. Included after enable_testing(), so that the test is registered.
find_package(ZLIB REQUIRED)

add_library(screen_picture STATIC ${PROJECT_SOURCE_DIR}/tools/screen_picture.cpp
    ${PROJECT_SOURCE_DIR}/tools/png_file.cpp)
target_include_directories(screen_picture PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(screen_picture PRIVATE ${HOST_WARNINGS})
target_link_libraries(screen_picture PUBLIC ZLIB::ZLIB)

add_executable(render_screen ${PROJECT_SOURCE_DIR}/tools/render_screen.cpp)
target_compile_options(render_screen PRIVATE ${HOST_WARNINGS})
target_link_libraries(render_screen PRIVATE screen_picture)
set_target_properties(render_screen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(picture_tests ${PROJECT_SOURCE_DIR}/tests/tools/pictures_test.cpp)
target_compile_definitions(picture_tests PRIVATE RENDER_SCREEN="$<TARGET_FILE:render_screen>"
    EDITOR_PICTURES="$<TARGET_FILE:editor_pictures>" SAMPLE_DISK="${PROJECT_BINARY_DIR}/samples/sample0.img")
target_link_libraries(picture_tests PRIVATE ZLIB::ZLIB GTest::gtest_main)
add_dependencies(picture_tests render_screen editor_pictures sample_disks)
gtest_discover_tests(picture_tests TEST_PREFIX "tools." DISCOVERY_TIMEOUT 60)

# The editor itself over the scripted keyboard of the test platform, photographed at chosen keys
# (tools/make_pictures.sh runs it on the sample disk).
add_executable(editor_pictures ${PROJECT_SOURCE_DIR}/tools/editor_pictures.cpp)
target_link_libraries(editor_pictures PRIVATE
    -Wl,--start-group dskward_core_checked test_platform -Wl,--end-group screen_picture)
set_target_properties(editor_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
