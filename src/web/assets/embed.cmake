# Writes OUT, a C++ source that holds each asset file as a character array
# of namespace web, so that the page's files are part of the program.
#   cmake -DOUT=file.cpp -DCSS=page.css -DJS=page.js -P embed.cmake
set(text "// Made by src/web/assets/embed.cmake from the files of src/web/assets.\n#include \"web/server.h\"\n\nnamespace web {\n")
foreach(pair kPageCss=CSS kPageJs=JS)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 symbol)
  list(GET parts 1 variable)
  set(file ${${variable}})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "const char ${symbol}[] = {${bytes}0};\n")
endforeach()
string(APPEND text "}  // namespace web\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
