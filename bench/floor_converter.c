/* The floor the converter is measured against: the least a program can do to leave the
 * same group files. Silent, no checks beyond what keeps it correct on the benchmark's
 * lists, one open, one write and one close per group file, the list read in 1 MiB blocks.
 * bench/run compares its files with asc2grp's, byte for byte, before it times them.
 *
 * Usage: floor_converter LIST ID    (ID upper-case already, as the file names want it)
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { Capacity = 99, EntrySize = 91, BlockSize = 1 << 20 };

/* Lays `column` trimmed of bytes up to 0x20 over a field of blanks. */
static void lay_out(char* field, const char* column, size_t length) {
  size_t begin = 0, end = length;
  while (end > 0 && (unsigned char)column[end - 1] <= 0x20) --end;
  while (begin < end && (unsigned char)column[begin] <= 0x20) ++begin;
  memcpy(field, column + begin, end - begin);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int list_file = open(argv[1], O_RDONLY);
  if (list_file < 0) return 1;
  /* The whole list in memory, read a mebibyte at a time; it ends at its first Ctrl-Z. */
  size_t size = 0, room = BlockSize;
  char* list = malloc(room);
  for (ssize_t count; (count = read(list_file, list + size, BlockSize)) > 0;) {
    size += (size_t)count;
    if (room - size < BlockSize) list = realloc(list, room *= 2);
    if (list == NULL) return 1;
  }
  close(list_file);
  const char* end_mark = memchr(list, 0x1A, size);
  const char* end = end_mark != NULL ? end_mark : list + size;

  static char group[2 + Capacity * EntrySize];
  char blank_entry[EntrySize];
  memset(blank_entry, ' ', EntrySize);
  blank_entry[20] = blank_entry[48] = blank_entry[76] = blank_entry[85] = 0;
  blank_entry[86] = 'J';
  memset(blank_entry + 87, 0, 4);
  const char* next = list;
  for (int number = 0; next < end && number < 1000; ++number) {
    size_t entries = 0;
    for (int line = 0; line < Capacity && next < end; ++line) {
      const char* line_end = memchr(next, '\r', (size_t)(end - next));
      if (line_end == NULL) line_end = end;
      size_t length = (size_t)(line_end - next);
      size_t length1 = length < 20 ? length : 20;
      size_t length3 = length - length1 < 27 ? length - length1 : 27;
      if (length1 != 0 && length3 != 0) {
        char* entry = group + 2 + entries * EntrySize;
        memcpy(entry, blank_entry, EntrySize);
        lay_out(entry, next, length1);
        lay_out(entry + 49, next + 20, length3);
        ++entries;
      }
      next = line_end;
      if (next < end) ++next;
      if (line_end < end && next < end && *next == '\n') ++next;
    }
    group[0] = (char)(entries & 0xFF);
    group[1] = (char)(entries >> 8);
    char name[32];
    snprintf(name, sizeof name, "%s%d.GRP", argv[2], number);
    int file = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (file < 0) return 1;
    size_t group_size = 2 + entries * EntrySize;
    if (write(file, group, group_size) != (ssize_t)group_size) return 1;
    if (close(file) != 0) return 1;
  }
  free(list);
  return 0;
}
