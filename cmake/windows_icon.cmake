# The program's icon for Windows (the .exe's resource, the Start menu, the installer), made at
# build time from packaging/plitvane.svg: each size rendered by rsvg-convert, then packed into
# one .ico by icotool.
find_program(PLITVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PLITVANE_ICOTOOL icotool REQUIRED)

set(PLITVANE_ICON ${CMAKE_BINARY_DIR}/plitvane.ico)
set(svg ${PLITVANE_SOURCE_ROOT}/packaging/plitvane.svg)
set(pngs)
set(render)
foreach(size 16 24 32 48 64 256)
    set(png ${CMAKE_BINARY_DIR}/icon/plitvane-${size}.png)
    list(APPEND pngs ${png})
    list(APPEND render COMMAND ${PLITVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
endforeach()
add_custom_command(
    OUTPUT ${PLITVANE_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
    ${render}
    COMMAND ${PLITVANE_ICOTOOL} -c -o ${PLITVANE_ICON} ${pngs}
    DEPENDS ${svg}
    VERBATIM)
