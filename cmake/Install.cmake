# `cmake --install <dir> --prefix P`: the game and the room server in P/bin, the content in
# P/share/citydrive/content (found by the game relative to its binary), a desktop entry and
# its icon.
install(TARGETS citydrive citydrive-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The content folder also holds the code that builds the scenes; only its data is installed.
install(DIRECTORY "${CITYDRIVE_CONTENT_DIR}/" DESTINATION "${CITYDRIVE_INSTALL_CONTENT_DIR}"
  FILES_MATCHING PATTERN "*.json" PATTERN "*.xml" PATTERN "*.txt" PATTERN "*.png"
  PATTERN "*.wav" PATTERN "*.ogg" PATTERN "CMakeLists.txt" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/citydrive.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CITYDRIVE_CONTENT_DIR}/icons/cars/sport.png"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/pixmaps" RENAME citydrive.png)
