/*
 * Lists the ogg files of the music folder into the caller's array, sorting before filtering so
 * that the limit drops the last names.
 */
#include "main/app/music_list.hpp"

#include "base/core/files.hpp"
#include "base/core/memory.hpp"

#include <cstring>

int ListMusicTracks(const char* part, char (*paths)[kMusicTrackPathSize], int max)
{
  DirEntry* list = ListDir(kMusicFolder);
  if (!list)
    return 0;
  SortDirList(list, false);
  int count = 0;
  for (const DirEntry* entry = list; entry->name[0] && count < max; entry++) {
    // The extension is already lower-cased.
    if (entry->dir || std::strcmp(entry->ext, "ogg") != 0)
      continue;
    if (part && !std::strstr(entry->name, part))
      continue;
    // The folder takes 12 characters: a 243-character name just fits with its terminator, 244 is
    // skipped.
    if (sizeof kMusicFolder - 1 + std::strlen(entry->name) >= size_t(kMusicTrackPathSize))
      continue;
    std::strcpy(paths[count], kMusicFolder);
    std::strcat(paths[count], entry->name);
    count++;
  }
  sFreeMem(list);
  return count;
}
