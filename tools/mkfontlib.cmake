# The font library "data/stdfs.dat", the licence of every font package
# ("data/licences/<package>.txt", the package's copyright file, and the
# Apache licence that some of them name) and the notice of the fonts the
# library stores changed ("data/licences/modified-fonts.txt").
set(fontlib_list ${CMAKE_SOURCE_DIR}/data/fonts/fontlib.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fontlib_list})
file(STRINGS ${fontlib_list} fontlib_lines REGEX "^[^#].* \\| .* \\| .* \\| ")
set(fontlib_files)
set(fontlib_packages)
foreach(line ${fontlib_lines})
  string(REGEX REPLACE "^[^|]* \\| ([^|]*) \\| ([^|]*) \\| .*$" "\\1;\\2" fields "${line}")
  list(GET fields 0 package)
  list(GET fields 1 font)
  list(APPEND fontlib_packages ${package})
  list(APPEND fontlib_files ${font})
endforeach()
list(REMOVE_DUPLICATES fontlib_packages)

set(fontlib_notice ${VZ_PROGRAM_DIR}/data/licences/modified-fonts.txt)
add_custom_command(OUTPUT ${VZ_PROGRAM_DIR}/data/stdfs.dat ${fontlib_notice}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data/licences
  COMMAND mkfontlib ${fontlib_list} ${VZ_PROGRAM_DIR}/data/stdfs.dat ${fontlib_notice}
  DEPENDS mkfontlib ${fontlib_list} ${fontlib_files}
  COMMENT "Writing the font library stdfs.dat and its notice" VERBATIM)
vz_data_file(${VZ_PROGRAM_DIR}/data/stdfs.dat ${fontlib_notice})

foreach(package ${fontlib_packages})
  vz_licence(${package} /usr/share/doc/${package}/copyright)
endforeach()
vz_licence(Apache-2.0 /usr/share/common-licenses/Apache-2.0)
