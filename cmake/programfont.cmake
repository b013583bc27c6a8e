# The program's font, Qingsui Sans: the Noto Sans CJK SC faces of Debian's fonts-noto-cjk, written again by
# tools/programfont.py (fontTools) with one code point per glyph, so that a printed PDF's text is the text
# printed. The faces are made in the build tree and made again only when the source font or the script changes.

# A python3 that has fontTools: Debian's (python3-fonttools), also where another python3 comes first on the PATH.
if(NOT QST_FONT_PYTHON)
  find_program(QST_PATH_PYTHON3 python3)
  foreach(candidate /usr/bin/python3 ${QST_PATH_PYTHON3})
    execute_process(COMMAND ${candidate} -c "import fontTools" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(QST_FONT_PYTHON ${candidate} CACHE FILEPATH "python3 with fontTools, which writes the program's font")
      break()
    endif()
  endforeach()
  if(NOT QST_FONT_PYTHON)
    message(FATAL_ERROR "No python3 with fontTools: install python3-fonttools (scripts/install-deps.sh)")
  endif()
endif()

set(QST_NOTO_CJK_DIRS /usr/share/fonts/opentype/noto /usr/share/fonts/opentype/noto-cjk /usr/share/fonts/noto-cjk)
find_file(QST_NOTO_CJK_REGULAR NotoSansCJK-Regular.ttc PATHS ${QST_NOTO_CJK_DIRS} NO_DEFAULT_PATH
          DOC "Noto Sans CJK collection, regular weight (fonts-noto-cjk)")
find_file(QST_NOTO_CJK_BOLD NotoSansCJK-Bold.ttc PATHS ${QST_NOTO_CJK_DIRS} NO_DEFAULT_PATH
          DOC "Noto Sans CJK collection, bold weight (fonts-noto-cjk)")
if(NOT QST_NOTO_CJK_REGULAR OR NOT QST_NOTO_CJK_BOLD)
  message(FATAL_ERROR "Noto Sans CJK not found: install fonts-noto-cjk (scripts/install-deps.sh)")
endif()

# qst_add_program_font(target): a shared library `target` that carries the two faces and their licence in its
# resources, under :/fonts/ (resource name programfont), beside the program. One copy of the 33 MB serves the
# program, its tools and every test; InitProgramFontResource() registers them.
function(qst_add_program_font target)
  set(dir ${CMAKE_BINARY_DIR}/programfont)
  set(script ${PROJECT_SOURCE_DIR}/tools/programfont.py)
  foreach(weight Regular Bold)
    string(TOUPPER ${weight} key)
    add_custom_command(
      OUTPUT ${dir}/QingsuiSans-${weight}.otf
      COMMAND ${QST_FONT_PYTHON} ${script} ${QST_NOTO_CJK_${key}} ${dir}/QingsuiSans-${weight}.otf
      DEPENDS ${script} ${QST_NOTO_CJK_${key}}
      COMMENT "Writing the program's font, ${weight}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/resources/fonts/OFL.txt ${dir}/OFL.txt COPYONLY)
  file(CONFIGURE OUTPUT ${dir}/programfont.qrc CONTENT [[<RCC>
  <qresource prefix="/fonts">
    <file>QingsuiSans-Regular.otf</file>
    <file>QingsuiSans-Bold.otf</file>
    <file>OFL.txt</file>
  </qresource>
</RCC>
]])
  # 33 MB: written straight into an object file, not compiled from C++; not compressed, so that the program
  # reads the faces in place.
  qt_add_big_resources(objects ${dir}/programfont.qrc OPTIONS --no-compress)
  add_library(${target} SHARED ${PROJECT_SOURCE_DIR}/src/ui/programfont.cpp ${objects})
  target_link_libraries(${target} PRIVATE Qt6::Core)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QST_OUTPUT_DIR})

  # The licence also stands beside the program, where the user sees it.
  add_custom_command(
    OUTPUT ${QST_OUTPUT_DIR}/QingsuiSans-OFL.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QST_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${dir}/OFL.txt ${QST_OUTPUT_DIR}/QingsuiSans-OFL.txt
    DEPENDS ${dir}/OFL.txt)
  add_custom_target(program_font_licence ALL DEPENDS ${QST_OUTPUT_DIR}/QingsuiSans-OFL.txt)
endfunction()
