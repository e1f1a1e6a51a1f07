# Run by `cmake --install` after the files, with PLANTORA_SHARE_FOLDER set: tells the desktop about the MIME types, the desktop entry and the icon
# just installed there. Nothing for a staged installation (DESTDIR set), and
# a tool that is missing is skipped: the files are in place, the desktop reads them on its next scan.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(share "${PLANTORA_SHARE_FOLDER}")
find_program(update_mime update-mime-database)
if(update_mime)
  execute_process(COMMAND ${update_mime} "${share}/mime" OUTPUT_QUIET ERROR_QUIET)
endif()
find_program(update_desktop update-desktop-database)
if(update_desktop)
  execute_process(COMMAND ${update_desktop} -q "${share}/applications" OUTPUT_QUIET ERROR_QUIET)
endif()
find_program(update_icons gtk-update-icon-cache)
if(update_icons)
  execute_process(COMMAND ${update_icons} -q -t -f "${share}/icons/hicolor" OUTPUT_QUIET ERROR_QUIET)
endif()
