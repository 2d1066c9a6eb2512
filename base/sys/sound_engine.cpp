// Least form until the sound engine lands: silent.
#include "base/sys/sound_engine.hpp"

sSoundEngine* sSound = nullptr;

void sSoundEngine::Start() {}
void sSoundEngine::Kill() {}
void sSoundEngine::Reset() {}
