# Installation and the Debian package: `cmake --install build --prefix DIR` puts the program, its desktop entry, its
# icon at the icon theme's sizes and its AppStream metadata under DIR; `cpack` (or the `package` target) makes
# qorvel-photos_<version>_<arch>.deb of the same tree under /usr.
include(GNUInstallDirs)

set(QORVEL_NOME "Qorvel Photos")
set(QORVEL_PROGRAMA qorvel_photos_app)
# The application's identifier, the same one the window registers under: it names the desktop entry, the icon and
# the metadata, which is how desktops tie the three and the open window together.
set(QORVEL_ID_APLICACAO com.qorvel.photos)
set(QORVEL_SITE "https://qorvel.com.br")
# No licence has been granted for the program: the metadata says so rather than naming one.
set(QORVEL_LICENCA "LicenseRef-proprietary")
# The day the version in project() was released; change both together.
set(QORVEL_DATA_VERSAO 2026-12-17)
set(QORVEL_MANTENEDOR "Qorvel Photos maintainers <maintainers@users.noreply.c-seed-da551221.example>"
    CACHE STRING "Maintainer written into the Debian package")

add_subdirectory(packaging)

install(TARGETS ${QORVEL_PROGRAMA} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(lado IN LISTS QORVEL_TAMANHOS_ICONE)
  install(FILES ${QORVEL_PASTA_ICONES}/${lado}x${lado}/apps/${QORVEL_ID_APLICACAO}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/packaging/${QORVEL_ID_APLICACAO}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(CODE "
  set(QORVEL_MODELO_ATALHO \"${PROJECT_BINARY_DIR}/packaging/${QORVEL_ID_APLICACAO}.desktop.modelo\")
  set(QORVEL_PROGRAMA_INSTALADO \"${CMAKE_INSTALL_BINDIR}/${QORVEL_PROGRAMA}\")
  set(QORVEL_PASTA_ATALHO \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(QORVEL_ID_APLICACAO \"${QORVEL_ID_APLICACAO}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/EmpacotarAtalho.cmake\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvel-photos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QORVEL_NOME}")
set(CPACK_PACKAGE_CONTACT "${QORVEL_MANTENEDOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QORVEL_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QORVEL_SITE}")
# Run-time dependencies come from the libraries the program is linked with (dpkg-shlibdeps), so they follow the
# program as it changes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "photo and video organiser that never touches the originals
Qorvel Photos reads photos and videos from folders and from Google Takeout
exports, finds exact copies and similar photos, dates every photo, and copies
one file of every distinct content into a new library arranged by year and
month. Every copy is verified; a journal and a report say what was done.
Nothing at the sources is changed, moved or deleted.")
include(CPack)

if(QORVEL_TESTES)
  add_subdirectory(tests/pacote)
  # The window's icon is checked against the icon files installed with the program.
  if(TARGET plataforma_testes)
    target_compile_definitions(plataforma_testes PRIVATE QORVEL_ICONES_INSTALADOS="${QORVEL_PASTA_ICONES}"
                                                         QORVEL_ID_APLICACAO="${QORVEL_ID_APLICACAO}")
    add_dependencies(plataforma_testes icones)
  endif()
endif()
