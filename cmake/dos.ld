/* A small-model DOS .EXE: the MZ header, then the code, one segment of at most 64 KiB,
   then the data segment, which holds the constant and initialised data, then the zeroed
   data and last the stack, growing down from the segment's top. Code addresses count from
   the code segment's start, data addresses from the data segment's: both start at 0, so
   the sections' addresses overlap by design and the link is made without ld's overlap
   check (--no-check-sections); what each segment holds is checked here instead.

   DOS relocates the header's SS and CS by the segment the program is loaded at; the code
   needs no relocation of its own, as the startup code finds the data segment in SS. The
   memory DOS gives the program beyond the file is the rest of the data segment: the zeroed
   data and the stack, no more, so that a program may start another.

   __data_segment_size and __stack_size are given at link time: the whole 64 KiB for the converter and the
   viewer, less for the test runner, which must leave DOS room for the program it runs; the
   stack's size is the limits header's StackSize, which the data must leave it. */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

HeaderSize = 32;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                              /* "MZ" */
    SHORT(__file_size % 512)                   /* bytes in the last page, 0 for a full one */
    SHORT((__file_size + 511) / 512)           /* pages of 512 bytes, the header's too */
    SHORT(0)                                   /* no relocations */
    SHORT(HeaderSize / 16)                     /* the header's size in paragraphs */
    SHORT(__extra_paragraphs)                  /* the memory needed beyond the file ... */
    SHORT(__extra_paragraphs)                  /* ... and no more */
    SHORT(__code_paragraphs)                   /* SS: the data segment */
    SHORT(__data_segment_size & 0xFFFF)        /* SP: the segment's top */
    SHORT(0)                                   /* no checksum */
    SHORT(_start)                              /* IP */
    SHORT(0)                                   /* CS: the load segment */
    SHORT(0x1C)                                /* where relocations would stand */
    SHORT(0)                                   /* the main program, not an overlay */
    LONG(0)
  }

  .text 0 : AT(HeaderSize)
  {
    *(.text.start)
    *(.text .text.*)
  }
  __code_size = SIZEOF(.text);
  __code_paragraphs = (__code_size + 15) / 16;

  .data 0 : AT(HeaderSize + __code_paragraphs * 16)
  {
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
    *(.data .data.*)
    . = ALIGN(16);
  }
  __data_size = SIZEOF(.data);
  __file_size = HeaderSize + __code_paragraphs * 16 + __data_size;

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  __stack_bottom = __bss_end;
  __extra_paragraphs = (__data_segment_size - __data_size) / 16;

  /* A static constructor would need a runtime that calls it before main: there is none. */
  .init_array (NOLOAD) : { *(.init_array .init_array.* .ctors .ctors.* .preinit_array) }
  .fini_array (NOLOAD) : { *(.fini_array .fini_array.* .dtors .dtors.*) }

  /* A program loaded where its header says needs no table of addresses to fill in at
     start, nor any relocation left for a loader: none of these may hold a byte. */
  .got (NOLOAD) : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) }
  .rel (NOLOAD) : { *(.rel.*) *(.rel) }

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.llvm_addrsig) *(.eh_frame) }
}

ASSERT(SIZEOF(.init_array) == 0 && SIZEOF(.fini_array) == 0,
       "a static constructor or destructor: DOS programs here have no runtime to run them")
ASSERT(SIZEOF(.got) == 0 && SIZEOF(.rel) == 0,
       "an address table or a relocation: the program must be built without PIC")
ASSERT(__code_size <= 0x10000, "the code is larger than its segment of 64 KiB")
ASSERT(__data_segment_size <= 0x10000, "the data segment is larger than 64 KiB")
ASSERT(__bss_end <= __data_segment_size, "the data is larger than its segment")
ASSERT(__data_segment_size - __bss_end >= __stack_size,
       "the data leaves the stack less room than the limits header's StackSize")
