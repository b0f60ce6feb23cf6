# `cmake --install <dir> --prefix P`: the game and the room server in P/bin, the content in
# P/share/citydrive/content (found by the game relative to its binary), a desktop entry and
# its icon.
install(TARGETS citydrive citydrive-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The content folder also holds the code that builds the scenes; only its data is installed.
file(GLOB_RECURSE content_data CONFIGURE_DEPENDS RELATIVE "${CITYDRIVE_CONTENT_DIR}"
  "${CITYDRIVE_CONTENT_DIR}/*.json" "${CITYDRIVE_CONTENT_DIR}/*.xml" "${CITYDRIVE_CONTENT_DIR}/*.png"
  "${CITYDRIVE_CONTENT_DIR}/*.wav" "${CITYDRIVE_CONTENT_DIR}/*.ogg")
foreach(file IN LISTS content_data)
  get_filename_component(folder "${file}" DIRECTORY)
  install(FILES "${CITYDRIVE_CONTENT_DIR}/${file}"
    DESTINATION "${CITYDRIVE_INSTALL_CONTENT_DIR}/${folder}")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/citydrive.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CITYDRIVE_CONTENT_DIR}/icons/cars/sport.png"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/pixmaps" RENAME citydrive.png)
