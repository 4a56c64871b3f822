# Run at build time: writes OUTPUT, a C++ source holding every file of RESOURCE_DIR named
# <number>_<TYPE>.<extension> as a program resource (number, type, bytes).
file(GLOB resources "${RESOURCE_DIR}/*_*.*")
list(SORT resources)
set(arrays "")
set(table "")
set(index 0)
foreach(resource ${resources})
  get_filename_component(name "${resource}" NAME_WE)
  if(NOT name MATCHES "^([0-9]+)_([A-Za-z0-9]+)$")
    continue()
  endif()
  set(id "${CMAKE_MATCH_1}")
  string(TOUPPER "${CMAKE_MATCH_2}" type)
  file(READ "${resource}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kResource${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "    {${id}, \"${type}\", kResource${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(arrays "const unsigned char kNoResource[] = {0};\n")
  set(table "    {0, \"\", kNoResource, 0},\n")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from editor/res/bitmaps by EmbedResources.cmake; do not edit.
#include \"editor/views/pictures/ProgramResources.h\"

namespace quillet::embedded {
namespace {
${arrays}} // namespace

const EmbeddedResource kResources[] = {
${table}};
const std::size_t kResourceCount = sizeof kResources / sizeof kResources[0];

} // namespace quillet::embedded
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
