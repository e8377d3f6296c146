# embutir_pagina(TARGET FOLDER)
# Makes a static library holding the page's build output (FOLDER, ui/dist) as brotli streams in a table, with the
# hashes of its scripts. The page is built by `npm run build` in ui/ (scripts/build.sh runs it before cmake).
# Without it, configuring still works (builds that need no page, such as the fuzz targets, go on), but building
# anything that holds the page stops, clearly, at the generator.
function(embutir_pagina alvo pasta)
  if(NOT EXISTS "${pasta}/index.html")
    message(WARNING "A página não foi construída: falta ${pasta}/index.html. O programa só compila depois de "
                    "`npm run build` em ui/ (scripts/build.sh faz isso).")
  endif()
  # Re-globbed at every build: a new page build with new file names regenerates the table.
  file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS "${pasta}/*")
  set(saida "${CMAKE_CURRENT_BINARY_DIR}/${alvo}.cpp")
  add_custom_command(
    OUTPUT "${saida}"
    COMMAND gerar_ativos "${pasta}" "${saida}"
    DEPENDS gerar_ativos ${arquivos}
    COMMENT "Embedding the page from ${pasta}"
    VERBATIM)
  add_library(${alvo} STATIC "${saida}")
  target_link_libraries(${alvo} PUBLIC plataforma_base)
endfunction()
