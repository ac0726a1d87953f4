# The release packages, written into build/dist/ beside the floppy image by the target `packages`:
# - dskward-VERSION-freedos.zip, the FreeDOS package (dist/make_freedos_package.sh);
# - dskward_VERSION_ARCH.deb, CPack's DEB generator over what `cmake --install` installs
#   (dist/make_debian_package.sh, dist/debian_package.cmake.in).
find_program(ZIP_EXECUTABLE zip REQUIRED)
find_program(DPKG_EXECUTABLE dpkg REQUIRED)
# CPack finds the Depends with these two.
find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps REQUIRED)
find_program(FILE_EXECUTABLE file REQUIRED)
set(DSKWARD_PACKAGE_MAINTAINER "the dskward contributors" CACHE STRING
    "Who maintains the packages: the Debian package's Maintainer (NAME <ADDRESS>), the LSM's Maintained-by")

set(FREEDOS_PACKAGE ${DIST_DIR}/dskward-${PROJECT_VERSION}-freedos.zip)
# Run at every build: its sources come from git's HEAD, which the build cannot watch. The zip is
# replaced only when its bytes change.
add_custom_target(freedos_package
    COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make_freedos_package.sh ${FREEDOS_PACKAGE} ${PROJECT_VERSION}
        ${DSKWARD_PACKAGE_MAINTAINER} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${DIST_TEXTS} ${DIST_PROGRAMS}
    BYPRODUCTS ${FREEDOS_PACKAGE}
    VERBATIM)
add_dependencies(freedos_package dist_texts dskward_com hideletr_com)

execute_process(COMMAND ${DPKG_EXECUTABLE} --print-architecture
    OUTPUT_VARIABLE DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(DEBIAN_PACKAGE ${DIST_DIR}/dskward_${PROJECT_VERSION}_${DEBIAN_ARCHITECTURE}.deb)
set(DEBIAN_CPACK_CONFIG ${PROJECT_BINARY_DIR}/debian-package.cmake)
configure_file(${PROJECT_SOURCE_DIR}/dist/debian_package.cmake.in ${DEBIAN_CPACK_CONFIG} @ONLY)
add_custom_command(OUTPUT ${DEBIAN_PACKAGE}
    COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make_debian_package.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
        ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/debian-package ${DEBIAN_CPACK_CONFIG} ${DEBIAN_PACKAGE}
    # What the install rules install.
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/make_debian_package.sh ${DEBIAN_CPACK_CONFIG} dskward dskward_com
        hideletr_com dist_image dist_texts ${DIST_PROGRAMS} ${DIST_IMAGE} ${DIST_README} ${DSKWARD_MANUAL_PAGE}
        ${PROJECT_SOURCE_DIR}/linux/dskward.bash-completion ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Writing the Debian package dist/dskward_${PROJECT_VERSION}_${DEBIAN_ARCHITECTURE}.deb"
    VERBATIM)

add_custom_target(packages DEPENDS ${DEBIAN_PACKAGE})
add_dependencies(packages freedos_package dist_image)
