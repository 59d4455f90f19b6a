# Script mode: writes a C++ source holding the bytes of a file.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P embed_file.cmake
# defines `extern const unsigned char <name>_data[]` and
# `extern const std::size_t <name>_size`.
if(NOT INPUT OR NOT OUTPUT OR NOT SYMBOL)
  message(FATAL_ERROR "embed_file: INPUT, OUTPUT and SYMBOL are required")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
# 0xNN, per byte, a line break every 32 bytes.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" body "${body}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${name} by tools/cmake/embed_file.cmake; do not edit.\n"
  "#include <cstddef>\n"
  "extern const unsigned char ${SYMBOL}_data[];\n"
  "extern const std::size_t ${SYMBOL}_size;\n"
  "alignas(16) const unsigned char ${SYMBOL}_data[] = {\n${body}\n};\n"
  "const std::size_t ${SYMBOL}_size = ${bytes};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
