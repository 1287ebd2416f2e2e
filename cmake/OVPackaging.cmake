# The Debian package:  cpack --config build/CPackConfig.cmake -G DEB
# It installs under /usr, so that polkit reads the action and the menu finds the entry;
# its dependencies come from the libraries the programs link (dpkg-shlibdeps) and from
# what they start: pkexec, fc-cache and Qt's platform plugins. It recommends what a
# desktop of today wants of a Qt program: the Wayland platform plugin and Qt's own
# translations, in which its file, colour and print dialogs speak the interface language.
set(OV_MAINTAINER "OrvelFont developers <packages@orvelfont.org>")

# The changelog wants the release day as RFC 2822, weekday included (Zeller's rule).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ "${OV_RELEASE_DATE}")
if(NOT CMAKE_MATCH_0)
  message(FATAL_ERROR "OV_RELEASE_DATE is not YYYY-MM-DD: ${OV_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "1${CMAKE_MATCH_2} - 100")
math(EXPR day "1${CMAKE_MATCH_3} - 100")
set(zyear ${year})
set(zmonth ${month})
if(month LESS 3)
  math(EXPR zmonth "${month} + 12")
  math(EXPR zyear "${year} - 1")
endif()
math(EXPR weekday "(${day} + (13 * (${zmonth} + 1)) / 5 + ${zyear} + ${zyear} / 4 - ${zyear} / 100 + ${zyear} / 400) % 7")
set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET weekday_names ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(OV_RELEASE_DATE_RFC2822 "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000")

# The documentation Debian asks of a package: a copyright file, the changelog and a manual
# page for each program, the last two compressed without a time stamp in them.
find_program(OV_GZIP gzip REQUIRED)
configure_file(data/debian/changelog.in debian/changelog @ONLY)
set(ov_docs_gz)
foreach(file debian/changelog man/orvelfont.1 man/glyphdrop.1 man/freshpoll.1)
  if(file MATCHES "^man/")
    configure_file(data/${file} ${file} COPYONLY)
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND ${OV_GZIP} -9nkf ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/${file}
    VERBATIM)
  list(APPEND ov_docs_gz ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(ov_docs ALL DEPENDS ${ov_docs_gz})
install(FILES data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvelfont)
install(FILES ${CMAKE_BINARY_DIR}/man/orvelfont.1.gz ${CMAKE_BINARY_DIR}/man/glyphdrop.1.gz
  ${CMAKE_BINARY_DIR}/man/freshpoll.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelfont)
set(CPACK_PACKAGE_VENDOR OrvelFont)
set(CPACK_PACKAGE_CONTACT "${OV_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL ${OV_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font manager to browse, preview, organise and install fonts")
set(CPACK_PACKAGE_DESCRIPTION
  "OrvelFont shows the installed fonts and the font files in any folder in one
scrolling list, each row drawn in its own face with a sample text of your
choice. A library pane keeps groups of folders and sets of font files; tags
filter the list. Fonts are installed for the user or, through pkexec, for
all users of the computer.

The package holds three programs: orvelfont (the main window and command-line
verbs that list fonts and draw contact sheets), glyphdrop (the installer that
orvelfont starts, elevated when fonts are installed for all users) and
freshpoll (the update checker).")
# The staging root is DESTDIR, so the install sees its real prefix (/usr), which the
# polkit action names.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, pkexec, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
include(CPack)
