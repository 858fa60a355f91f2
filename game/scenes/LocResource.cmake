# Builds content/loc.xml into the game library as a byte array (LocResourceText), so the text
# resource "loc" needs no file at run time. Editing the table re-runs the configure step.
set(BOLTWICK_LOC_XML ${PROJECT_SOURCE_DIR}/content/loc.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BOLTWICK_LOC_XML})
file(READ ${BOLTWICK_LOC_XML} loc_xml_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," LOC_XML_BYTES "${loc_xml_hex}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/LocResource.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/LocResource.cpp @ONLY)
target_sources(game PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/LocResource.cpp)
