# The image library's resource limits "data/magick/policy.xml".
set(magick_policy ${VZ_PROGRAM_DIR}/data/magick/policy.xml)
add_custom_command(OUTPUT ${magick_policy}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data/magick
  COMMAND mkmagickpolicy ${magick_policy}
  DEPENDS mkmagickpolicy
  COMMENT "Writing the image library's policy" VERBATIM)
vz_data_file(${magick_policy})
