/* The settings block's section goes into the program file's first page, right behind the
   interpreter's name and ahead of the code, where Save settings finds it after a short search. */
SECTIONS
{
  .yorla.settings : { KEEP(*(.yorla.settings)) }
}
INSERT AFTER .interp;
