# cmake -DROOT=<folder> -P norelative.cmake: fails when a source below ROOT includes by a path that goes up
# ("../app/mainwindow.h"), which would reach past the include roots that keep the layers.
file(GLOB_RECURSE sources ${ROOT}/*.cpp ${ROOT}/*.h)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes by a path that goes up:${found}")
endif()
