# The release packages, written into build/dist/ beside the floppy image by the target `packages`:
# - dskward-VERSION-freedos.zip, the FreeDOS package (dist/make_freedos_package.sh).
find_program(ZIP_EXECUTABLE zip REQUIRED)
set(DSKWARD_PACKAGE_MAINTAINER "the dskward contributors" CACHE STRING
    "Who maintains the packages: the LSM's Maintained-by")

set(FREEDOS_PACKAGE ${DIST_DIR}/dskward-${PROJECT_VERSION}-freedos.zip)
# Run at every build: its sources come from git's HEAD, which the build cannot watch. The zip is
# replaced only when its bytes change.
add_custom_target(freedos_package
    COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make_freedos_package.sh ${FREEDOS_PACKAGE} ${PROJECT_VERSION}
        ${DSKWARD_PACKAGE_MAINTAINER} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${DIST_TEXTS} ${DIST_PROGRAMS}
    BYPRODUCTS ${FREEDOS_PACKAGE}
    VERBATIM)
add_dependencies(freedos_package dist_texts dskward_com hideletr_com)

add_custom_target(packages)
add_dependencies(packages freedos_package dist_image)
