# What a DOS user takes away: README.TXT (naming the version the build is configured with) and the
# licence in DOS form (code page 866, CR LF), converted once for the floppy and the packages, and
# the floppy image build/dist/dskward.img, a 1.44 MB FAT12 image with DSKWARD.COM, HIDELETR.COM
# and the two texts. Part of the default build.
find_program(MFORMAT_EXECUTABLE mformat REQUIRED)
set(DIST_DIR ${PROJECT_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/README.TXT ${DIST_DIR}/text/README.TXT @ONLY)

function(add_dos_text source text)
    add_custom_command(OUTPUT ${text}
        COMMAND bash ${PROJECT_SOURCE_DIR}/dist/dos_text.sh ${source} ${text}
        DEPENDS ${PROJECT_SOURCE_DIR}/dist/dos_text.sh ${source}
        VERBATIM)
endfunction()
set(DIST_README ${DIST_DIR}/dos/README.TXT)
set(DIST_LICENSE ${DIST_DIR}/dos/LICENSE.TXT)
set(DIST_TEXTS ${DIST_README} ${DIST_LICENSE})
file(MAKE_DIRECTORY ${DIST_DIR}/dos)
add_dos_text(${DIST_DIR}/text/README.TXT ${DIST_README})
add_dos_text(${PROJECT_SOURCE_DIR}/LICENSE ${DIST_LICENSE})
# The one target that makes the texts: everything else that reads them waits for it.
add_custom_target(dist_texts ALL DEPENDS ${DIST_TEXTS})

set(DIST_IMAGE ${DIST_DIR}/dskward.img)
set(DIST_PROGRAMS ${PROJECT_BINARY_DIR}/bin/DSKWARD.COM ${PROJECT_BINARY_DIR}/bin/HIDELETR.COM)
add_custom_command(OUTPUT ${DIST_IMAGE}
    COMMAND bash ${PROJECT_SOURCE_DIR}/dist/make_dist_image.sh ${DIST_IMAGE} ${DIST_PROGRAMS} ${DIST_TEXTS}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/make_dist_image.sh dskward_com hideletr_com dist_texts
        ${DIST_PROGRAMS} ${DIST_TEXTS}
    COMMENT "Writing the floppy image dist/dskward.img"
    VERBATIM)
add_custom_target(dist_image ALL DEPENDS ${DIST_IMAGE})
