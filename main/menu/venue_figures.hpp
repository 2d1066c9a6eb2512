#pragma once
// The figures of each venue's course that the track panel prints: the
// gates, the drop from the start to the finish and the length along the
// gates, in metres. They describe the courses of the content tool's
// levels; a test keeps them in step with the level generator.

struct VenueFigures {
  int gates;
  float drop;
  float length;
};

// The figures of a venue's course of a discipline; zeros when the venue
// has no such course or either value lies outside the table.
VenueFigures GetVenueFigures(int venue, int discipline);
