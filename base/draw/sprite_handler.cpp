/*
 * Collects textured quads in virtual screen coordinates and hands them to the engine as callback
 * jobs. Allocate comes first, then sprites are added as materials, and the draw calls append quads
 * to one linked list per material in the current half of a double buffer. Flush queues a job for
 * each list that has quads and switches halves, so the jobs can go on reading the old one. When a
 * job is painted, PaintQuads maps its quads to pixels and writes them into the handler's geometry.
 * Rectangles with a caller's own material skip the lists and are queued at once.
 */
#include "base/draw/sprite_handler.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"

#include <cstring>

namespace {

constexpr uint32_t kSpriteFlags = 0x31;  // alpha blend, no depth write or test
constexpr uint32_t kSpriteLayerWord = 4;  // the texture's first level, point filtered
// The clip test of free quads: corners on the virtual screen, with a tenth
// of a unit to spare at the right and bottom.
constexpr float kClipRight = 800.1f;
constexpr float kClipBottom = 600.1f;

// Vertex layouts of the paint callback: one texture pair for shading modes
// 2 and 3, both pairs for the others.
struct Vertex24 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
struct Vertex32 {
  float x, y, z;
  uint32_t colour;
  float u, v, u2, v2;
};
constexpr uint32_t kFormat24 = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE | GF_ONE_PAIR;
constexpr uint32_t kFormat32 = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE | GF_TWO_PAIRS;

template <class T>
T* ZeroedArray(int count)
{
  auto* array = static_cast<T*>(sALLOC(sizeof(T) * size_t(count)));
  sVERIFY(array);
  std::memset(static_cast<void*>(array), 0, sizeof(T) * size_t(count));
  return array;
}

// Takes the pointer by reference and clears it, so that Free can run again and Allocate finds the
// members null.
template <class T>
void FreeArray(T*& array)
{
  if (array)
    sFreeMem(array);
  array = nullptr;
}

// Each corner has to lie inside; a quad that only overlaps the screen fails. The left and top
// edges have no slack: x = 800.05 passes, x = -0.05 does not. The negated test also turns away
// NaN.
bool OnScreen(const sSpriteVertex* corners)
{
  for (int i = 0; i < 4; i++)
    if (!(corners[i].x >= 0.0f && corners[i].x < kClipRight && corners[i].y >= 0.0f && corners[i].y < kClipBottom))
      return false;
  return true;
}

// The corners of a rectangle: top left, top right, bottom right, bottom left.
void SetRect(SpriteQuad* quad, float x0, float y0, float x1, float y1, uint32_t colour, float depth,
             const sSpriteUV& t)
{
  quad->corner[0].Set(x0, y0, colour, t.u0, t.v0, t.su0, t.sv0, depth);
  quad->corner[1].Set(x1, y0, colour, t.u1, t.v0, t.su1, t.sv0, depth);
  quad->corner[2].Set(x1, y1, colour, t.u1, t.v1, t.su1, t.sv1, depth);
  quad->corner[3].Set(x0, y1, colour, t.u0, t.v1, t.su0, t.sv1, depth);
  quad->next = nullptr;
}

const sTexture* TextureOf(const sMaterial* material)
{
  return material ? material->textures[0] : nullptr;
}

}  // namespace

void sSpriteVertex::Set(float x_, float y_, uint32_t colour_, float u_, float v_, float u2_, float v2_, float depth_)
{
  x = x_;
  y = y_;
  colour = colour_;
  u = u_;
  v = v_;
  u2 = u2_;
  v2 = v2_;
  depth = depth_;
}

sSpriteHandler::sSpriteHandler()
{
  mapping_.FromWindow();
}

sSpriteHandler::~sSpriteHandler()
{
  Free();
}

void sSpriteHandler::Free()
{
  // The materials go first, since the loop needs both the array and the capacity that are cleared
  // below. It runs over the whole capacity, because AddSprite can fill slots in any order.
  for (int i = 0; i < textureCapacity_; i++)
    sRelease(materials_[i]);
  sRelease(geometry_);
  for (int b = 0; b < 2; b++) {
    FreeArray(quads_[b]);
    FreeArray(heads_[b]);
    FreeArray(tails_[b]);
  }
  FreeArray(counts_);
  FreeArray(materials_);
  textureCapacity_ = quadCapacity_ = spriteCount_ = quadCount_ = 0;
  buffer_ = 0;
  // The next set of materials has to be prepared for the device again.
  unprepared_ = true;
}

uint32_t sSpriteHandler::GetClass() const
{
  return sClassCode::SpriteHandler;
}

sSimpleObject* sSpriteHandler::New() const
{
  return sNEW(sSpriteHandler);
}

void sSpriteHandler::Mark()
{
  // An object already marked stops here, so references that lead back to this handler cannot
  // recurse for ever.
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < spriteCount_; i++)
    if (materials_[i])
      materials_[i]->Mark();
}

bool sSpriteHandler::Read(sWordReader& in)
{
  uint32_t version = in.Word();
  int count = in.Int();
  int textures = in.Int();
  int quads = in.Int();
  // Everything is checked before Free, so a bad header leaves the handler as it was. The last test
  // bounds the count by the data left: 10 sprites need at least 40 bytes. Both versions are read
  // alike. A reference that fails later leaves the handler partly filled.
  if (in.Failed() || (version != 1 && version != 2) || textures < 0 || textures > kMaxTextures || quads < 0 ||
      quads > kMaxQuads || count < 0 || count > textures || size_t(count) * 4 > in.Remaining())
    return false;
  Free();
  Allocate(textures, quads);
  spriteCount_ = count;
  for (int i = 0; i < count; i++) {
    materials_[i] = sReadReference<sMaterial>(in);
    if (in.Failed())
      return false;
  }
  return true;
}

// The order must match Read: sprite count, then the two capacities, then the references. Quads
// waiting to be drawn are not stored.
bool sSpriteHandler::Write(sWordWriter& out)
{
  out.Word(1);
  out.Int(spriteCount_);
  out.Int(textureCapacity_);
  out.Int(quadCapacity_);
  for (int i = 0; i < spriteCount_; i++)
    sWriteReference(out, materials_[i]);
  return out.Ok();
}

// Needs a handler that is new or has been through Free. A capacity of zero leaves its arrays null,
// which is why ClearBuffer tests the texture capacity.
void sSpriteHandler::Allocate(int textures, int quads)
{
  sVERIFY(!materials_ && !geometry_ && textures >= 0 && quads >= 0);
  if (textures > 0) {
    materials_ = ZeroedArray<sMaterial*>(textures);
    for (int b = 0; b < 2; b++) {
      heads_[b] = ZeroedArray<SpriteQuad*>(textures);
      tails_[b] = ZeroedArray<SpriteQuad*>(textures);
    }
    // One array serves both halves, because Flush copies each count into its job before the counts
    // are cleared.
    counts_ = ZeroedArray<int>(textures);
  }
  if (quads > 0)
    for (SpriteQuad*& buffer : quads_)
      buffer = ZeroedArray<SpriteQuad>(quads);
  textureCapacity_ = textures;
  quadCapacity_ = quads;
  geometry_ = sNEW(sGeometry);
  ClearBuffer();
}

// Each material is duplicated, so later changes to a material itself do not reach the source
// handler. Queued quads are not taken over, and this handler must not be allocated yet.
void sSpriteHandler::CopyFrom(const sSpriteHandler* source)
{
  Allocate(source->textureCapacity_, source->quadCapacity_);
  spriteCount_ = source->spriteCount_;
  for (int i = 0; i < spriteCount_; i++)
    if (const sMaterial* from = source->materials_[i]) {
      materials_[i] = sNEW(sMaterial);
      materials_[i]->Copy(from);
    }
}

int sSpriteHandler::AddSprite(sBitmap* bitmap, int index)
{
  // -1 means the slot after the sprites counted so far.
  if (index == -1)
    index = spriteCount_;
  sVERIFY(index >= 0 && index < textureCapacity_);
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 3;
  material->flags = kSpriteFlags;
  if (bitmap) {
    sTexture* texture = sNEW(sTexture);
    texture->SetSource(bitmap);
    material->SetTexture(0, texture);
    // Gives up the reference from creation; the material is left holding the texture.
    texture->Release();
    material->texParam[0] = kSpriteLayerWord;
  }
  // A material already in the slot is released before the new one takes its place.
  sRelease(materials_[index]);
  materials_[index] = material;
  spriteCount_++;
  return spriteCount_;
}

int sSpriteHandler::AddSpriteFile(const char* name, int index)
{
  sBitmap* bitmap = sNEW(sBitmap);
  if (!sLoadBitmp(bitmap, name)) {
    bitmap->Release();
    // The code below relies on sFatal not returning, as the bitmap has been released by now.
    sFatal("file <%s> not found", name);
  }
  int count = AddSprite(bitmap, index);
  bitmap->Release();
  return count;
}

void sSpriteHandler::CheckSprite(int index) const
{
  sVERIFY(index >= 0 && index < textureCapacity_);
  sVERIFY(materials_[index]);
}

// Gives null for a bad index or an empty slot, where CheckSprite would assert.
sMaterial* sSpriteHandler::Material(int index) const
{
  return index >= 0 && index < textureCapacity_ ? materials_[index] : nullptr;
}

// Width and height are read as well as written: only a negative value is replaced, and only then
// is the addition applied. With a texture 64 wide and addX = 2, a width of -1 becomes 66, while a
// width of 10 stays 10.
void sSpriteHandler::GetSpriteSize(int index, float addX, float addY, float* width, float* height) const
{
  CheckSprite(index);
  const sTexture* texture = TextureOf(materials_[index]);
  if (*width < 0)
    *width = float(texture ? texture->width : 0) + addX;
  if (*height < 0)
    *height = float(texture ? texture->height : 0) + addY;
}

// Offers the next free quad without claiming it. The count moves on only in Append and
// AddImmediateRect, so a quad that is turned away leaves its place to the next one.
SpriteQuad* sSpriteHandler::NextQuad()
{
  sVERIFY(quadCount_ < quadCapacity_);
  return &quads_[buffer_][quadCount_];
}

// Adds at the tail, so quads of one material are painted in the order they were drawn. Head, tail
// and count have to change together: Flush decides by the count and passes on the head.
void sSpriteHandler::Append(int texture, SpriteQuad* quad)
{
  quad->next = nullptr;
  SpriteQuad*& head = heads_[buffer_][texture];
  SpriteQuad*& tail = tails_[buffer_][texture];
  if (!head)
    head = quad;
  else
    tail->next = quad;
  tail = quad;
  quadCount_++;
  counts_[texture]++;
}

void sSpriteHandler::DrawSprite(int index, float x0, float y0, float x1, float y1, uint32_t colour, float depth,
                                const sSpriteUV& uv)
{
  CheckSprite(index);
  const sTexture* texture = TextureOf(materials_[index]);
  // A negative right or bottom edge asks for the texture's own size: x0 = 100 and x1 = -1 with a
  // texture 64 wide give x1 = 164. AddRect takes its edges as they are, and neither of the two
  // tests against the screen.
  if (x1 < 0)
    x1 = x0 + float(texture ? texture->width : 0);
  if (y1 < 0)
    y1 = y0 + float(texture ? texture->height : 0);
  AddRect(index, x0, y0, x1, y1, colour, depth, uv);
}

void sSpriteHandler::AddRect(int texture, float x0, float y0, float x1, float y1, uint32_t colour, float depth,
                             const sSpriteUV& uv)
{
  CheckSprite(texture);
  SpriteQuad* quad = NextQuad();
  SetRect(quad, x0, y0, x1, y1, colour, depth, uv);
  Append(texture, quad);
}

bool sSpriteHandler::AddQuad(int texture, const sSpriteVertex corners[4])
{
  CheckSprite(texture);
  SpriteQuad* quad = NextQuad();
  // The corners are copied before the test, which is harmless as the quad is not claimed until
  // Append.
  std::memcpy(quad->corner, corners, sizeof quad->corner);
  if (!OnScreen(quad->corner))
    return false;
  Append(texture, quad);
  return true;
}

bool sSpriteHandler::AddImmediateRect(sMaterial* material, float x0, float y0, float x1, float y1, uint32_t colour,
                                      float depth, const sSpriteUV& uv)
{
  sVERIFY(material);
  SpriteQuad* quad = NextQuad();
  const sTexture* texture = TextureOf(material);
  if (x1 < 0)
    x1 = x0 + float(texture ? texture->width : 0);
  if (y1 < 0)
    y1 = y0 + float(texture ? texture->height : 0);
  SetRect(quad, x0, y0, x1, y1, colour, depth, uv);
  if (!OnScreen(quad->corner))
    return false;
  // Claiming the quad keeps later draws from overwriting it while the job waits. It joins no
  // material's list, so Flush does not queue it a second time.
  quadCount_++;
  if (sEng)
    QueueJob(material, quad, 1);
  return true;
}

// Holds until the next Flush with refresh, which takes the mapping from the window again. The
// mapping is applied at painting, so it also affects quads already queued.
void sSpriteHandler::SetScreenRect(float left, float top, float right, float bottom)
{
  mapping_.Set(left, top, right, bottom);
}

// Empties the current half only, as jobs may still be reading the other. The quads themselves stay
// in memory and are overwritten as new ones are added.
void sSpriteHandler::ClearBuffer()
{
  if (textureCapacity_ > 0) {
    std::memset(static_cast<void*>(heads_[buffer_]), 0, sizeof(SpriteQuad*) * size_t(textureCapacity_));
    std::memset(static_cast<void*>(tails_[buffer_]), 0, sizeof(SpriteQuad*) * size_t(textureCapacity_));
    std::memset(counts_, 0, sizeof(int) * size_t(textureCapacity_));
  }
  quadCount_ = 0;
}

void sSpriteHandler::ClearFrame()
{
  ClearBuffer();
}

// Once the device has the materials and textures, the textures' pixel
// copies are no longer needed. Empty slots are skipped.
void sSpriteHandler::PrepareMaterials()
{
  // Without a device the flag stays up, so the next Flush tries again. After one successful run
  // the work is skipped until Free raises the flag.
  if (!unprepared_ || !sEng || !sEng->HasDevice())
    return;
  for (int i = 0; i < textureCapacity_; i++) {
    sMaterial* material = materials_[i];
    if (!material)
      continue;
    sMaterial::PrepareShader(material);
    for (int slot = 0; slot < 2; slot++) {
      sTexture* texture = material->textures[slot];
      if (texture && texture->source) {
        // The device texture has to be made from the source before the source is released below.
        if (!texture->device)
          texture->CreateFromBitmap(texture->source);
        sRelease(texture->source);
      }
    }
  }
  unprepared_ = false;
}

// The job keeps bare pointers to the handler and the first quad, not copies, so both must stay
// valid until it is painted.
sRenderJob* sSpriteHandler::QueueJob(sMaterial* material, SpriteQuad* list, int count)
{
  sRenderJob* job = sEng->AllocJob(0);
  job->kind = RJ_CALLBACK;
  job->callback = PaintQuads;
  job->material = material;
  job->userObject = this;
  job->userList = list;
  job->userCount = count;
  return job;
}

// The jobs read the buffer they were given until the frame is painted,
// and the flush after next fills that buffer again: a handler whose jobs
// wait may not flush a second time in the frame.
void sSpriteHandler::Flush(bool refresh)
{
  // Only a flush that queued something counts as waiting, so an empty one may be followed by
  // another in the same frame.
  bool waiting = flushed_ && flushFrame_ == sFrameNumber();
  sVERIFYMSG(!waiting, "sprite handler flushed twice in a frame");
  if (refresh)
    mapping_.FromWindow();
  PrepareMaterials();
  flushed_ = false;
  if (sEng)
    for (int t = 0; t < textureCapacity_; t++)
      if (counts_[t]) {
        QueueJob(materials_[t], heads_[buffer_][t], counts_[t]);
        flushed_ = true;
      }
  flushFrame_ = sFrameNumber();
  // The flip has to come before the clearing, which acts on the current half: this one still holds
  // the lists from two flushes ago.
  buffer_ ^= 1;
  ClearBuffer();
}

void sSpriteHandler::ConvertSpriteBitmaps(int kind, int index)
{
  int first = index == -1 ? 0 : index;
  int end = index == -1 ? textureCapacity_ : index + 1;
  sVERIFY(first >= 0 && end <= textureCapacity_);
  for (int i = first; i < end; i++) {
    sTexture* texture = materials_[i] ? materials_[i]->textures[0] : nullptr;
    // PrepareMaterials releases the sources once the device has the textures, so a conversion has
    // an effect only before that.
    if (!texture || !texture->source)
      continue;
    sBitmap* converted = sNEW(sBitmap);
    converted->ConvertFrom(texture->source, kind, false);
    sRelease(texture->source);
    texture->source = converted;
    texture->kind = kind;
  }
}

// The job's quads into the shared dynamic buffers, mapped onto the screen,
// two triangles each (1, 0, 3 and 1, 3, 2: counter-clockwise on the
// screen, the side the sprites' culling keeps), drawn at once.
void sSpriteHandler::PaintQuads(sRenderJob* job)
{
  auto* self = static_cast<sSpriteHandler*>(job->userObject);
  const sScreenMapping& map = self->mapping_;
  int n = job->userCount;
  int mode = job->material->shadingMode;
  // The choice decides both the format given to Lock and the vertex type written below; the two
  // must agree, or the vertices would be read with the wrong stride.
  bool onePair = mode == 2 || mode == 3;
  sGeometry* geometry = self->geometry_;
  geometry->Lock(4 * n, 6 * n, onePair ? kFormat24 : kFormat32);
  uint8_t* out = geometry->vertices;
  uint16_t* index = geometry->indices;
  // The buffers are shared, so the indices count from where this lock's vertices begin, not from
  // zero.
  int b = geometry->baseVertex;
  int written = 0;
  // The second condition keeps a list longer than the job's count from writing past the space
  // locked for n quads.
  for (const SpriteQuad* quad = static_cast<const SpriteQuad*>(job->userList); quad && written < n;
       quad = quad->next, written++) {
    for (const sSpriteVertex& c : quad->corner) {
      if (onePair) {
        Vertex24 v{map.X(c.x), map.Y(c.y), kDepth, c.colour, c.u, c.v};
        std::memcpy(out, &v, sizeof v);
        out += sizeof v;
      } else {
        Vertex32 v{map.X(c.x), map.Y(c.y), kDepth, c.colour, c.u, c.v, c.u2, c.v2};
        std::memcpy(out, &v, sizeof v);
        out += sizeof v;
      }
    }
    // With b = 8 the quad's vertices are 8 to 11 and the indices 9, 8, 11 and 9, 11, 10.
    const uint16_t triangles[6] = {uint16_t(b + 1), uint16_t(b), uint16_t(b + 3),
                                   uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
    std::memcpy(index, triangles, sizeof triangles);
    index += 6;
    b += 4;
  }
  // Passes on what was really written, which is less than was locked if the list ended early.
  geometry->Unlock(true, 4 * written, 6 * written);
}
