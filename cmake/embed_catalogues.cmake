# Writes OUTPUT, a C++ source that holds each compiled catalogue of CATALOGUES (a list of
# LANGUAGE=FILE.mo) as bytes, for builtInCatalogues() (core/messages/built_in_catalogues.h).
string(REPLACE "," ";" CATALOGUES "${CATALOGUES}")
set(arrays "")
set(rows "")
foreach(pair IN LISTS CATALOGUES)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 language)
    list(GET parts 1 file)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(MAKE_C_IDENTIFIER "${language}" name)
    string(APPEND arrays "const unsigned char k_${name}[] = {\n    ${bytes}\n};\n")
    string(APPEND rows "        {\"${language}\", k_${name}, sizeof k_${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Made by the build from po/*.po (cmake/embed_catalogues.cmake); not to be edited.
#include \"core/messages/built_in_catalogues.h\"

namespace plitvane {

namespace {
${arrays}}  // namespace

std::vector<BuiltInCatalogue> builtInCatalogues() {
    return {
${rows}    };
}

}  // namespace plitvane
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
