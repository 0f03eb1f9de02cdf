# Generated sources and support files built from the committed data (data/): the ROM glyph
# tables and the character set table of the virtual PC, and the support files the program
# finds beside its binary (C:\YORLA\ of the virtual PC). Each support-file rule appends its
# output to YORLA_SUPPORT_FILES; the target at the end builds them all. The generators are host
# tools of tools/.
set(YORLA_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(YORLA_GLYPH_DIR ${YORLA_DATA_DIR}/glyphs)
set(YORLA_SUPPORT_FILES)

add_custom_command(
  OUTPUT ${YORLA_GEN_DIR}/rom_glyphs.cc
  COMMAND make_glyph_tables ${YORLA_GLYPH_DIR}/rom-8x8.txt ${YORLA_GLYPH_DIR}/rom-8x14.txt
          ${YORLA_GLYPH_DIR}/rom-8x16.txt ${YORLA_GEN_DIR}/rom_glyphs.cc
  DEPENDS make_glyph_tables ${YORLA_GLYPH_DIR}/rom-8x8.txt ${YORLA_GLYPH_DIR}/rom-8x14.txt
          ${YORLA_GLYPH_DIR}/rom-8x16.txt
  COMMENT "Generating the ROM glyph tables")

add_custom_command(
  OUTPUT ${YORLA_GEN_DIR}/charset_table.cc
  COMMAND make_charset_table ${YORLA_DATA_DIR}/charset.txt ${YORLA_GEN_DIR}/charset_table.cc
  DEPENDS make_charset_table ${YORLA_DATA_DIR}/charset.txt
  COMMENT "Generating the character set table")

set(YORLA_PC_GENERATED_SOURCES ${YORLA_GEN_DIR}/rom_glyphs.cc ${YORLA_GEN_DIR}/charset_table.cc)

# The screen font file: the Russian keyboard layout, the 8 x 8 glyphs of codes 128-255 and the
# 8 x 16 glyphs of codes 0-255.
set(YORLA_FONT_FILE ${CMAKE_BINARY_DIR}/Yorla.fnk)
set(YORLA_FONT_INPUTS ${YORLA_DATA_DIR}/layout.txt ${YORLA_DATA_DIR}/charset.txt
    ${YORLA_GLYPH_DIR}/rom-8x8.txt ${YORLA_GLYPH_DIR}/rom-8x16.txt
    ${YORLA_GLYPH_DIR}/yorla-8x8.txt ${YORLA_GLYPH_DIR}/yorla-8x16.txt)
add_custom_command(
  OUTPUT ${YORLA_FONT_FILE}
  COMMAND make_font_file ${YORLA_FONT_INPUTS} ${YORLA_FONT_FILE}
  DEPENDS make_font_file ${YORLA_FONT_INPUTS}
  COMMENT "Screen font file Yorla.fnk")
list(APPEND YORLA_SUPPORT_FILES ${YORLA_FONT_FILE})

# The message file (one numbered line per message, with DOS line ends) and the header naming
# the messages' numbers for the code and the tests, both from the one message source.
set(YORLA_MESSAGE_FILE ${CMAKE_BINARY_DIR}/Yorla.msg)
set(YORLA_MESSAGE_HEADER ${YORLA_GEN_DIR}/ui/message_numbers.h)
file(MAKE_DIRECTORY ${YORLA_GEN_DIR}/ui)
add_custom_command(
  OUTPUT ${YORLA_MESSAGE_FILE} ${YORLA_MESSAGE_HEADER}
  COMMAND make_messages ${YORLA_DATA_DIR}/messages.txt ${YORLA_MESSAGE_FILE} ${YORLA_MESSAGE_HEADER}
  DEPENDS make_messages ${YORLA_DATA_DIR}/messages.txt
  COMMENT "Message file Yorla.msg and its numbers' names")
list(APPEND YORLA_SUPPORT_FILES ${YORLA_MESSAGE_FILE})
add_custom_target(yorla_message_numbers DEPENDS ${YORLA_MESSAGE_HEADER})

# The printer font files, made from the screen glyphs of the Russian letters and signs.
set(YORLA_PRINTER_FONTS ${CMAKE_BINARY_DIR}/Yorla.p9 ${CMAKE_BINARY_DIR}/Yorla.p24)
add_custom_command(
  OUTPUT ${YORLA_PRINTER_FONTS}
  COMMAND make_printer_fonts ${YORLA_GLYPH_DIR}/yorla-8x8.txt ${YORLA_GLYPH_DIR}/yorla-8x16.txt
          ${YORLA_PRINTER_FONTS}
  DEPENDS make_printer_fonts ${YORLA_GLYPH_DIR}/yorla-8x8.txt ${YORLA_GLYPH_DIR}/yorla-8x16.txt
  COMMENT "Printer font files Yorla.p9 and Yorla.p24")
list(APPEND YORLA_SUPPORT_FILES ${YORLA_PRINTER_FONTS})

add_custom_target(yorla_support_files ALL DEPENDS ${YORLA_SUPPORT_FILES})
