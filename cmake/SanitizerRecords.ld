/* Added to the GNU linker's own script (INSERT) by
   nuvra_gather_sanitizer_records: the undefined-behaviour sanitizer's check
   records and type descriptions, and the address sanitizer's descriptions
   of the globals, each in a data section of its own (-fdata-sections), are
   gathered into one section between two symbols. The collector reads the
   symbols and leaves that range out of the static data it scans. The
   statement comes before .data so that its patterns are matched first. */
SECTIONS
{
  nuvra_sanitizer_records :
  {
    . = ALIGN(16);
    nuvra_sanitizer_records_start = .;
    *(.data.rel.local..Lubsan_data* .data..Lubsan_data* .data.rel..Lubsan_data*)
    *(.data.rel.local..Lubsan_type* .data..Lubsan_type* .data.rel..Lubsan_type*)
    *(.data.rel..LASAN* .data.rel.local..LASAN* .data..LASAN*)
    . = ALIGN(16);
    nuvra_sanitizer_records_end = .;
  }
}
INSERT BEFORE .data;
