# The floppy image a DOS user takes away: build/dist/dskward.img, a 1.44 MB FAT12 image with
# DSKWARD.COM, HIDELETR.COM and README.TXT. Part of the default build.
find_program(MFORMAT_EXECUTABLE mformat REQUIRED)
set(DIST_IMAGE ${PROJECT_BINARY_DIR}/dist/dskward.img)
set(DIST_PROGRAMS ${PROJECT_BINARY_DIR}/bin/DSKWARD.COM ${PROJECT_BINARY_DIR}/bin/HIDELETR.COM)
add_custom_command(OUTPUT ${DIST_IMAGE}
    COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make_dist_image.sh ${DIST_IMAGE}
        ${PROJECT_SOURCE_DIR}/dist/README.TXT ${DIST_PROGRAMS}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/make_dist_image.sh ${PROJECT_SOURCE_DIR}/dist/README.TXT
        dskward_com hideletr_com ${DIST_PROGRAMS}
    COMMENT "Writing the floppy image dist/dskward.img"
    VERBATIM)
add_custom_target(dist_image ALL DEPENDS ${DIST_IMAGE})
