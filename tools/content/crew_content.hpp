#pragma once
// The start crew file of the content tool, "gamedata/startcrew.txt": the
// race's crew bank and three crew members standing at the level meshes'
// crew nodes (venue_meshes.hpp), each with its animations.

#include <cstddef>
#include <cstdint>
#include <string>

// The file's text as ReadStartCrew reads it.
std::string MakeStartCrewText();
// True when the bytes read as a crew file (under the size limit) whose
// banks are the race's crew bank.
bool CheckStartCrew(const uint8_t* data, size_t size);
