set(HIDELETR_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/drive_disabler.cpp
    ${PROJECT_SOURCE_DIR}/screen/standard_output.cpp)
