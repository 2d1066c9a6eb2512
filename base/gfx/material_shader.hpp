#pragma once
// The pixel-shader code of a material's layers (sMaterial::PrepareShader
// interns it in the shader cache).

class sShaderCode;
struct sMtrlStageLayer;
struct sMtrlShaderLayer;

// The stage layer's two stages as shader code, with its states: render,
// blend and texture words, and the end of the stage chain after the last
// stage in use.
void sTranslateStageLayer(sShaderCode& code, sMtrlStageLayer& layer);
// The shader layer's string as shader code (c3: its blend factor), with its
// states: render and blend words, the texture words and coordinates of
// stages 0-3.
void sCompileShaderLayer(sShaderCode& code, sMtrlShaderLayer& layer);
