# The shapes and icons library "data/outf.dat" and the shapes project
# "data/outm.dat": shapes from their recipes,
# icons from the glyphs of Font Awesome (its licence ships as
# "data/licences/fonts-font-awesome.txt", see make_ires.cmake).
set(shapelib_shapes ${CMAKE_SOURCE_DIR}/data/shapes/shapes.txt)
set(shapelib_icons ${CMAKE_SOURCE_DIR}/data/shapes/icons.txt)
set(shapelib_font /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
add_custom_command(OUTPUT ${VZ_PROGRAM_DIR}/data/outf.dat ${VZ_PROGRAM_DIR}/data/outm.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data
  COMMAND mkshapelib ${shapelib_shapes} ${shapelib_icons} ${shapelib_font} ${VZ_PROGRAM_DIR}/data/outf.dat
          ${VZ_PROGRAM_DIR}/data/outm.dat
  DEPENDS mkshapelib ${shapelib_shapes} ${shapelib_icons} ${shapelib_font}
  COMMENT "Writing the shapes and icons library outf.dat and outm.dat" VERBATIM)
vz_data_file(${VZ_PROGRAM_DIR}/data/outf.dat ${VZ_PROGRAM_DIR}/data/outm.dat)
