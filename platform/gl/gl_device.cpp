// The OpenGL device: context, back buffer, resources, states and draws.
#include "platform/gl/gl_device.hpp"

#include <algorithm>
#include <cstring>

namespace platform::gpu::gl {

namespace {

Matrix IdentityMatrix()
{
  Matrix m{};
  for (int i = 0; i < 4; i++)
    m.m[i][i] = 1.0f;
  return m;
}

// Maps a comparison value to GL by table index. Entry 0 only fills the slot below the first real
// value; anything past the table's end counts as "always pass".
GLenum CompareOf(uint32_t func)
{
  static const GLenum kFuncs[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                  GL_ALWAYS};
  return func < 9 ? kFuncs[func] : GL_ALWAYS;
}

// Blend factors; unknown values count as ONE for a source and ZERO for a
// destination, i.e. no blending.
GLenum BlendOf(uint32_t blend, bool source)
{
  // The two BOTH values name a pair of factors, so the answer depends on which side is asked:
  // BLEND_BOTHSRCALPHA gives source alpha for the source and one minus source alpha for the
  // destination.
  switch (blend) {
  case BLEND_ZERO: return GL_ZERO;
  case BLEND_ONE: return GL_ONE;
  case BLEND_SRCCOLOR: return GL_SRC_COLOR;
  case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
  case BLEND_SRCALPHA: return GL_SRC_ALPHA;
  case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
  case BLEND_DESTALPHA: return GL_DST_ALPHA;
  case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
  case BLEND_DESTCOLOR: return GL_DST_COLOR;
  case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
  case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
  case BLEND_BOTHSRCALPHA: return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
  case BLEND_BOTHINVSRCALPHA: return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  case BLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
  case BLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
  default: return source ? GL_ONE : GL_ZERO;
  }
}

GLenum BlendOpOf(uint32_t op)
{
  switch (op) {
  case BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
  case BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
  case BLENDOP_MIN: return GL_MIN;
  case BLENDOP_MAX: return GL_MAX;
  default: return GL_FUNC_ADD;
  }
}

// Turns a primitive count into the vertex or index count GL wants. Four triangles take 12 vertices
// as a list but 6 as a strip or fan, since each triangle after the first adds one. An unknown type
// gives count 0, which both draw calls take as the sign to refuse.
GLenum PrimitiveOf(PrimitiveType type, uint32_t primitives, GLsizei& count)
{
  switch (type) {
  case PT_POINTLIST: count = GLsizei(primitives); return GL_POINTS;
  case PT_LINELIST: count = GLsizei(primitives * 2); return GL_LINES;
  case PT_LINESTRIP: count = GLsizei(primitives + 1); return GL_LINE_STRIP;
  case PT_TRIANGLELIST: count = GLsizei(primitives * 3); return GL_TRIANGLES;
  case PT_TRIANGLESTRIP: count = GLsizei(primitives + 2); return GL_TRIANGLE_STRIP;
  case PT_TRIANGLEFAN: count = GLsizei(primitives + 2); return GL_TRIANGLE_FAN;
  default: count = 0; return GL_POINTS;
  }
}

// Render states that change the generated program, the uniforms, or the
// GL raster state.
enum StateKind { KIND_NONE, KIND_SHAPE, KIND_MATERIAL, KIND_VALUE, KIND_RASTER };

// Decides which counter or flag SetRenderState touches, and so how costly a change is.
// RS_ALPHAFUNC is part of the program's shape, while RS_ALPHAREF is only a value fed to it. A
// state missing here is stored but triggers nothing, so a newly supported state must be added.
StateKind KindOf(uint32_t state)
{
  switch (state) {
  case RS_LIGHTING:
  case RS_COLORVERTEX:
  case RS_SPECULARENABLE:
  case RS_LOCALVIEWER:
  case RS_NORMALIZENORMALS:
  case RS_DIFFUSEMATERIALSOURCE:
  case RS_SPECULARMATERIALSOURCE:
  case RS_AMBIENTMATERIALSOURCE:
  case RS_EMISSIVEMATERIALSOURCE:
  case RS_FOGENABLE:
  case RS_FOGTABLEMODE:
  case RS_FOGVERTEXMODE:
  case RS_RANGEFOGENABLE:
  case RS_ALPHATESTENABLE:
  case RS_ALPHAFUNC: return KIND_SHAPE;
  case RS_AMBIENT: return KIND_MATERIAL;
  case RS_FOGCOLOR:
  case RS_FOGSTART:
  case RS_FOGEND:
  case RS_FOGDENSITY:
  case RS_ALPHAREF:
  case RS_TEXTUREFACTOR: return KIND_VALUE;
  case RS_ZENABLE:
  case RS_FILLMODE:
  case RS_ZWRITEENABLE:
  case RS_SRCBLEND:
  case RS_DESTBLEND:
  case RS_CULLMODE:
  case RS_ZFUNC:
  case RS_ALPHABLENDENABLE:
  case RS_COLORWRITEENABLE:
  case RS_BLENDOP:
  case RS_BLENDFACTOR:
  case RS_SEPARATEALPHABLENDENABLE:
  case RS_SRCBLENDALPHA:
  case RS_DESTBLENDALPHA:
  case RS_BLENDOPALPHA: return KIND_RASTER;
  default: return KIND_NONE;
  }
}

// The render states whose default is not 0.
struct StateDefault {
  RenderState state;
  uint32_t value;
};
// DefaultStates clears the whole state array first and then applies this table, so a state that is
// not listed starts at 0. The RS_ZENABLE entry is overwritten there, depending on whether the
// device has a depth buffer.
const StateDefault kRenderDefaults[] = {
    {RS_ZENABLE, 1},
    {RS_FILLMODE, FILL_SOLID},
    {RS_SHADEMODE, 2},
    {RS_ZWRITEENABLE, 1},
    {RS_LASTPIXEL, 1},
    {RS_SRCBLEND, BLEND_ONE},
    {RS_DESTBLEND, BLEND_ZERO},
    {RS_CULLMODE, CULL_CCW},
    {RS_ZFUNC, CMP_LESSEQUAL},
    {RS_ALPHAFUNC, CMP_ALWAYS},
    {RS_FOGEND, 0x3F800000},      // 1.0
    {RS_FOGDENSITY, 0x3F800000},  // 1.0
    {RS_TEXTUREFACTOR, 0xFFFFFFFF},
    {RS_LIGHTING, 1},
    {RS_COLORVERTEX, 1},
    {RS_LOCALVIEWER, 1},
    {RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1},
    {RS_SPECULARMATERIALSOURCE, MCS_COLOR2},
    {RS_COLORWRITEENABLE, 0xF},
    {RS_BLENDOP, BLENDOP_ADD},
    {RS_BLENDFACTOR, 0xFFFFFFFF},
    {RS_SRCBLENDALPHA, BLEND_ONE},
    {RS_DESTBLENDALPHA, BLEND_ZERO},
    {RS_BLENDOPALPHA, BLENDOP_ADD},
};

// A white directional light shining along +z. It fills the gaps when the light list grows, so
// enabling a light that was never set gives this one.
Light DefaultLight()
{
  Light light{};
  light.type = LIGHT_DIRECTIONAL;
  light.diffuse = {1, 1, 1, 0};
  light.direction = {0, 0, 1};
  return light;
}

}  // namespace

// ---------------------------------------------------------------- life

GlDevice* GlDevice::Create(const PresentParams& params)
{
  SDL_Window* window = static_cast<SDL_Window*>(params.window);
  if (!window)
    return nullptr;
  // SDL reads these attributes when the context is created, so they must be set before that call.
  // The compatibility profile matters: SetAttributes sets vertex pointers without a vertex array
  // object, which a core profile would reject.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The engine draws into framebuffer objects of its own; the window needs
  // no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context)
    return nullptr;
  SDL_GL_MakeCurrent(window, context);
  // Framebuffer objects are not part of GL 2.1 itself, and all drawing goes through them, so a
  // context without the extension is given up before any device exists.
  if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  GlDevice* device = new GlDevice();
  device->window_ = window;
  device->context_ = context;
  device->swapEffect_ = params.swapEffect;
  SDL_GL_SetSwapInterval(1);
  // Rows are packed without padding. A row of three 16-bit pixels is 6 bytes, but under GL's
  // default alignment of 4 it would be taken as 8 and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const GLubyte* name = glGetString(GL_RENDERER);
  device->renderer_ = name ? reinterpret_cast<const char*>(name) : "";

  Caps& caps = device->caps_;
  caps.vertexShaderVersion = 0xFFFE0200;
  caps.pixelShaderVersion = 0xFFFF0200;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // The limit is the driver's, capped at 8192: a driver that reports 16384 still gives 8192.
  // CreateTexture and CreateCubeTexture refuse anything above it.
  caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(std::min(maxSize, 8192));
  caps.nonPow2Conditional = true;
  caps.separateAlphaBlend = true;
  if (SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic")) {
    GLfloat aniso = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
    caps.anisotropicFilter = aniso > 1.0f;
    caps.maxAnisotropy = uint32_t(aniso);
    device->maxAnisotropy_ = aniso;
  }
  GLuint fbos[4];
  glGenFramebuffers(4, fbos);
  device->drawFbo_ = fbos[0];
  device->readFbo_ = fbos[1];
  device->scratchFbo_ = fbos[2];
  device->frontFbo_ = fbos[3];
  glGenTextures(1, &device->scratchTexture_);
  // The framebuffer and scratch names must exist by now, because on failure Release runs Close,
  // which deletes them together with the context. DefaultStates has to come after this step, since
  // it points the target at the new back buffer.
  if (!device->MakeBackBuffer(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat,
                              params.enableAutoDepthStencil, params.autoDepthStencilFormat)) {
    device->Release();
    return nullptr;
  }
  device->DefaultStates();
  return device;
}

GlDevice::~GlDevice() = default;

// Deletes the GL objects while the context still exists and the context last; with the context
// gone the delete calls would have nothing to act on. The device object itself stays until its
// reference count runs out.
void GlDevice::Close()
{
  FreeBackBuffer();
  pipeline_.Clear();
  GLuint fbos[4] = {drawFbo_, readFbo_, scratchFbo_, frontFbo_};
  glDeleteFramebuffers(4, fbos);
  glDeleteTextures(1, &scratchTexture_);
  if (frontTexture_)
    glDeleteTextures(1, &frontTexture_);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  closed_ = true;
}

// Closes GL at once, but gives up only one reference. closed_ keeps a second call from deleting
// the context twice, and whoever still holds a reference keeps the object in memory until its own
// Unref.
void GlDevice::Release()
{
  if (!closed_)
    Close();
  Unref();
}

void GlDevice::Unref()
{
  if (--refs_ == 0)
    delete this;
}

// Builds the colour target and, if asked, its depth buffer, and cleans up after itself on failure.
// It expects the old pair to be gone already, which is why Reset calls FreeBackBuffer first.
bool GlDevice::MakeBackBuffer(uint32_t width, uint32_t height, Format format, bool depth, Format depthFormat)
{
  // One zero is enough for both sizes to come from the window: 640 x 0 takes the window's width
  // too. The lower bound of 1 keeps a window without any area from asking for an empty texture.
  if (width == 0 || height == 0) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    width = uint32_t(std::max(w, 1));
    height = uint32_t(std::max(h, 1));
  }
  // The image goes to the window at every present: in the window's layout
  // that is a plain copy.
  const FormatInfo* colour = WindowFormat(format);
  if (!colour || !colour->renderable)
    return false;
  // The device's own target: counted as managed, so a reset does not wait
  // for it.
  backBuffer_ = new GlTexture(this, width, height, 1, USAGE_RENDERTARGET, *colour, POOL_MANAGED);
  backInFront_ = false;
  if (colour->alphaHeldAtOne)
    ResetHeldAlpha(backBuffer_->surfaces_[0], Rect{0, 0, int32_t(width), int32_t(height)});
  if (depth) {
    Surface* surface = nullptr;
    if (Failed(CreateDepthStencilSurface(width, height, depthFormat, &surface))) {
      FreeBackBuffer();
      return false;
    }
    // CreateDepthStencilSurface has counted this surface as a default-pool resource. The device's
    // own depth buffer must not block Reset, so the count is taken back and counted_ cleared to
    // match. owned_ stays off while the device keeps the surface.
    autoDepth_ = SurfaceOf(surface);
    autoDepth_->owned_ = false;
    autoDepth_->counted_ = false;
    CountDefault(-1);
  }
  return true;
}

void GlDevice::FreeBackBuffer()
{
  if (backBuffer_)
    backBuffer_->Release();
  backBuffer_ = nullptr;
  // owned_ was turned off in MakeBackBuffer and has to be on again before Release, as this is the
  // point where the device really gives the surface up.
  if (autoDepth_) {
    autoDepth_->owned_ = true;
    autoDepth_->Release();
  }
  autoDepth_ = nullptr;
}

// Puts the device in its starting state, both after creation and after Reset. It needs a finished
// back buffer, from which it takes the target and the viewport size.
void GlDevice::DefaultStates()
{
  std::memset(fixed_.render, 0, sizeof fixed_.render);
  for (const StateDefault& d : kRenderDefaults)
    fixed_.render[d.state] = d.value;
  fixed_.render[RS_ZENABLE] = autoDepth_ ? 1 : 0;
  for (int s = 0; s < kMaxTextureStages; s++) {
    uint32_t* ts = fixed_.stage[s];
    std::memset(ts, 0, sizeof fixed_.stage[s]);
    ts[TSS_COLOROP] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
    ts[TSS_COLORARG1] = ARG_TEXTURE;
    ts[TSS_COLORARG2] = ARG_CURRENT;
    ts[TSS_ALPHAOP] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    ts[TSS_ALPHAARG1] = ARG_TEXTURE;
    ts[TSS_ALPHAARG2] = ARG_CURRENT;
    ts[TSS_TEXCOORDINDEX] = uint32_t(s);
    ts[TSS_COLORARG0] = ARG_CURRENT;
    ts[TSS_ALPHAARG0] = ARG_CURRENT;
    ts[TSS_RESULTARG] = ARG_CURRENT;
    fixed_.texture[s] = IdentityMatrix();
    // The stored kind has to agree with textures_, because the program is chosen from the kind
    // alone; clearing one without the other would leave a program that samples an empty stage.
    fixed_.textureKind[s] = TEXKIND_NONE;
    textures_[s] = nullptr;
  }
  for (auto& s : sampler_) {
    std::memset(s, 0, sizeof s);
    s[SAMP_ADDRESSU] = s[SAMP_ADDRESSV] = s[SAMP_ADDRESSW] = TADDRESS_WRAP;
    s[SAMP_MAGFILTER] = s[SAMP_MINFILTER] = TEXF_POINT;
    s[SAMP_MAXANISOTROPY] = 1;
  }
  fixed_.world = fixed_.view = fixed_.projection = IdentityMatrix();
  fixed_.material = Material{};
  pixelShader_ = nullptr;
  fixed_.pixel = nullptr;
  std::memset(fixed_.pixelConstants, 0, sizeof fixed_.pixelConstants);
  // Lights stay as they were set: the engine sends its lights once.
  fixed_.fvf = 0;
  stream_ = nullptr;
  indices_ = nullptr;
  target_ = backBuffer_->surfaces_[0];
  depth_ = autoDepth_;
  targetDirty_ = true;
  fixed_.viewport = {0, 0, backBuffer_->width_, backBuffer_->height_, 0.0f, 1.0f};
  // Each counter tells the pipeline that a group of inputs has changed. All five move here because
  // the fields above were written directly, past the setters that normally do the counting.
  fixed_.shapeVersion++;
  fixed_.transformVersion++;
  fixed_.lightVersion++;
  fixed_.materialVersion++;
  fixed_.valueVersion++;
  rasterDirty_ = true;
  inScene_ = false;
}

// Called for a surface that is going away. Without a target PrepareDraw refuses to draw, until a
// new one is set.
void GlDevice::Forget(GlSurface* surface)
{
  if (target_ == surface)
    target_ = nullptr;
  if (depth_ == surface)
    depth_ = nullptr;
  // The draw framebuffer may still have the surface attached. The cached pointers are cleared as
  // well, since a later surface could get the same address and be mistaken for one already
  // attached.
  if (boundColor_ == surface || boundDepth_ == surface) {
    boundColor_ = boundDepth_ = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    targetDirty_ = true;
  }
}

void GlDevice::Forget(GlTextureObject* texture)
{
  for (int s = 0; s < kMaxTextureStages; s++)
    if (textures_[s] == texture) {
      textures_[s] = nullptr;
      fixed_.textureKind[s] = TEXKIND_NONE;
      fixed_.shapeVersion++;
    }
  // GL drops a deleted texture from its units and may hand out the same name again. If the old
  // name stayed in the cache, BindTexture would take the new texture for bound and skip the call.
  for (int u = 0; u < kMaxTextureStages; u++) {
    if (glTexture2D_[u] == texture->id_)
      glTexture2D_[u] = 0;
    if (glTextureCube_[u] == texture->id_)
      glTextureCube_[u] = 0;
  }
}

// fixed_.pixel points into the shader object, so it must be cleared before the object's memory
// goes. SetPixelShader does that and counts the change of shape.
void GlDevice::Forget(GlPixelShader* shader)
{
  if (pixelShader_ == shader)
    SetPixelShader(nullptr);
}

void GlDevice::Forget(GlBuffer* buffer)
{
  if (stream_ == buffer)
    stream_ = nullptr;
  if (indices_ == buffer)
    indices_ = nullptr;
  // As with textures, GL can reuse the name of a deleted buffer, so a stale entry here would make
  // BindBuffer skip a bind that is needed.
  if (glArray_ == buffer->id_)
    glArray_ = 0;
  if (glElement_ == buffer->id_)
    glElement_ = 0;
}

// Skips the GL call when the buffer is already bound. This works only while the cached names match
// GL, so code that binds a buffer directly must update them too. Any target other than
// GL_ARRAY_BUFFER is taken as the index buffer.
void GlDevice::BindBuffer(GLenum target, GLuint id)
{
  GLuint& bound = target == GL_ARRAY_BUFFER ? glArray_ : glElement_;
  if (bound != id) {
    glBindBuffer(target, id);
    bound = id;
  }
}

// Remembers the 2D and the cube binding of each unit separately, as GL does. When the texture is
// already bound it returns before switching units, so callers cannot count on `unit` being the
// active one afterwards.
void GlDevice::BindTexture(int unit, GLenum target, GLuint id)
{
  GLuint& bound = target == GL_TEXTURE_CUBE_MAP ? glTextureCube_[unit] : glTexture2D_[unit];
  if (bound == id)
    return;
  if (activeUnit_ != unit) {
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    activeUnit_ = unit;
  }
  glBindTexture(target, id);
  bound = id;
}

// ---------------------------------------------------------------- device status

Result GlDevice::TestCooperativeLevel()
{
  if (!lost_)
    return OK;
  // Plays out a loss in steps. After ForceDeviceLost(2) the first two calls report the device as
  // lost, and later ones say it can be reset, until a successful Reset clears lost_.
  if (lostChecks_ > 0) {
    lostChecks_--;
    return ERR_DEVICELOST;
  }
  return ERR_DEVICENOTRESET;
}

void GlDevice::ForceDeviceLost(int lostChecks)
{
  lost_ = true;
  lostChecks_ = lostChecks;
}

const char* GlDevice::RendererName()
{
  return renderer_;
}

Result GlDevice::Reset(PresentParams& params)
{
  // Default-pool resources must be released by the caller first; a refusal here changes nothing.
  // After this point the old back buffer is gone, and lost_ is cleared only once the new one
  // stands.
  if (liveDefault_ > 0)
    return ERR_INVALIDCALL;
  FreeBackBuffer();
  if (!MakeBackBuffer(params.backBufferWidth, params.backBufferHeight, params.backBufferFormat,
                      params.enableAutoDepthStencil, params.autoDepthStencilFormat))
    return ERR_NOTAVAILABLE;
  DefaultStates();
  swapEffect_ = params.swapEffect;
  lost_ = false;
  lostChecks_ = 0;
  return OK;
}

void GlDevice::GetDeviceCaps(Caps& caps)
{
  caps = caps_;
}

// Hands out the device's own surface without adding a reference. Reset replaces the back buffer,
// so a pointer kept from before it must be fetched again.
Result GlDevice::GetBackBuffer(Surface** surface)
{
  *surface = backBuffer_->surfaces_[0];
  return OK;
}

Result GlDevice::GetDepthStencilSurface(Surface** surface)
{
  *surface = autoDepth_;
  return autoDepth_ ? OK : ERR_NOTAVAILABLE;
}

// ---------------------------------------------------------------- resources

Result GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                               Pool pool, Texture** texture)
{
  *texture = nullptr;
  const FormatInfo* info = FindFormat(format);
  if (!info || width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight)
    return ERR_INVALIDCALL;
  if ((usage & USAGE_RENDERTARGET) && (!info->renderable || pool != POOL_DEFAULT))
    return ERR_INVALIDCALL;
  uint32_t full = FullLevelCount(width, height);
  // A request for 0 levels, or for more than exist, gives the full chain. A 256 x 64 texture has 9
  // levels, from 256 down to 1, so asking for 12 also gives 9.
  if (levels == 0 || levels > full)
    levels = full;
  *texture = new GlTexture(this, width, height, levels, usage, *info, pool);
  return OK;
}

Result GlDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                   CubeTexture** texture)
{
  *texture = nullptr;
  const FormatInfo* info = FindFormat(format);
  if (!info || edge == 0 || edge > caps_.maxTextureWidth || (usage & USAGE_RENDERTARGET))
    return ERR_INVALIDCALL;
  uint32_t full = FullLevelCount(edge, edge);
  if (levels == 0 || levels > full)
    levels = full;
  *texture = new GlCubeTexture(this, edge, levels, usage, *info, pool);
  return OK;
}

Result GlDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                             Surface** surface)
{
  *surface = nullptr;
  const FormatInfo* info = FindFormat(format);
  // Block-compressed formats are refused, as this surface is plain memory addressed by pixel. The
  // size limit also keeps the byte count within an int: 16384 x 16384 at 4 bytes per pixel is
  // 2^30.
  if (!info || info->blockBytes || width == 0 || height == 0 || width > 16384 || height > 16384)
    return ERR_INVALIDCALL;
  GlSurface* s = new GlSurface(this, GlSurface::Kind::Memory, SurfaceDesc{format, 0, pool, width, height}, true);
  s->memory_.assign(size_t(LevelBytes(*info, width, height)), 0);
  if (pool == POOL_DEFAULT) {
    // counted_ and the device's count go together: the surface holds Reset back for as long as it
    // is counted.
    s->counted_ = true;
    CountDefault(1);
  }
  *surface = s;
  return OK;
}

Result GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** surface)
{
  *surface = nullptr;
  GLenum internal;
  switch (format) {
  case FMT_D24S8:
  // Both 24-bit formats share one storage with stencil bits, so FMT_D24X8 differs from FMT_D24S8
  // only in the description the surface reports.
  case FMT_D24X8: internal = GL_DEPTH24_STENCIL8; break;
  case FMT_D16: internal = GL_DEPTH_COMPONENT16; break;
  case FMT_D32: internal = GL_DEPTH_COMPONENT32; break;
  default: return ERR_INVALIDCALL;
  }
  if (width == 0 || height == 0 || width > 16384 || height > 16384)
    return ERR_INVALIDCALL;
  GlSurface* s =
      new GlSurface(this, GlSurface::Kind::Depth, SurfaceDesc{format, USAGE_DEPTHSTENCIL, POOL_DEFAULT, width, height},
                    true);
  // The storage comes with the first use (GlSurface::DepthBuffer): a depth
  // surface that no target ever takes costs no memory.
  s->depthFormat_ = internal;
  s->counted_ = true;
  CountDefault(1);
  *surface = s;
  return OK;
}

Result GlDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t, Pool pool, VertexBuffer** buffer)
{
  *buffer = nullptr;
  if (length == 0)
    return ERR_INVALIDCALL;
  *buffer = new GlVertexBuffer(this, length, usage, pool);
  return OK;
}

Result GlDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer)
{
  *buffer = nullptr;
  // Only 16-bit indices are taken, because DrawIndexedPrimitive counts 2 bytes per index and draws
  // with GL_UNSIGNED_SHORT.
  if (length == 0 || format != FMT_INDEX16)
    return ERR_INVALIDCALL;
  *buffer = new GlIndexBuffer(this, length, usage, pool);
  return OK;
}

Result GlDevice::CreatePixelShader(const uint32_t* tokens, PixelShader** shader)
{
  *shader = nullptr;
  PixelProgram program;
  if (!tokens || !TranslatePixelShader(tokens, program))
    return ERR_INVALIDCALL;
  // The serial tells programs apart by number: two shaders made from the same tokens still get
  // different ones.
  program.serial = ++pixelSerial_;
  *shader = new GlPixelShader(this, std::move(program));
  return OK;
}

// ---------------------------------------------------------------- states

Result GlDevice::SetPixelShader(PixelShader* shader)
{
  GlPixelShader* pixel = static_cast<GlPixelShader*>(shader);
  if (pixel != pixelShader_) {
    pixelShader_ = pixel;
    fixed_.pixel = pixel ? &pixel->program_ : nullptr;
    fixed_.shapeVersion++;
  }
  return OK;
}

Result GlDevice::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t registers)
{
  // The room left is found by subtraction because first + registers could wrap around in 32 bits
  // and pass the test. Each register is four floats, hence the 16 bytes in the copy.
  if (first >= uint32_t(kPixelConstants) || registers > uint32_t(kPixelConstants) - first)
    return ERR_INVALIDCALL;
  std::memcpy(fixed_.pixelConstants[first], data, size_t(registers) * 16);
  fixed_.valueVersion++;
  return OK;
}

Result GlDevice::SetTransform(TransformType type, const Matrix& matrix)
{
  switch (type) {
  case TS_WORLD: fixed_.world = matrix; break;
  case TS_VIEW:
    fixed_.view = matrix;
    // Lighting depends on the view matrix too, so a camera move must refresh the lights even when
    // none of them was touched.
    fixed_.lightVersion++;
    break;
  case TS_PROJECTION: fixed_.projection = matrix; break;
  default:
    // Texture matrices count as plain values, not as transforms, which is why this branch returns
    // before transformVersion is raised.
    if (type >= TS_TEXTURE0 && type < TS_TEXTURE0 + kMaxTextureStages) {
      fixed_.texture[type - TS_TEXTURE0] = matrix;
      fixed_.valueVersion++;
      return OK;
    }
    return ERR_INVALIDCALL;
  }
  fixed_.transformVersion++;
  return OK;
}

Result GlDevice::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t registers)
{
  // With first at 250, six registers fit and seven are refused.
  if (first >= 256 || registers > 256 - first)
    return ERR_INVALIDCALL;
  std::memcpy(vsConstants_[first], data, size_t(registers) * 16);
  return OK;
}

Result GlDevice::SetMaterial(const Material& material)
{
  fixed_.material = material;
  fixed_.materialVersion++;
  return OK;
}

constexpr uint32_t kMaxLightIndex = 4096;

Result GlDevice::SetLight(uint32_t index, const Light& light)
{
  if (index >= kMaxLightIndex || light.type < LIGHT_POINT || light.type > LIGHT_DIRECTIONAL)
    return ERR_INVALIDCALL;
  // The two lists grow together and keep the same length, so one size check covers both. Setting
  // light 5 on an empty list creates lights 0 to 5, with 0 to 4 as disabled defaults.
  // kMaxLightIndex keeps a stray index from growing them without bound.
  if (index >= fixed_.lights.size()) {
    fixed_.lights.resize(index + 1, DefaultLight());
    fixed_.enabled.resize(index + 1, 0);
  }
  // The program's shape depends on the types of the enabled lights only. The test must come before
  // the new light is stored, or the old type would be lost.
  if (fixed_.enabled[index] && fixed_.lights[index].type != light.type)
    fixed_.shapeVersion++;
  fixed_.lights[index] = light;
  fixed_.lightVersion++;
  return OK;
}

Result GlDevice::LightEnable(uint32_t index, bool enable)
{
  if (index >= kMaxLightIndex)
    return ERR_INVALIDCALL;
  if (index >= fixed_.lights.size()) {
    fixed_.lights.resize(index + 1, DefaultLight());
    fixed_.enabled.resize(index + 1, 0);
  }
  // Enabling a light twice changes nothing, so the pipeline is not asked to look for another
  // program.
  if (bool(fixed_.enabled[index]) != enable) {
    fixed_.enabled[index] = enable;
    fixed_.shapeVersion++;
    fixed_.lightVersion++;
  }
  return OK;
}

Result GlDevice::SetRenderState(RenderState state, uint32_t value)
{
  if (uint32_t(state) >= uint32_t(kRenderStateCount))
    return ERR_INVALIDCALL;
  // Setting a state to the value it already has ends here, which saves a needless program lookup
  // or raster update.
  if (fixed_.render[state] == value)
    return OK;
  fixed_.render[state] = value;
  switch (KindOf(state)) {
  case KIND_SHAPE: fixed_.shapeVersion++; break;
  case KIND_MATERIAL: fixed_.materialVersion++; break;
  case KIND_VALUE: fixed_.valueVersion++; break;
  case KIND_RASTER: rasterDirty_ = true; break;
  case KIND_NONE: break;
  }
  return OK;
}

Result GlDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
  if (stage >= uint32_t(kMaxTextureStages) || uint32_t(state) >= uint32_t(kTextureStageStateCount))
    return ERR_INVALIDCALL;
  if (fixed_.stage[stage][state] != value) {
    fixed_.stage[stage][state] = value;
    fixed_.shapeVersion++;
  }
  return OK;
}

Result GlDevice::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
  if (sampler >= uint32_t(kMaxSamplers) || uint32_t(state) >= uint32_t(kSamplerStateCount))
    return ERR_INVALIDCALL;
  // No counter is raised, because PrepareDraw applies the sampler states of every bound texture at
  // each draw.
  sampler_[sampler][state] = value;
  return OK;
}

Result GlDevice::SetTexture(uint32_t stage, BaseTexture* texture)
{
  if (stage >= uint32_t(kMaxSamplers))
    return ERR_INVALIDCALL;
  if (stage >= uint32_t(kMaxTextureStages))
    return OK;  // samplers past the stages are read by no fixed-function stage
  // The cast goes across from the public interface to the GL side of the object, and gives null
  // for a texture that is not one of this device's classes.
  GlTextureObject* object = texture ? dynamic_cast<GlTextureObject*>(texture) : nullptr;
  if (texture && !object)
    return ERR_INVALIDCALL;
  textures_[stage] = object;
  uint8_t kind = !object ? TEXKIND_NONE : object->target_ == GL_TEXTURE_CUBE_MAP ? TEXKIND_CUBE : TEXKIND_2D;
  // The shape changes only between none, 2D and cube. Swapping one 2D texture for another keeps
  // the program, and the GL bind itself waits for PrepareDraw.
  if (fixed_.textureKind[stage] != kind) {
    fixed_.textureKind[stage] = kind;
    fixed_.shapeVersion++;
  }
  return OK;
}

Result GlDevice::SetFVF(uint32_t fvf)
{
  if (fixed_.fvf != fvf) {
    fixed_.fvf = fvf;
    fixed_.shapeVersion++;
  }
  return OK;
}

Result GlDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
  if (stream != 0)
    return ERR_INVALIDCALL;
  // A stride of 0 is accepted and kept: the draw calls then use the stride that follows from the
  // vertex format.
  stream_ = buffer ? &static_cast<GlVertexBuffer*>(buffer)->buffer_ : nullptr;
  streamOffset_ = offset;
  streamStride_ = stride;
  return OK;
}

Result GlDevice::SetIndices(IndexBuffer* buffer)
{
  indices_ = buffer ? &static_cast<GlIndexBuffer*>(buffer)->buffer_ : nullptr;
  return OK;
}

// ---------------------------------------------------------------- draws

void GlDevice::ApplyRaster()
{
  if (!rasterDirty_)
    return;
  rasterDirty_ = false;
  const uint32_t* rs = fixed_.render;
  // Depth testing needs both the state and a depth surface. With the test disabled GL writes no
  // depth either, so the mask can stay as it is in the other branch.
  if (rs[RS_ZENABLE] && depth_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareOf(rs[RS_ZFUNC]));
    glDepthMask(rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Rows run top to bottom in every target, so a triangle clockwise on
  // screen is counter-clockwise to GL: its front face.
  if (rs[RS_CULLMODE] == CULL_CW || rs[RS_CULLMODE] == CULL_CCW) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Clockwise triangles are GL's front faces here, so CULL_CW removes the front and CULL_CCW the
    // back.
    glCullFace(rs[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  if (rs[RS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    if (rs[RS_SEPARATEALPHABLENDENABLE]) {
      glBlendFuncSeparate(BlendOf(rs[RS_SRCBLEND], true), BlendOf(rs[RS_DESTBLEND], false),
                          BlendOf(rs[RS_SRCBLENDALPHA], true), BlendOf(rs[RS_DESTBLENDALPHA], false));
      glBlendEquationSeparate(BlendOpOf(rs[RS_BLENDOP]), BlendOpOf(rs[RS_BLENDOPALPHA]));
    } else {
      glBlendFunc(BlendOf(rs[RS_SRCBLEND], true), BlendOf(rs[RS_DESTBLEND], false));
      glBlendEquation(BlendOpOf(rs[RS_BLENDOP]));
    }
    // The factor is packed as ARGB while GL wants red first: 0x80FF0000 becomes red 1, green 0,
    // blue 0 and alpha about 0.5.
    uint32_t f = rs[RS_BLENDFACTOR];
    glBlendColor(float((f >> 16) & 0xFF) / 255.0f, float((f >> 8) & 0xFF) / 255.0f, float(f & 0xFF) / 255.0f,
                 float(f >> 24) / 255.0f);
  } else {
    glDisable(GL_BLEND);
  }
  uint32_t mask = rs[RS_COLORWRITEENABLE];
  // A target that stands in for a format without alpha must keep its alpha at one, so alpha writes
  // are masked off for it even when the state allows them.
  bool alpha = (mask & 8) && !(target_ && target_->AlphaHeldAtOne());
  glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
              alpha ? GL_TRUE : GL_FALSE);
  glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_POINT       ? GL_POINT
                                   : rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                                                       : GL_FILL);
}

// Brings GL in line with the stored state just before a draw. False means there is no scene,
// target or vertex buffer, or the pipeline has no usable program; the draw calls then fail without
// drawing.
bool GlDevice::PrepareDraw()
{
  if (!inScene_ || !target_ || !stream_)
    return false;
  if (IsBackBuffer(target_))
    RestoreBackBuffer();
  BindTarget();
  ApplyRaster();
  for (int s = 0; s < kMaxTextureStages; s++) {
    GlTextureObject* texture = textures_[s];
    if (!texture)
      continue;
    BindTexture(s, texture->target_, texture->id_);
    // ApplySampler sets parameters on the texture of the active unit. BindTexture leaves the unit
    // alone when the texture was already bound, so the switch has to be made sure of here.
    if (activeUnit_ != s) {
      glActiveTexture(GL_TEXTURE0 + GLenum(s));
      activeUnit_ = s;
    }
    texture->ApplySampler(sampler_[s], maxAnisotropy_);
  }
  return pipeline_.Use(fixed_);
}

// Points each attribute present in the layout at its place in the bound vertex buffer, so the
// buffer must be bound before this call. `base` is a byte offset into it, although GL takes it as
// a pointer.
void GlDevice::SetAttributes(uint64_t base, uint32_t stride, const VertexLayout& layout)
{
  int arrays = 0;
  auto attribute = [&](GLuint slot, int offset, GLint size, GLenum kind, GLboolean normalized) {
    if (offset < 0)
      return;
    glVertexAttribPointer(slot, size, kind, normalized, GLsizei(stride),
                          reinterpret_cast<const void*>(uintptr_t(base + uint64_t(offset))));
    // Collects the wanted slots as bits: position, diffuse and one texture set give 1 + 4 + 16 =
    // 21. Only slots that differ from enabledArrays_ are then switched on or off.
    arrays |= 1 << slot;
  };
  attribute(ATTR_POSITION, layout.position, layout.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
  attribute(ATTR_NORMAL, layout.normal, 3, GL_FLOAT, GL_FALSE);
  attribute(ATTR_DIFFUSE, layout.diffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE);
  attribute(ATTR_SPECULAR, layout.specular, 4, GL_UNSIGNED_BYTE, GL_TRUE);
  for (int i = 0; i < layout.texCount; i++)
    attribute(ATTR_TEX0 + GLuint(i), layout.tex[i], layout.texSize[i], GL_FLOAT, GL_FALSE);
  for (int slot = 0; slot < int(ATTR_TEX0) + kMaxTextureStages; slot++) {
    bool want = arrays & (1 << slot), have = enabledArrays_ & (1 << slot);
    if (want && !have)
      glEnableVertexAttribArray(GLuint(slot));
    else if (!want && have)
      glDisableVertexAttribArray(GLuint(slot));
  }
  enabledArrays_ = arrays;
}

Result GlDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t, uint32_t vertices,
                                      uint32_t startIndex, uint32_t primitives)
{
  GLsizei count = 0;
  GLenum mode = PrimitiveOf(type, primitives, count);
  if (!count || !indices_ || baseVertex < 0)
    return ERR_INVALIDCALL;
  // The sum is done in 64 bits so that it cannot wrap. Ten listed triangles from index 6 need (6 +
  // 30) * 2 = 72 bytes of the index buffer.
  if ((uint64_t(startIndex) + uint64_t(count)) * 2 > indices_->length_)
    return ERR_INVALIDCALL;
  if (!PrepareDraw())
    return ERR_INVALIDCALL;
  // stream_ may be read only from here on, as PrepareDraw is what rules out a missing vertex
  // buffer.
  VertexLayout layout = LayoutOf(fixed_.fvf);
  uint32_t stride = streamStride_ ? streamStride_ : uint32_t(layout.stride);
  // The base vertex is folded into the attribute offsets, because plain glDrawElements has no
  // parameter for it. Offset 64, base vertex 10 and stride 32 start the attributes at byte 384.
  uint64_t base = uint64_t(streamOffset_) + uint64_t(baseVertex) * stride;
  if (base + uint64_t(vertices) * stride > stream_->length_)
    return ERR_INVALIDCALL;
  BindBuffer(GL_ARRAY_BUFFER, stream_->id_);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->id_);
  SetAttributes(base, stride, layout);
  glDrawElements(mode, count, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(uintptr_t(startIndex) * 2));
  return OK;
}

Result GlDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitives)
{
  GLsizei count = 0;
  GLenum mode = PrimitiveOf(type, primitives, count);
  if (!count)
    return ERR_INVALIDCALL;
  if (!PrepareDraw())
    return ERR_INVALIDCALL;
  VertexLayout layout = LayoutOf(fixed_.fvf);
  uint32_t stride = streamStride_ ? streamStride_ : uint32_t(layout.stride);
  uint64_t base = uint64_t(streamOffset_) + uint64_t(startVertex) * stride;
  // Without indices the draw reads exactly `count` vertices in a row, so this covers the whole
  // range: six vertices of 24 bytes need 144 bytes after the base.
  if (base + uint64_t(count) * stride > stream_->length_)
    return ERR_INVALIDCALL;
  BindBuffer(GL_ARRAY_BUFFER, stream_->id_);
  SetAttributes(base, stride, layout);
  // The first vertex is 0 because startVertex is already part of the attribute offsets; passing it
  // here as well would skip it twice.
  glDrawArrays(mode, 0, count);
  return OK;
}

}  // namespace platform::gpu::gl
