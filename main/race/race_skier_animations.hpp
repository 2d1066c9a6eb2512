#pragma once
// The skier's animation script as the race looks it up, until the skier
// model's own script is read: every family the pose state asks for, in the
// lengths of the model's sequences.

#include "main/race/skier_pose.hpp"

const AnimationTimes& RaceSkierAnimations();
