# Writes a C++ source holding the full drawing of every letter of both glyph
# sets (resources/glyphs/set<N>/<L>.bmp) as byte arrays, with a table by set
# and letter that screen/letter_drawings.cpp looks them up in.
#   cmake -DGLYPH_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_drawings.cmake

if(NOT GLYPH_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DGLYPH_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_drawings.cmake")
endif()

set(arrays "")
set(table "")
set(count 0)
foreach(set 1 2)
  file(GLOB files "${GLYPH_DIR}/set${set}/*.bmp")
  list(SORT files)
  foreach(file IN LISTS files)
    get_filename_component(letter "${file}" NAME_WE)
    if(NOT letter MATCHES "^[A-Z]$")
      message(FATAL_ERROR "${file}: letter drawings are named by their letter")
    endif()
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char drawing${set}${letter}[] = {\n    ${bytes}\n};\n")
    string(APPEND table "    {${set}, '${letter}', drawing${set}${letter}, sizeof drawing${set}${letter}},\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()

file(WRITE "${OUTPUT}"
"// Generated from resources/glyphs by resources/embed_drawings.cmake.
#include \"screen/letter_drawings.h\"

namespace quillrush::embedded {
namespace {
${arrays}}  // namespace

const DrawingEntry kDrawings[] = {
${table}};
const std::size_t kDrawingCount = ${count};

}  // namespace quillrush::embedded
")
