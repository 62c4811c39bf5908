# Installing for all users (cmake --install) and the Debian package (cpack).
#
# The installed layout keeps the program folder's relative names: what the
# build copies from data/ beside the executables goes to share/quillora/ in
# the same layout, where the editor finds it from bin/ as ../share/quillora.
# The user's own files (settings, the message, the browser preview) are not
# installed: the editor makes them in the user's folders.
include(GNUInstallDirs)

# The desktop's name for the program: its menu entry, its AppStream
# component and its icon all carry it.
set(QUILLORA_APP_ID net.korvane.Quillora)
set(QUILLORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillora)
set(QUILLORA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quillora)
# The icon's bitmaps, committed under packaging/icons/ (tools/make-icons.sh).
set(QUILLORA_ICON_SIZES 16 24 32 48 64 128 256)
set(QUILLORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS quillora quillora-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# data/fonts/ only holds the place where a portable editor writes the splash's
# font; an installed one writes it to the user's cache.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${QUILLORA_INSTALL_DATADIR}
  PATTERN fonts EXCLUDE)

install(FILES ${QUILLORA_PACKAGING_DIR}/${QUILLORA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLORA_PACKAGING_DIR}/${QUILLORA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/app/resources/quillora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUILLORA_APP_ID}.svg)
foreach(size IN LISTS QUILLORA_ICON_SIZES)
  install(FILES ${QUILLORA_PACKAGING_DIR}/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QUILLORA_APP_ID}.png)
endforeach()

# Manual pages and documents go in compressed, as Debian keeps them; gzip -n
# leaves the time and name out, so that the same text gives the same bytes.
find_program(QUILLORA_GZIP gzip REQUIRED)
set(QUILLORA_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)
set(quillora_compressed_docs)
function(quillora_compress source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUILLORA_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
foreach(page quillora quillora-convert)
  configure_file(${PROJECT_SOURCE_DIR}/doc/man/${page}.1.in ${QUILLORA_DOC_BUILD_DIR}/${page}.1 @ONLY)
  quillora_compress(${QUILLORA_DOC_BUILD_DIR}/${page}.1 ${QUILLORA_DOC_BUILD_DIR}/${page}.1.gz)
  list(APPEND quillora_compressed_docs ${QUILLORA_DOC_BUILD_DIR}/${page}.1.gz)
  install(FILES ${QUILLORA_DOC_BUILD_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
quillora_compress(${QUILLORA_PACKAGING_DIR}/changelog ${QUILLORA_DOC_BUILD_DIR}/changelog.gz)
quillora_compress(${PROJECT_SOURCE_DIR}/README.md ${QUILLORA_DOC_BUILD_DIR}/README.md.gz)
list(APPEND quillora_compressed_docs ${QUILLORA_DOC_BUILD_DIR}/changelog.gz ${QUILLORA_DOC_BUILD_DIR}/README.md.gz)
add_custom_target(quillora_docs ALL DEPENDS ${quillora_compressed_docs})
install(FILES ${QUILLORA_PACKAGING_DIR}/copyright ${QUILLORA_DOC_BUILD_DIR}/changelog.gz
              ${QUILLORA_DOC_BUILD_DIR}/README.md.gz
  DESTINATION ${QUILLORA_INSTALL_DOCDIR})

# The Debian package: cpack -G DEB in a build configured for /usr (the
# "package" preset; scripts/package.sh does it all). dpkg-shlibdeps finds the
# libraries the executables link; the rest is what the editor loads at run
# time: Qt's platform and SVG plugins, the icon theme of its toolbars and the
# fonts it asks for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${QUILLORA_PRODUCT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvane")
set(CPACK_PACKAGE_CONTACT "Korvane <quillora@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Korvane forum messages with a live preview")
set(CPACK_PACKAGE_DESCRIPTION
  "Korvane Quillora is a desktop editor for messages of the Korvane web forum,
written in the forum's square-bracket markup. Menus and toolbars format the
selection and insert links, pictures, smiles, tables and lists; a preview
shows after every keystroke how the forum will render the message. The
editor talks to no server.

The package also holds quillora-convert, which converts a message to the
forum's HTML on the command line.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillora.korvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6svg6, breeze-icon-theme, fonts-dejavu-core")
# Wine's Tahoma and a chancery face stand in for the window's faces, where
# DejaVu Sans alone would do; spelling needs a dictionary only to be on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-wine, fonts-urw-base35, hunspell-en-us | hunspell-dictionary, qt6-image-formats-plugins, qt6-translations-l10n")
include(CPack)
