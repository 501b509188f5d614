# Writes a C++ source holding every resources/bitmaps/<id>.bmp as a byte
# array, plus the sorted table that screen/resources.cpp looks ids up in.
#   cmake -DBITMAP_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_bitmaps.cmake

if(NOT BITMAP_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DBITMAP_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_bitmaps.cmake")
endif()

file(GLOB files "${BITMAP_DIR}/*.bmp")
set(ids)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  if(NOT name MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${file}: bitmap resources are named by their numeric id")
  endif()
  list(APPEND ids ${name})
endforeach()
list(SORT ids COMPARE NATURAL)

set(arrays "")
set(table "")
set(idlist "")
foreach(id IN LISTS ids)
  file(READ "${BITMAP_DIR}/${id}.bmp" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char bitmap${id}[] = {\n    ${bytes}\n};\n")
  string(APPEND table "    {${id}, bitmap${id}, sizeof bitmap${id}},\n")
  string(APPEND idlist "${id}, ")
endforeach()
list(LENGTH ids count)

file(WRITE "${OUTPUT}"
"// Generated from resources/bitmaps by resources/embed_bitmaps.cmake.
#include \"screen/embedded_bitmaps.h\"

namespace quillrush::embedded {
namespace {
${arrays}}  // namespace

const BitmapEntry kBitmaps[] = {
${table}    {0, nullptr, 0},
};
const int kBitmapIds[] = {${idlist}0};
const std::size_t kBitmapCount = ${count};

}  // namespace quillrush::embedded
")
