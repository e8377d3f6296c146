# Run at install time (from cmake/Empacotar.cmake): writes the desktop entry with the Exec line of the program where
# this installation puts it. Expects QORVEL_MODELO_ATALHO, QORVEL_PROGRAMA_INSTALADO, QORVEL_PASTA_ATALHO and
# QORVEL_ID_APLICACAO; CMAKE_INSTALL_PREFIX and DESTDIR are the installation's own.

foreach(pasta IN ITEMS PROGRAMA_INSTALADO PASTA_ATALHO)
  if(NOT IS_ABSOLUTE "${QORVEL_${pasta}}")
    set(QORVEL_${pasta} "${CMAKE_INSTALL_PREFIX}/${QORVEL_${pasta}}")
  endif()
endforeach()

# An Exec program path with characters the desktop entry format reserves is quoted, with ", `, $ and \ escaped
# inside the quotes; % is always doubled; then every \ is doubled once more for the entry's string escapes.
set(exec "${QORVEL_PROGRAMA_INSTALADO}")
if(exec MATCHES "[\n\r]")
  message(FATAL_ERROR "the installation path holds a line break, which a desktop entry cannot name: ${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" QORVEL_EXEC "${exec}")

file(READ "${QORVEL_MODELO_ATALHO}" modelo)
string(CONFIGURE "${modelo}" atalho @ONLY)
set(destino "$ENV{DESTDIR}${QORVEL_PASTA_ATALHO}/${QORVEL_ID_APLICACAO}.desktop")
message(STATUS "Installing: ${destino}")
file(WRITE "${destino}" "${atalho}")
file(CHMOD "${destino}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destino}")
