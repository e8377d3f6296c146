# embutir_arquivos(OUT_CPP SYMBOL FILES...)
# Writes a C++ source that defines SYMBOL: one {"folder/name", bytes} pair of string_views per file, in the order
# given, so the program carries its data without reading anything from disk at run time.
function(embutir_arquivos saida simbolo)
  set(arquivos ${ARGN})
  add_custom_command(
    OUTPUT ${saida}
    COMMAND ${CMAKE_COMMAND} -DSAIDA=${saida} -DSIMBOLO=${simbolo} "-DARQUIVOS=${arquivos}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbutirScript.cmake
    DEPENDS ${arquivos} ${PROJECT_SOURCE_DIR}/cmake/EmbutirScript.cmake
    VERBATIM)
endfunction()
