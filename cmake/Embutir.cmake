# embutir_arquivos(OUT_CPP NAMESPACE SYMBOL FILES...)
# Writes a C++ source that holds each file's exact bytes as a std::string_view, in the order given,
# so the program carries its data without reading anything from disk at run time.
function(embutir_arquivos saida simbolo)
  set(arquivos ${ARGN})
  add_custom_command(
    OUTPUT ${saida}
    COMMAND ${CMAKE_COMMAND} -DSAIDA=${saida} -DSIMBOLO=${simbolo} "-DARQUIVOS=${arquivos}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbutirScript.cmake
    DEPENDS ${arquivos} ${PROJECT_SOURCE_DIR}/cmake/EmbutirScript.cmake
    VERBATIM)
endfunction()
