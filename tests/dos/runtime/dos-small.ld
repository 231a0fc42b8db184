/* An MS-DOS .EXE in the small model: code in one segment from offset 0,
   and read-only data, data, .bss, heap and stack in a second segment of
   64 KB (DS = ES = SS), also from offset 0. The MZ header is written here;
   it needs no relocations, as the start-up code takes DS from SS. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

__stack_top = 0xFFF0;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                           /* "MZ" */
    SHORT(__file_size % 512)                /* bytes in the last page */
    SHORT((__file_size + 511) / 512)        /* pages of 512 bytes */
    SHORT(0)                                /* relocations */
    SHORT(2)                                /* header paragraphs */
    SHORT(__extra_paragraphs)               /* memory needed past the image */
    SHORT(__extra_paragraphs)               /* and no more: leave the rest free */
    SHORT(__data_paragraph)                 /* SS, relative to the load segment */
    SHORT(__stack_top)                      /* SP */
    SHORT(0)                                /* checksum */
    SHORT(_start)                           /* IP */
    SHORT(0)                                /* CS */
    SHORT(0x1C)                             /* relocation table offset */
    SHORT(0)                                /* overlay */
  }

  .text 0 : AT(32)
  {
    KEEP(*(.start))
    *(.text .text.*)
  }
  __code_size = SIZEOF(.text);
  __data_lma = ALIGN(32 + SIZEOF(.text), 16);

  .data 0 : AT(__data_lma)
  {
    LONG(0)                                 /* no object at address 0 */
    LONG(0)
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  __file_size = __data_lma + SIZEOF(.data);
  __data_paragraph = (__data_lma - 32) / 16;

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(2);
    __bss_end = .;
  }
  __heap_start = .;
  __extra_paragraphs = (0x10000 - SIZEOF(.data)) / 16;

  ASSERT(__code_size <= 0x10000, "code does not fit its 64 KB segment")
  ASSERT(__heap_start <= 0xC000, "data leaves too little room for heap and stack")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.debug*) }
}
