#pragma once
// The venue of a generated level, the parts of its level mesh: a sky dome
// with the sun and clouds, two rings of distant mountains, and at every
// course a start house with the nodes where the start crew stands and a
// finish area (an arch over the last gate, fences along the run-out with
// banners on them). Everything is drawn in its vertex colours without
// lighting, the shading baked in from the lightmaps' sun; the same level
// and seed give the same meshes.

#include <cstdint>

class LevelData;
class sStaticPainter;

// The keys the race takes from the level mesh: its start object and the
// parts of one group of disciplines each.
constexpr uint32_t kStartObjectKey = 0x3020;
constexpr uint32_t kDisciplinePartKeys[2] = {0xD001, 0xD002};
// The venue's own parts.
constexpr uint32_t kSkyKey = 0x3300;
constexpr uint32_t kPanoramaKey = 0x3301;
constexpr uint32_t kCloudKey = 0x3302;
constexpr uint32_t kStartHouseKey = 0x3400;
constexpr uint32_t kFinishAreaKey = 0x3401;
// The crew nodes: parts without a mesh, each with a node matrix of its
// own (upright, facing down the course), keyed kCrewNodeKey + 1 and on
// by the crew member's role.
constexpr uint32_t kCrewNodeKey = 0xAE00;
constexpr int kCrewRoles = 3;

// The level mesh of a level whose courses are laid: the race's keys
// without meshes, then the venue.
sStaticPainter* MakeVenueMesh(const LevelData& level, uint32_t seed);
