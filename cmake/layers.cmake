# The layers' rule, checked on every build and by a test: names/ and core/ include only the
# C++ standard library and the layers below them (no operating-system, ICU or Qt header);
# platform/ includes no front end.
set(PLITVANE_LAYERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)

function(plitvane_check_layers)
    add_custom_target(layers ALL
        COMMAND ${CMAKE_COMMAND} -DROOT=${PLITVANE_SOURCE_ROOT} -P ${PLITVANE_LAYERS_SCRIPT}
        COMMENT "Checking what each layer includes")
endfunction()
