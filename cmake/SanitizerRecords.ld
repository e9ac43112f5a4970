/* Added to the linker's own layout (INSERT) by nuvra_gather_sanitizer_records,
   for the GNU linker (g++) and for lld (clang). The sanitizers' own static
   data is gathered into two sections between symbols, and the collector
   leaves both ranges out of the static data it scans:
   - nuvra_sanitizer_records: the check records the compiler writes, each in
     a data section of its own (-fdata-sections), and the initialised data of
     a sanitizer runtime linked into the program;
   - nuvra_sanitizer_runtime_zeroed: that runtime's zero-initialised data.
   The patterns name only what the compiler makes for itself: g++ calls its
   records .Lubsan_data, .Lubsan_type and .LASAN; clang calls its check
   records .L__unnamed_N (a local label no declaration in a source file can
   take) and its table of instrumented globals __unnamed_N (an unnamed
   internal object, made only by the address checks). Other names the
   compiler gives itself, such as clang's .compoundliteral for a compound
   literal (a real static), must never be matched here.
   The statements come before .data and .bss so that their patterns are
   matched first. */
SECTIONS
{
  nuvra_sanitizer_records :
  {
    . = ALIGN(16);
    nuvra_sanitizer_records_start = .;
    *(.data.rel.local..Lubsan_data* .data..Lubsan_data* .data.rel..Lubsan_data*)
    *(.data.rel.local..Lubsan_type* .data..Lubsan_type* .data.rel..Lubsan_type*)
    *(.data.rel..LASAN* .data.rel.local..LASAN* .data..LASAN*)
    *(.data..L__unnamed_*)
    *(.data.__unnamed_*)
    *libclang_rt.*.a:*(.data .data.[!r]*)
    . = ALIGN(16);
    nuvra_sanitizer_records_end = .;
  }
}
INSERT BEFORE .data;

SECTIONS
{
  nuvra_sanitizer_runtime_zeroed (NOLOAD) :
  {
    . = ALIGN(16);
    nuvra_sanitizer_runtime_zeroed_start = .;
    *libclang_rt.*.a:*(.bss .bss.[!r]*)
    . = ALIGN(16);
    nuvra_sanitizer_runtime_zeroed_end = .;
  }
}
INSERT BEFORE .bss;
