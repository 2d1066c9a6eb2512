// Least form until the race camera lands.
#include "main/race/camera.hpp"

void Camera::Init(Game*, SkierPhysics*, LevelData*, Course*) {}
void Camera::Reset() {}
void Camera::SetPhase(int) {}
void Camera::Calc(int, int) {}
void Camera::Paint() {}
void Camera::Key(uint32_t) {}
void Camera::Exit() {}
