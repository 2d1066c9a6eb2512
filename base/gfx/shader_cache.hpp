#pragma once
// The shader cache: materials with equal pixel-shader code share one device
// pixel shader. An entry also holds the device states that go with the
// layer its code was built from, set together with the shader.

class sShaderCode;
struct sShaderCacheEntry;

// The entry of a finished code: an entry of the current shader flags with
// an equal token stream and equal states gets its use count +1, otherwise a
// new entry with a new device shader (at most 256 entries; no device
// shader while there is no device).
sShaderCacheEntry* sShaderCacheLookup(const sShaderCode& code);
// Use count -1; at 0 the device shader is released and the entry removed.
void sShaderCacheRelease(sShaderCacheEntry* entry);
// False once the shader flags (or the device) changed since the entry was
// built: the material releases it and builds its shader again.
bool sShaderCacheIsCompiled(const sShaderCacheEntry* entry);
// Sets the entry's pixel shader on the device and replays its states
// through the device-state cache; null sets no pixel shader.
void sShaderCacheApply(const sShaderCacheEntry* entry);
