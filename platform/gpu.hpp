#pragma once
// The graphics device, in place of the host's 3D device: an adapter that
// answers format questions and creates the device, and the device with its
// textures, surfaces, vertex and index buffers, transforms, lights, render,
// texture-stage and sampler states. The numbers of states, values, formats
// and results are the ones the engine stores in its caches, lists and
// messages, so they are kept as the engine knows them.
//
// Conventions the device keeps for the engine: row vectors (v' = v * M),
// clip-space depth 0..1, the top-left pixel is (0, 0) with pixel centres on
// whole coordinates, the first row of every texture and surface is its top
// row, a clockwise triangle on screen faces the viewer.
//
// A device is never lost on its own; tests can force it to be, so that the
// engine's reset path runs.

#include <cstdint>

namespace platform::gpu {

// ---------------------------------------------------------------- results

enum Result : uint32_t {
  OK = 0,
  ERR_OUTOFVIDEOMEMORY = 0x8876017C,
  ERR_DEVICELOST = 0x88760868,
  ERR_DEVICENOTRESET = 0x88760869,
  ERR_NOTAVAILABLE = 0x8876086A,
  ERR_INVALIDCALL = 0x8876086C,
};
inline bool Failed(Result result)
{
  return (uint32_t(result) & 0x80000000u) != 0;
}

// ---------------------------------------------------------------- formats

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum Format : uint32_t {
  FMT_UNKNOWN = 0,
  FMT_A8R8G8B8 = 21,   // 32-bit, memory order B, G, R, A
  FMT_X8R8G8B8 = 22,   // as A8R8G8B8 without alpha
  FMT_R5G6B5 = 23,
  FMT_X1R5G5B5 = 24,
  FMT_A1R5G5B5 = 25,
  FMT_A4R4G4B4 = 26,
  FMT_P8 = 41,
  FMT_D32 = 71,
  FMT_D24S8 = 75,
  FMT_D24X8 = 77,
  FMT_D16 = 80,
  FMT_INDEX16 = 101,
  FMT_DXT1 = FourCC('D', 'X', 'T', '1'),
  FMT_DXT3 = FourCC('D', 'X', 'T', '3'),
  FMT_DXT5 = FourCC('D', 'X', 'T', '5'),
};

// Resource uses (bits).
enum Usage : uint32_t {
  USAGE_RENDERTARGET = 0x1,
  USAGE_DEPTHSTENCIL = 0x2,
  USAGE_WRITEONLY = 0x8,
  USAGE_SOFTWAREPROCESSING = 0x10,
  USAGE_DYNAMIC = 0x200,
};

// Where a resource lives. Default-pool resources must all be released
// before a reset; managed and system-memory ones survive it.
enum Pool : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };

enum ResourceType : uint32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3, RTYPE_CUBETEXTURE = 5 };

// Lock flags (bits).
enum LockFlags : uint32_t { LOCK_READONLY = 0x10, LOCK_NOOVERWRITE = 0x1000, LOCK_DISCARD = 0x2000 };

// Clear flags (bits).
enum ClearFlags : uint32_t { CLEAR_TARGET = 0x1, CLEAR_ZBUFFER = 0x2, CLEAR_STENCIL = 0x4 };

// Device creation: vertex processing kinds.
enum CreateFlags : uint32_t { CREATE_SOFTWARE_VERTEXPROCESSING = 0x20, CREATE_HARDWARE_VERTEXPROCESSING = 0x40 };

enum SwapEffect : uint32_t { SWAP_DISCARD = 1, SWAP_FLIP = 2, SWAP_COPY = 3 };
enum PresentFlags : uint32_t { PRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2 };
enum PresentInterval : uint32_t { PRESENT_INTERVAL_DEFAULT = 0, PRESENT_INTERVAL_ONE = 1 };

// ---------------------------------------------------------------- vertex formats

// Flexible vertex format bits: the parts of a vertex in this order.
enum VertexFormat : uint32_t {
  FVF_XYZ = 0x2,        // x, y, z
  FVF_XYZRHW = 0x4,     // pre-transformed x, y (pixels), z (0..1), 1 / w
  FVF_NORMAL = 0x10,
  FVF_PSIZE = 0x20,
  FVF_DIFFUSE = 0x40,   // packed 0xAARRGGBB
  FVF_SPECULAR = 0x80,  // packed 0xAARRGGBB
  FVF_TEXCOUNT_MASK = 0xF00,
  FVF_TEXCOUNT_SHIFT = 8,
  FVF_POSITION_MASK = 0x400E,
};
// The size of texture set i: 2 floats unless these bits say otherwise.
constexpr uint32_t FvfTexCoordSize3(int set)
{
  return 1u << (set * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize4(int set)
{
  return 2u << (set * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize1(int set)
{
  return 3u << (set * 2 + 16);
}
// Bytes of one vertex of a format.
int VertexSize(uint32_t fvf);

enum PrimitiveType : uint32_t {
  PT_POINTLIST = 1,
  PT_LINELIST = 2,
  PT_LINESTRIP = 3,
  PT_TRIANGLELIST = 4,
  PT_TRIANGLESTRIP = 5,
  PT_TRIANGLEFAN = 6,
};

// ---------------------------------------------------------------- states

enum RenderState : uint32_t {
  RS_ZENABLE = 7,                 // 0 off, 1 on
  RS_FILLMODE = 8,                // FillMode
  RS_SHADEMODE = 9,
  RS_ZWRITEENABLE = 14,
  RS_ALPHATESTENABLE = 15,
  RS_LASTPIXEL = 16,
  RS_SRCBLEND = 19,               // Blend
  RS_DESTBLEND = 20,              // Blend
  RS_CULLMODE = 22,               // Cull
  RS_ZFUNC = 23,                  // Compare
  RS_ALPHAREF = 24,               // 0..255
  RS_ALPHAFUNC = 25,              // Compare
  RS_DITHERENABLE = 26,
  RS_ALPHABLENDENABLE = 27,
  RS_FOGENABLE = 28,
  RS_SPECULARENABLE = 29,         // adds the specular colour after the stages
  RS_FOGCOLOR = 34,               // packed colour
  RS_FOGTABLEMODE = 35,           // FogMode, per pixel
  RS_FOGSTART = 36,               // float bits
  RS_FOGEND = 37,                 // float bits
  RS_FOGDENSITY = 38,             // float bits
  RS_RANGEFOGENABLE = 48,         // fog by distance instead of depth
  RS_TEXTUREFACTOR = 60,          // packed colour of the factor argument
  RS_LIGHTING = 137,
  RS_AMBIENT = 139,               // packed colour
  RS_FOGVERTEXMODE = 140,         // FogMode, per vertex
  RS_COLORVERTEX = 141,           // vertex colours feed the material sources
  RS_LOCALVIEWER = 142,
  RS_NORMALIZENORMALS = 143,
  RS_DIFFUSEMATERIALSOURCE = 145,  // MaterialSource
  RS_SPECULARMATERIALSOURCE = 146,
  RS_AMBIENTMATERIALSOURCE = 147,
  RS_EMISSIVEMATERIALSOURCE = 148,
  RS_COLORWRITEENABLE = 168,      // bits 1 red, 2 green, 4 blue, 8 alpha
  RS_BLENDOP = 171,               // BlendOp
  RS_BLENDFACTOR = 193,           // packed colour
  RS_SEPARATEALPHABLENDENABLE = 206,
  RS_SRCBLENDALPHA = 207,
  RS_DESTBLENDALPHA = 208,
  RS_BLENDOPALPHA = 209,
};
constexpr int kRenderStateCount = 256;

enum FillMode : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
// Which triangles are dropped: none, clockwise or counter-clockwise on screen.
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum Compare : uint32_t {
  CMP_NEVER = 1,
  CMP_LESS = 2,
  CMP_EQUAL = 3,
  CMP_LESSEQUAL = 4,
  CMP_GREATER = 5,
  CMP_NOTEQUAL = 6,
  CMP_GREATEREQUAL = 7,
  CMP_ALWAYS = 8,
};
enum Blend : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
  BLEND_SRCALPHASAT = 11,
  BLEND_BOTHSRCALPHA = 12,     // source alpha and its inverse for the destination
  BLEND_BOTHINVSRCALPHA = 13,
  BLEND_BLENDFACTOR = 14,
  BLEND_INVBLENDFACTOR = 15,
};
enum BlendOp : uint32_t { BLENDOP_ADD = 1, BLENDOP_SUBTRACT = 2, BLENDOP_REVSUBTRACT = 3, BLENDOP_MIN = 4, BLENDOP_MAX = 5 };
enum FogMode : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum MaterialSource : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };

// Texture-stage states (per stage 0..7).
enum TextureStageState : uint32_t {
  TSS_COLOROP = 1,                 // TextureOp
  TSS_COLORARG1 = 2,               // TextureArg
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_TEXCOORDINDEX = 11,          // vertex texture set, plus a TexCoordGen in the high bits
  TSS_TEXTURETRANSFORMFLAGS = 24,  // TextureTransformFlags
  TSS_COLORARG0 = 26,
  TSS_ALPHAARG0 = 27,
  TSS_RESULTARG = 28,              // ARG_CURRENT or ARG_TEMP
};
constexpr int kTextureStageStateCount = 32;
constexpr int kMaxTextureStages = 8;

enum TextureOp : uint32_t {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_MODULATE2X = 5,
  TOP_MODULATE4X = 6,
  TOP_ADD = 7,
  TOP_ADDSIGNED = 8,
  TOP_ADDSIGNED2X = 9,
  TOP_SUBTRACT = 10,
  TOP_ADDSMOOTH = 11,
  TOP_BLENDDIFFUSEALPHA = 12,
  TOP_BLENDTEXTUREALPHA = 13,
  TOP_BLENDFACTORALPHA = 14,
  TOP_BLENDTEXTUREALPHAPM = 15,
  TOP_BLENDCURRENTALPHA = 16,
  TOP_PREMODULATE = 17,
  TOP_MODULATEALPHA_ADDCOLOR = 18,
  TOP_MODULATECOLOR_ADDALPHA = 19,
  TOP_MODULATEINVALPHA_ADDCOLOR = 20,
  TOP_MODULATEINVCOLOR_ADDALPHA = 21,
  TOP_DOTPRODUCT3 = 24,
  TOP_MULTIPLYADD = 25,           // arg0 + arg1 * arg2
  TOP_LERP = 26,                  // arg0 * arg1 + (1 - arg0) * arg2
};
enum TextureArg : uint32_t {
  ARG_DIFFUSE = 0,
  ARG_CURRENT = 1,
  ARG_TEXTURE = 2,
  ARG_TFACTOR = 3,
  ARG_SPECULAR = 4,
  ARG_TEMP = 5,
  ARG_SELECTMASK = 0xF,
  ARG_COMPLEMENT = 0x10,      // 1 - x
  ARG_ALPHAREPLICATE = 0x20,  // the alpha in every channel
};
// Texture coordinates made from the vertex instead of read from a set.
enum TexCoordGen : uint32_t {
  TCI_PASSTHRU = 0,
  TCI_CAMERASPACENORMAL = 0x10000,
  TCI_CAMERASPACEPOSITION = 0x20000,
  TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
};
// Bits 0-7: how many components of the transformed coordinates are used;
// PROJECTED divides by the last of them.
enum TextureTransformFlags : uint32_t { TTFF_DISABLE = 0, TTFF_COUNT2 = 2, TTFF_COUNT3 = 3, TTFF_COUNT4 = 4, TTFF_PROJECTED = 256 };

// Sampler states (per sampler 0..15).
enum SamplerState : uint32_t {
  SAMP_ADDRESSU = 1,        // TextureAddress
  SAMP_ADDRESSV = 2,
  SAMP_ADDRESSW = 3,
  SAMP_BORDERCOLOR = 4,
  SAMP_MAGFILTER = 5,       // TextureFilter
  SAMP_MINFILTER = 6,
  SAMP_MIPFILTER = 7,
  SAMP_MIPMAPLODBIAS = 8,   // float bits
  SAMP_MAXMIPLEVEL = 9,     // the largest level used
  SAMP_MAXANISOTROPY = 10,
};
constexpr int kSamplerStateCount = 16;
constexpr int kMaxSamplers = 16;

enum TextureAddress : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4, TADDRESS_MIRRORONCE = 5 };
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

enum TransformType : uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_TEXTURE0 = 16, TS_WORLD = 256 };

enum LightType : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

// ---------------------------------------------------------------- records

struct Rect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct Viewport {
  uint32_t x, y, width, height;  // pixels of the render target
  float minZ, maxZ;
};

struct ColorValue {
  float r, g, b, a;
};

struct Vector3 {
  float x, y, z;
};

// A 4x4 matrix of row vectors, m[row][column]; row 3 is the translation.
struct Matrix {
  float m[4][4];
};

// One light. Attenuation 1 / (a0 + a1 d + a2 d^2) within range; a spot
// light is full inside the cone angle theta, dark outside phi, and falls
// off between them with the exponent falloff.
struct Light {
  uint32_t type;  // LightType
  ColorValue diffuse, specular, ambient;
  Vector3 position, direction;
  float range, falloff;
  float attenuation0, attenuation1, attenuation2;
  float theta, phi;
};

// The lighting material: the colours that the material sources choose.
struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power;
};

struct Caps {
  uint32_t vertexShaderVersion;  // low 16 bits major << 8 | minor; 0 none
  uint32_t pixelShaderVersion;
  uint32_t maxTextureWidth, maxTextureHeight;
  bool squareTexturesOnly;
  bool pow2TexturesOnly;
  bool nonPow2Conditional;       // any size with clamping and one level
  bool separateAlphaBlend;
  bool anisotropicFilter;
  uint32_t maxAnisotropy;
  uint32_t maxActiveLights;      // 0: any number
};

struct DisplayMode {
  uint32_t width, height, refreshRate;
  Format format;
};

struct PresentParams {
  uint32_t backBufferWidth, backBufferHeight;
  Format backBufferFormat;
  uint32_t backBufferCount;
  SwapEffect swapEffect;
  void* window;                    // the host window (an SDL_Window)
  bool windowed;
  bool enableAutoDepthStencil;
  Format autoDepthStencilFormat;
  uint32_t flags;                  // PresentFlags
  uint32_t presentationInterval;   // PresentInterval
};

struct SurfaceDesc {
  Format format;
  uint32_t usage;
  Pool pool;
  uint32_t width, height;
};

struct LockedRect {
  int pitch;   // bytes from one row to the next (of blocks for compressed formats)
  void* bits;
};

// ---------------------------------------------------------------- resources

// Every object the device hands out is released by its owner, once.
class Resource {
public:
  virtual void Release() = 0;

protected:
  virtual ~Resource() = default;
};

class Surface : public Resource {
public:
  virtual void GetDesc(SurfaceDesc& desc) = 0;
  // Whole surface for a null rectangle.
  virtual Result LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
  virtual Result UnlockRect() = 0;
};

class BaseTexture : public Resource {
public:
  virtual uint32_t GetLevelCount() = 0;
};

class Texture : public BaseTexture {
public:
  // The surface of a level, owned by the texture: valid while the texture
  // lives, never released by the caller.
  virtual Surface* GetSurfaceLevel(uint32_t level) = 0;
  virtual Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
  virtual Result UnlockRect(uint32_t level) = 0;
};

// Faces in the order +x, -x, +y, -y, +z, -z.
class CubeTexture : public BaseTexture {
public:
  virtual Result LockRect(uint32_t face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
  virtual Result UnlockRect(uint32_t face, uint32_t level) = 0;
};

class PixelShader : public Resource {};

class VertexBuffer : public Resource {
public:
  // size 0 locks from offset to the end. Data locked with DISCARD starts a
  // new buffer; NOOVERWRITE promises not to touch what was drawn.
  virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual Result Unlock() = 0;
};

class IndexBuffer : public Resource {
public:
  virtual Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual Result Unlock() = 0;
};

// ---------------------------------------------------------------- pixel shaders

// A pixel shader replaces the texture-stage operations: the vertex part of
// the fixed pipeline still feeds it (colours v0 = diffuse and v1 =
// specular, the coordinates of stages 0-3 for t0-t3), and alpha test and
// fog still follow it. Its result is r0.
//
// A shader is a stream of 32-bit tokens:
// - the version token 0xFFFF0000 | major << 8 | minor (1.1 up to 2.0);
// - instructions: an opcode token (bits 0-15 the opcode, bits 24-27 the
//   number of tokens that follow it), then a destination parameter and the
//   source parameters (def: a constant register and four float bit
//   patterns);
// - the end token 0x0000FFFF.
// A parameter token has bit 31 set, the register number in bits 0-10 and
// the register type in bits 28-30 (bits 11-12 stay 0). A destination has
// its write mask in bits 16-19 (x, y, z, w) and result modifiers in bits
// 20-23 (PSMOD_SATURATE clamps to 0..1). A source has its swizzle in bits
// 16-23 (two bits per component, 0xE4 the identity) and a modifier in bits
// 24-27.
// Registers: r0-r1 temporaries (r0 and temporaries start at 0), v0-v1
// colours, c0-c7 constants, t0-t3 textures (tex tN samples stage N at its
// coordinates into tN before the arithmetic reads it).
enum ShaderOpcode : uint32_t {
  SIO_MOV = 1,    // d = s0
  SIO_ADD = 2,    // d = s0 + s1
  SIO_SUB = 3,    // d = s0 - s1
  SIO_MAD = 4,    // d = s0 * s1 + s2
  SIO_MUL = 5,    // d = s0 * s1
  SIO_DP3 = 8,    // d = s0.xyz . s1.xyz in every component
  SIO_DP4 = 9,    // d = s0 . s1 in every component
  SIO_LRP = 18,   // d = s0 * s1 + (1 - s0) * s2
  SIO_TEX = 66,   // dN = sample of stage N (destination only)
  SIO_CND = 80,   // d = s0 > 0.5 ? s1 : s2, per component
  SIO_DEF = 81,   // constant register, four floats
  SIO_CMP = 88,   // d = s0 >= 0 ? s1 : s2, per component
  SIO_END = 0xFFFF,
};
constexpr uint32_t kShaderVersion11 = 0xFFFF0101;
constexpr uint32_t kShaderEnd = 0x0000FFFF;
constexpr uint32_t kShaderLengthShift = 24;
enum ShaderRegister : uint32_t {
  SPR_TEMP = 0,
  SPR_INPUT = 1,
  SPR_CONST = 2,
  SPR_TEXTURE = 3,
  SPR_RASTOUT = 4,  // vertex shaders only: oPos, oFog, oPsize
  SPR_LABEL = 18,
};
constexpr uint32_t kParamBit = 0x80000000u;
constexpr uint32_t kRegTypeShift = 28;
constexpr uint32_t kWriteMaskShift = 16;
constexpr uint32_t kWriteAll = 0xF << kWriteMaskShift;
constexpr uint32_t kWriteXYZ = 0x7 << kWriteMaskShift;
constexpr uint32_t kWriteW = 0x8 << kWriteMaskShift;
constexpr uint32_t PSMOD_SATURATE = 1 << 20;
constexpr uint32_t kSwizzleShift = 16;
constexpr uint32_t kSwizzleIdentity = 0xE4 << kSwizzleShift;
constexpr uint32_t kSwizzleW = 0xFF << kSwizzleShift;
enum SourceModifier : uint32_t {
  SRCMOD_NONE = 0,
  SRCMOD_NEG = 1 << 24,
  SRCMOD_COMP = 6 << 24,  // 1 - x
  SRCMOD_MASK = 0xF << 24,
};
// A register as a parameter token (no mask or swizzle yet).
constexpr uint32_t ShaderParam(ShaderRegister type, uint32_t number)
{
  return kParamBit | (uint32_t(type) & 7) << kRegTypeShift | (uint32_t(type) >> 3 & 3) << 11 | (number & 0x7FF);
}
constexpr ShaderRegister ShaderParamType(uint32_t token)
{
  return ShaderRegister((token >> kRegTypeShift & 7) | (token >> 11 & 3) << 3);
}

// ---------------------------------------------------------------- the device

class Device : public Resource {
public:
  // OK, ERR_DEVICELOST while it cannot be used, ERR_DEVICENOTRESET once it
  // can be reset.
  virtual Result TestCooperativeLevel() = 0;
  // Rebuilds the back buffer and the automatic depth surface and returns
  // every state to its default. Fails while default-pool resources live.
  virtual Result Reset(PresentParams& params) = 0;
  // Shows the back buffer: a null source is all of it, a null destination
  // the whole window. ERR_DEVICELOST when the device was lost.
  virtual Result Present(const Rect* source, const Rect* dest) = 0;
  virtual void GetDeviceCaps(Caps& caps) = 0;
  // The device's own back buffer and automatic depth surface; the caller
  // releases its reference.
  virtual Result GetBackBuffer(Surface** surface) = 0;
  virtual Result GetDepthStencilSurface(Surface** surface) = 0;
  // The image last shown, placed at the window's place on the desktop, into
  // a system-memory A8R8G8B8 surface of the desktop size.
  virtual Result GetFrontBufferData(Surface* dest) = 0;

  virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                               Texture** texture) = 0;
  virtual Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                   CubeTexture** texture) = 0;
  virtual Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                             Surface** surface) = 0;
  // Without multisampling; its contents may be discarded after use.
  virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** surface) = 0;
  virtual Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) = 0;
  virtual Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer) = 0;
  // ERR_INVALIDCALL for a token stream that does not translate.
  virtual Result CreatePixelShader(const uint32_t* tokens, PixelShader** shader) = 0;

  virtual Result SetRenderTarget(uint32_t index, Surface* surface) = 0;
  // Null: no depth buffer.
  virtual Result SetDepthStencilSurface(Surface* surface) = 0;
  virtual Result SetViewport(const Viewport& viewport) = 0;
  // Clears the viewport of the current target.
  virtual Result Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
  virtual Result BeginScene() = 0;
  virtual Result EndScene() = 0;
  // A copy between surfaces, scaled to the destination rectangle; null
  // rectangles are whole surfaces. The filter is a TextureFilter.
  virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                             uint32_t filter) = 0;
  virtual Result ColorFill(Surface* surface, const Rect* rect, uint32_t colour) = 0;

  virtual Result SetTransform(TransformType type, const Matrix& matrix) = 0;
  // Kept for vertex programs; the fixed-function stages do not read them.
  virtual Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t registers) = 0;
  // Null: the texture-stage operations again.
  virtual Result SetPixelShader(PixelShader* shader) = 0;
  // Constants c0-c7 of pixel shaders (a def in the shader wins).
  virtual Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t registers) = 0;
  virtual Result SetMaterial(const Material& material) = 0;
  // Any number of lights; a light enabled before it was set is a white
  // directional light along +z.
  virtual Result SetLight(uint32_t index, const Light& light) = 0;
  virtual Result LightEnable(uint32_t index, bool enable) = 0;

  virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
  virtual Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
  virtual Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) = 0;
  // Null unsets the stage's texture.
  virtual Result SetTexture(uint32_t stage, BaseTexture* texture) = 0;

  virtual Result SetFVF(uint32_t fvf) = 0;
  virtual Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
  virtual Result SetIndices(IndexBuffer* buffer) = 0;
  // Index i names vertex baseVertex + i of the stream.
  virtual Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                      uint32_t startIndex, uint32_t primitives) = 0;
  virtual Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitives) = 0;

  // Tests: the device is lost from now on. TestCooperativeLevel answers
  // ERR_DEVICELOST for the next `lostChecks` calls, then ERR_DEVICENOTRESET
  // until a reset.
  virtual void ForceDeviceLost(int lostChecks) = 0;
  // The renderer's name as the driver reports it.
  virtual const char* RendererName() = 0;
};

class Adapter : public Resource {
public:
  virtual Result GetDisplayMode(DisplayMode& mode) = 0;
  // OK when a resource of the format and use can be made while the display
  // runs in adapterFormat.
  virtual Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) = 0;
  virtual Result CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat, Format depthFormat) = 0;
  // flags: CreateFlags. The device draws into params.window.
  virtual Result CreateDevice(uint32_t flags, PresentParams& params, Device** device) = 0;
};

// The host's adapter (OpenGL), or null when there is none.
Adapter* CreateAdapter();

}  // namespace platform::gpu
