# What a Qt program needs beside it on Windows: Qt's DLLs, the compiler's runtime DLLs that
# they link to, and the plugins that Qt loads from the program's folder (the windows and
# offscreen platforms, the Windows style). They stay separate, replaceable files; copies without
# their debugging sections are made once in qt-runtime/ of the build tree, and both the build
# tree's programs and the installer take those.

# The compiler's runtime DLLs (posix threads), as the cross compiler finds them.
function(plitvane_compiler_runtime_dlls out)
    set(dlls)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The cross compiler has no ${dll}")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND dlls "${path}")
    endforeach()
    set(${out} ${dlls} PARENT_SCOPE)
endfunction()

set(PLITVANE_QT_RUNTIME ${CMAKE_BINARY_DIR}/qt-runtime)
set(PLITVANE_QT_RUNTIME_FILES)

# Makes the copy of `source` in qt-runtime/`folder`.
macro(plitvane_add_runtime_file source folder)
    get_filename_component(name ${source} NAME)
    set(copy ${PLITVANE_QT_RUNTIME}/${folder}/${name})
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PLITVANE_QT_RUNTIME}/${folder}
        COMMAND ${CMAKE_STRIP} --strip-debug -o ${copy} ${source}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND PLITVANE_QT_RUNTIME_FILES ${copy})
endmacro()

plitvane_compiler_runtime_dlls(runtime_dlls)
foreach(dll ${runtime_dlls})
    plitvane_add_runtime_file(${dll} .)
endforeach()
foreach(target Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test)
    get_target_property(dll ${target} LOCATION)
    plitvane_add_runtime_file(${dll} .)
endforeach()
foreach(target Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin)
    get_target_property(dll ${target} LOCATION)
    plitvane_add_runtime_file(${dll} platforms)
endforeach()
get_target_property(dll Qt6::QWindowsVistaStylePlugin LOCATION)
plitvane_add_runtime_file(${dll} styles)
add_custom_target(plitvane_qt_runtime DEPENDS ${PLITVANE_QT_RUNTIME_FILES})

# Puts the runtime beside `target` after each build of it, so that it runs from the build tree
# (under Wine too).
function(plitvane_copy_qt_runtime target)
    add_dependencies(${target} plitvane_qt_runtime)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${PLITVANE_QT_RUNTIME} $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()

# Installs the runtime beside programs installed in `destination`, QtTest left out. Qt is used
# under the LGPL 3, which builds on the GPL 3: both texts and Qt's copyright notice (as
# Debian's qt6-base gives it) go under licenses/qt.
function(plitvane_install_qt_runtime destination)
    install(DIRECTORY ${PLITVANE_QT_RUNTIME}/ DESTINATION ${destination}
            PATTERN Qt6Test.dll EXCLUDE)
    install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses/qt RENAME LGPL-3.txt)
    install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses/qt RENAME GPL-3.txt)
    install(FILES /usr/share/doc/libqt6core6/copyright DESTINATION licenses/qt
            RENAME Qt-copyright.txt)
endfunction()
