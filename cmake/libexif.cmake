# libexif, which reads the date a photo was taken. On Linux it is Debian's libexif-dev; for the
# Windows cross build it is compiled here, in the build tree, from Debian's source
# (scripts/fetch-libexif-source.sh, PLITVANE_LIBEXIF_SOURCE), as GoogleTest is: Debian has no
# libexif for mingw-w64. Either way the target is plitvane_exif.
if(WIN32)
    set(PLITVANE_LIBEXIF_SOURCE "" CACHE PATH "Debian's libexif source, unpacked")
    if(NOT EXISTS "${PLITVANE_LIBEXIF_SOURCE}/libexif/exif-data.c")
        message(FATAL_ERROR "PLITVANE_LIBEXIF_SOURCE must name libexif's source "
                            "(scripts/fetch-libexif-source.sh prints it)")
    endif()
    enable_language(C)
    file(GLOB plitvane_exif_sources ${PLITVANE_LIBEXIF_SOURCE}/libexif/*.c
         ${PLITVANE_LIBEXIF_SOURCE}/libexif/*/*.c)
    add_library(plitvane_exif STATIC ${plitvane_exif_sources})
    # What its configure would find on mingw-w64: no message catalogues, localtime_s; ...
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/libexif-config/config.h
         "#define GETTEXT_PACKAGE \"libexif-12\"\n#define LOCALEDIR \"\"\n#define HAVE_LOCALTIME_S 1\n")
    # and the header of fixed-width integers that configure makes, which is the C one here.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/libexif-include/libexif/_stdint.h
         "#include <stdint.h>\n")
    target_include_directories(plitvane_exif PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/libexif-config)
    target_include_directories(plitvane_exif SYSTEM PUBLIC ${PLITVANE_LIBEXIF_SOURCE}
                               ${CMAKE_CURRENT_BINARY_DIR}/libexif-include)
    # Another project's code: its warnings are not this build's to fix.
    target_compile_options(plitvane_exif PRIVATE -w)
    # It is used under the LGPL 2.1 or later: its text and libexif's copyright beside Qt's.
    install(FILES /usr/share/common-licenses/LGPL-2.1 DESTINATION licenses/libexif
            RENAME LGPL-2.1.txt)
    install(FILES ${PLITVANE_LIBEXIF_SOURCE}/debian/copyright DESTINATION licenses/libexif
            RENAME libexif-copyright.txt)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET libexif)
    add_library(plitvane_exif INTERFACE)
    target_link_libraries(plitvane_exif INTERFACE PkgConfig::LIBEXIF)
endif()
