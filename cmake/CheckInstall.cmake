# Installs the build into a fresh prefix, as cmake --install does for all
# users, and fails on anything missing, misplaced or out of step: the
# executables, every data file in the program folder's layout, the menu entry,
# the AppStream file, the icons, the manual pages and the documents. The
# desktop's own validators check the menu entry and the AppStream file where
# they are installed (the test command installs them).
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DAPP_ID=...
#       -DVERSION=... -DICON_SIZES="16;24;..." -P CheckInstall.cmake

# One text, not a list: a validator's message may hold semicolons.
set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(share ${PREFIX}/share)
set(data ${share}/quillora)
set(desktop ${share}/applications/${APP_ID}.desktop)
set(metainfo ${share}/metainfo/${APP_ID}.metainfo.xml)

# The executables, and one of them run from the prefix: it has to start
# without the build tree beside it.
foreach(program quillora quillora-convert)
  if(NOT EXISTS ${PREFIX}/bin/${program} OR IS_DIRECTORY ${PREFIX}/bin/${program})
    problem("bin/${program} is not installed")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/quillora-convert --version
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" " ${VERSION}" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  problem("the installed quillora-convert --version gave ${rc}: ${out}")
endif()

# share/quillora/ holds exactly what the build lays beside the executables,
# in the same relative layout and with the same bytes; fonts/ stays behind, it
# is where a portable editor writes.
file(GLOB_RECURSE wanted LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}/data ${SOURCE_DIR}/data/*)
list(FILTER wanted EXCLUDE REGEX "^fonts/")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${data} ${data}/*)
foreach(name IN LISTS wanted)
  if(NOT EXISTS ${data}/${name})
    problem("share/quillora/${name} is not installed")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/data/${name} ${data}/${name}
      RESULT_VARIABLE differs)
    if(differs)
      problem("share/quillora/${name} differs from data/${name}")
    endif()
  endif()
endforeach()
list(REMOVE_ITEM installed ${wanted})
if(installed)
  problem("share/quillora/ holds files that data/ does not: ${installed}")
endif()
if(NOT wanted)
  problem("no data files found under ${SOURCE_DIR}/data")
endif()

# The menu entry starts the installed program and shows an installed icon.
if(NOT EXISTS ${desktop})
  problem("share/applications/${APP_ID}.desktop is not installed")
else()
  file(STRINGS ${desktop} exec REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
  if(NOT EXISTS ${PREFIX}/bin/${exec})
    problem("the menu entry starts \"${exec}\", which is not in bin/")
  endif()
  file(STRINGS ${desktop} icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=${APP_ID}")
    problem("the menu entry shows \"${icon}\" instead of the icon ${APP_ID}")
  endif()
endif()
if(NOT EXISTS ${metainfo})
  problem("share/metainfo/${APP_ID}.metainfo.xml is not installed")
else()
  file(READ ${metainfo} xml)
  if(NOT xml MATCHES "<id>${APP_ID}</id>" OR NOT xml MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
    problem("the AppStream file does not name ${APP_ID} and its menu entry")
  endif()
  # The newest release comes first; a new version needs its release notes.
  string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${xml}")
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    problem("the AppStream file's newest release is \"${CMAKE_MATCH_1}\", the program's version ${VERSION}")
  endif()
endif()
file(STRINGS ${SOURCE_DIR}/packaging/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^quillora \\(${VERSION}\\) ")
  problem("the changelog's newest entry is \"${top}\", the program's version ${VERSION}")
endif()

# The icon: the scalable one is the program's own, and every bitmap is as
# large as the folder it is in says (a PNG keeps its width and height at
# byte 16).
set(hicolor ${share}/icons/hicolor)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/app/resources/quillora.svg
                        ${hicolor}/scalable/apps/${APP_ID}.svg RESULT_VARIABLE differs)
if(differs)
  problem("icons/hicolor/scalable/apps/${APP_ID}.svg is missing or not the program's icon")
endif()
foreach(size IN LISTS ICON_SIZES)
  set(png ${hicolor}/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${png})
    problem("icons/hicolor/${size}x${size}/apps/${APP_ID}.png is not installed")
    continue()
  endif()
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT header MATCHES "^89504e47" OR NOT width EQUAL size OR NOT height EQUAL size)
    problem("icons/hicolor/${size}x${size}/apps/${APP_ID}.png is ${width}x${height}")
  endif()
endforeach()

foreach(file man/man1/quillora.1.gz man/man1/quillora-convert.1.gz
             doc/quillora/copyright doc/quillora/changelog.gz doc/quillora/README.md.gz)
  if(NOT EXISTS ${share}/${file})
    problem("share/${file} is not installed")
  endif()
endforeach()

# The validators the desktop applies; they are there wherever the test
# command set the machine up.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_FILE_VALIDATE AND EXISTS ${desktop})
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    problem("desktop-file-validate:\n${out}")
  endif()
else()
  message(STATUS "desktop-file-validate is not installed: the menu entry is not validated")
endif()
if(APPSTREAMCLI AND EXISTS ${metainfo})
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    problem("appstreamcli validate --no-net:\n${out}")
  endif()
else()
  message(STATUS "appstreamcli is not installed: the AppStream file is not validated")
endif()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "The installation in ${PREFIX} is not right:${problems}")
endif()
message(STATUS "Installed and checked in ${PREFIX}")
