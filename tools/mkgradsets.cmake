# The gradient presets "data/gset.dat" from data/gradients/presets.txt.
set(gradsets_source ${CMAKE_SOURCE_DIR}/data/gradients/presets.txt)
add_custom_command(OUTPUT ${VZ_PROGRAM_DIR}/data/gset.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data
  COMMAND mkgradsets ${gradsets_source} ${VZ_PROGRAM_DIR}/data/gset.dat
  DEPENDS mkgradsets ${gradsets_source}
  COMMENT "Writing the gradient presets gset.dat" VERBATIM)
vz_data_file(${VZ_PROGRAM_DIR}/data/gset.dat)
