# The support files the program finds beside its binary (C:\YORLA\ of the virtual PC).
# Each rule appends its output to YORLA_SUPPORT_FILES; the target at the end builds them all.
set(YORLA_SUPPORT_FILES)

# The message file: one numbered line per message, with DOS line ends.
set(YORLA_MESSAGE_FILE ${CMAKE_BINARY_DIR}/Yorla.msg)
add_custom_command(
  OUTPUT ${YORLA_MESSAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/data/messages.txt -DOUT=${YORLA_MESSAGE_FILE}
          -P ${CMAKE_SOURCE_DIR}/data/crlf.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/data/messages.txt ${CMAKE_SOURCE_DIR}/data/crlf.cmake
  COMMENT "Message file Yorla.msg")
list(APPEND YORLA_SUPPORT_FILES ${YORLA_MESSAGE_FILE})

add_custom_target(yorla_support_files ALL DEPENDS ${YORLA_SUPPORT_FILES})
