# Run by CPack after it has made the Debian package: takes out the maintainer scripts it writes for the
# modules in lib/zantra/, which only call ldconfig. The dynamic linker never looks there (the programs
# load the modules by path), and the desktop's file type, entry and icon caches follow their own
# packages' triggers, so the package needs no maintainer scripts at all.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    file(READ "${tree}/DEBIAN/${script}" text)
    string(REGEX REPLACE "#[^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n[ \t]*ldconfig\nfi\n|[ \t\n]" "" rest "${text}")
    if(rest STREQUAL "")
      file(REMOVE "${tree}/DEBIAN/${script}")
    else()
      message(FATAL_ERROR "${script} does more than call ldconfig:\n${text}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${deb}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
