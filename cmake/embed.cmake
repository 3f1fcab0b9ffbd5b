# Compiles files into the binary with .incbin: no huge generated arrays, fast builds.

function(embed_text_file input output symbol)
  file(READ ${input} content)
  set(text "// Generated from ${input}\ninline constexpr char ${symbol}[] = R\"dravine_embed(${content})dravine_embed\";\n")
  set(old "")
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
endfunction()

# A library whose resource table lists every file of `dir` under "/<relative path>".
# The table is regenerated on every build and rewritten only when a file changed.
function(embed_directory target dir prefix)
  set(out ${CMAKE_BINARY_DIR}/generated/${target})
  add_custom_target(${target}_gen
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${out} -DPREFIX=${prefix} -DPE=${WIN32}
      -P ${CMAKE_SOURCE_DIR}/cmake/embed_dir.cmake
    BYPRODUCTS ${out}/resources.S ${out}/resources.cpp
    COMMENT "Embedding ${dir}"
    VERBATIM)
  add_library(${target} STATIC ${out}/resources.S ${out}/resources.cpp)
  add_dependencies(${target} ${target}_gen)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()
