/*
 * Puts one interface over two kinds of font: a handle holds a bitmap font or a unicode font, and
 * each call goes to the one that is set. Text arrives as 16-bit characters; the bitmap path first
 * narrows it into a local buffer, the unicode path passes it on. Handles enter themselves in a
 * slot of their mFontHandler when they are loaded or cloned, and leave it when destroyed. Around
 * the printing, the handler's Begin prepares the entered fonts and its End flushes them.
 */
#include "base/draw/font.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/screen_mapping.hpp"
#include "base/draw/unicode_font.hpp"

namespace {

// The length of a kind 1 print: the converted text's, or less.
int Clamp(int length, int converted)
{
  // A negative length means the whole text: for 5 converted characters, -1 gives 5, 3 gives 3 and
  // 9 gives 5.
  return length < 0 || length > converted ? converted : length;
}

}  // namespace

mFont::mFont(mFontHandler* handler) : handler_(handler) {}

// The handle gets its own clone and releases it in the destructor, so the caller keeps its font.
// The new handle is in no slot yet; until Enter is called, the handler's Begin and End do not
// reach it.
mFont* mFont::FromSFont(mFontHandler* handler, const sFont* font)
{
  mFont* handle = sNEW(mFont, handler);
  handle->kind_ = kBitmap;
  handle->font_ = font->Clone();
  return handle;
}

mFont* mFont::FromUniFont(mFontHandler* handler, const sUniFont* font)
{
  mFont* handle = sNEW(mFont, handler);
  handle->kind_ = kUnicode;
  handle->uniFont_ = font->Clone();
  return handle;
}

mFont::~mFont()
{
  sRelease(font_);
  sRelease(uniFont_);
  // The handler clears both links when it is destroyed first, so a handle that outlives it skips
  // this call.
  if (handler_ && slot_ >= 0)
    handler_->RemoveFont(slot_);
}

uint32_t mFont::GetClass() const
{
  return sClassCode::MenuFont;
}

sSimpleObject* mFont::New() const
{
  return sNEW(mFont);
}

void mFont::Mark()
{
  if (font_)
    font_->Mark();
  if (uniFont_)
    uniFont_->Mark();
}

// The kind is not read from the stream: the data goes into the font already held, and an empty
// handle reads nothing and reports success.
bool mFont::Read(sWordReader& in)
{
  if (font_)
    return font_->Read(in);
  return uniFont_ ? uniFont_->Read(in) : true;
}

bool mFont::Write(sWordWriter& out)
{
  if (font_)
    return font_->Write(out);
  return uniFont_ ? uniFont_->Write(out) : true;
}

// A failed load leaves the kind at kEmpty and takes no slot, whether the kind is unknown, the file
// does not load or it holds another class of object.
bool mFont::LoadFont(const char* name, int kind)
{
  kind_ = kind;
  if (kind != kBitmap && kind != kUnicode) {
    kind_ = kEmpty;
    return false;
  }
  sSimpleObject* object = sBrokerInstance->LoadFile(name);
  uint32_t code = kind == kBitmap ? sClassCode::Font : sClassCode::UniFont;
  // The class code must match the requested kind, because the static casts below rely on it.
  if (!object || object->GetClass() != code) {
    if (object)
      sDPrintF("mFont::LoadFont: <%s> is not a font of kind %d\n", name, kind);
    sRelease(object);
    kind_ = kEmpty;
    return false;
  }
  if (kind == kBitmap)
    font_ = static_cast<sFont*>(object);
  else
    uniFont_ = static_cast<sUniFont*>(object);
  // Comes after the font is stored, since AddFont asks the handle for its height.
  Enter();
  return true;
}

void mFont::Enter()
{
  // A handle that already has a slot keeps it, so calling this again does not use up a second one.
  if (handler_ && slot_ < 0)
    slot_ = handler_->AddFont(this);
}

mFont* mFont::Clone() const
{
  // An empty handle has nothing to copy, so callers must be ready for null.
  if (kind_ == kEmpty)
    return nullptr;
  if (handler_)
    handler_->FreeSlot();  // a full handler ends the program before the copy
  mFont* copy = kind_ == kBitmap ? FromSFont(handler_, font_) : FromUniFont(handler_, uniFont_);
  copy->Enter();
  return copy;
}

void mFont::Begin()
{
  if (!uniFont_)
    return;
  // Flat text follows the current window size, taken anew at each Begin; in 3D mode the screen
  // scale is left as it was.
  if (!is3D_) {
    sScreenMapping window;
    window.FromWindow();
    uniFont_->SetScreenScale(window.scaleX, window.scaleY);
  }
  uniFont_->Begin();
}

bool mFont::LoadGlyphSheet(const char* name)
{
  if (!font_)
    return false;
  font_->LoadGlyphSheet(name);
  // True tells that there was a bitmap font to pass the name to; the outcome of the loading itself
  // is not reported.
  return true;
}

bool mFont::CreateFromSystemFont(const char* face, int size, const char* characters, int width, int height,
                                 int bitmapKind, int oversampling, bool foldUmlauts)
{
  return font_ && font_->CreateFromSystemFont(face, size, characters, width, height, bitmapKind, oversampling,
                                              foldUmlauts);
}

bool mFont::CreateFont(const char* face, int size, const char16_t* characters, int width, int height,
                       int oversampling, int border, int fontFlags)
{
  return uniFont_ && uniFont_->CreateFont(face, size, characters, width, height, oversampling, border, fontFlags);
}

void mFont::SetScale(float factor)
{
  if (font_)
    font_->SetScale(factor);
  if (uniFont_)
    uniFont_->SetScale(factor, factor);
}

void mFont::SetScaleXY(float x, float y)
{
  if (font_)
    font_->SetScaleXY(x, y);
  if (uniFont_)
    uniFont_->SetScale(x, y);
}

void mFont::GetScale(float& x, float& y) const
{
  // Only bitmap fonts report a scale. Other handles give 0 and not 1, so the result must not be
  // used as a divisor unchecked.
  x = y = 0;
  if (font_)
    font_->GetScale(x, y);
}

void mFont::SetBaseScale(float x, float y)
{
  if (font_)
    font_->SetBaseScale(x, y);
}

// Has no effect on a unicode font, which takes its colour from each Print call.
void mFont::SetColour(uint32_t colour)
{
  if (font_)
    font_->SetColour(colour);
}

void mFont::SetRemapRect(const float rects[8])
{
  if (font_)
    font_->SetRemapRect(rects);
}

void mFont::SetScreenRect(float left, float top, float right, float bottom)
{
  if (font_)
    font_->SetScreenRect(left, top, right, bottom);
}

// The mode reaches bitmap fonts only; a unicode font takes just the value.
void mFont::SetBlendMode(int mode, int value)
{
  if (font_)
    font_->SetBlendMode(mode, value);
  if (uniFont_)
    uniFont_->SetBlendValue(value);
}

void mFont::Enable3D(const float* rotation, const float* offset)
{
  if (kind_ == kEmpty)
    return;
  if (font_)
    font_->Enable3D(rotation, offset);
  if (uniFont_)
    uniFont_->Enable3D(rotation, offset);
  // Begin reads this flag to decide whether a unicode font gets the window's scale.
  is3D_ = true;
}

void mFont::Disable3D()
{
  if (kind_ == kEmpty)
    return;
  if (font_)
    font_->Disable3D();
  if (uniFont_)
    uniFont_->Disable3D();
  is3D_ = false;
}

int mFont::Narrow(const char16_t* text, int length, char* out)
{
  // The buffer must hold kMaxBitmapText + 1 characters; longer text is cut. The conversion is not
  // told the length, so the text needs its terminator even when only a part of it is to be
  // printed.
  sWStringToString(out, text, kMaxBitmapText + 1);
  return Clamp(length, sGetStringLen(out));
}

float mFont::GetTextWidth(const char16_t* text, int length) const
{
  if (font_) {
    char narrow[kMaxBitmapText + 1];
    int n = Narrow(text, length, narrow);
    return float(font_->GetTextWidth(narrow, n));
  }
  return uniFont_ ? uniFont_->GetTextWidth(text, length, 0.0f, 1.0f) : 0.0f;
}

float mFont::GetHeight() const
{
  if (font_)
    return font_->GetHeight();
  return uniFont_ ? uniFont_->GetHeight() : 0.0f;
}

int mFont::GetPicWidth() const
{
  // A unicode font logs a message and the result is 0, as for an empty handle.
  if (uniFont_)
    sDPrintF("mFont::GetPicWidth not supported yet for unicode fonts!\n");
  return font_ ? font_->GetPicWidth() : 0;
}

int mFont::GetPicHeight() const
{
  if (uniFont_)
    sDPrintF("mFont::GetPicHeight not supported yet for unicode fonts!\n");
  return font_ ? font_->GetPicHeight() : 0;
}

// Only a bitmap font gives a node. A unicode font prints and still returns null, so null does not
// mean failure; it also ignores the depth, which its Print does not take.
PrintNode* mFont::Print(float x, float y, const char16_t* text, uint32_t colour, int length, float depth,
                        int pivotMode, const float* rotation, const float* offset)
{
  if (font_) {
    char narrow[kMaxBitmapText + 1];
    int n = Narrow(text, length, narrow);
    return font_->Print(x, y, narrow, colour, n, depth, pivotMode, rotation, offset);
  }
  if (uniFont_)
    uniFont_->Print(x, y, colour, text, length, 0.0f, 1.0f, 1.0f, pivotMode, rotation, offset);
  return nullptr;
}

PrintNode* mFont::PrintShadow(float x, float y, const char16_t* text, uint32_t colour, int length, float depth,
                              int pivotMode, const float* rotation, const float* offset)
{
  // Prints one text only, the shifted one: (10, 20) becomes (12, 22) for a bitmap font, while a
  // unicode font stays at (10, 20). The caller prints the text above it separately.
  float shift = font_ ? 2.0f : 0.0f;
  return Print(x + shift, y + shift, text, colour, length, depth, pivotMode, rotation, offset);
}

PrintNode* mFont::PrintCentered(float x, float y, const char16_t* text, uint32_t colour, int length, float depth,
                                int pivotMode, const float* rotation, const float* offset)
{
  // A bitmap text 60 wide centred on 400 starts at 370. For a unicode font x is passed on
  // unchanged.
  float left = font_ ? x - GetTextWidth(text, length) * 0.5f : x;
  return Print(left, y, text, colour, length, depth, pivotMode, rotation, offset);
}

PrintNode* mFont::PrintOutlined(float x, float y, const char16_t* text, float radiusX, float radiusY, uint32_t colour,
                                uint32_t outline, int length, float depth, int pivotMode, const float* rotation,
                                const float* offset)
{
  if (font_) {
    char narrow[kMaxBitmapText + 1];
    int n = Narrow(text, length, narrow);
    return font_->PrintOutlined(x, y, narrow, radiusX, radiusY, colour, outline, n, depth, pivotMode, rotation,
                                offset);
  }
  // Without a bitmap font this is a plain print, and the radii and the outline colour are dropped.
  return Print(x, y, text, colour, length, depth, pivotMode, rotation, offset);
}

void mFont::DrawOutlined(float x, float y, const char16_t* text, float radiusX, float radiusY, uint32_t colour,
                         uint32_t outline, int length, float depth, int pivotMode, const float* rotation,
                         const float* offset)
{
  PrintOutlined(x, y, text, radiusX, radiusY, colour, outline, length, depth, pivotMode, rotation, offset);
}

PrintNode* mFont::PrintInRect(const sFRect& rect, int flags, const char16_t* text, int length, float depth)
{
  // Unlike PrintMapped, which falls back to a plain print, this prints nothing for a unicode font.
  if (!font_)
    return nullptr;
  char narrow[kMaxBitmapText + 1];
  int n = Narrow(text, length, narrow);
  return font_->PrintInRect(rect, flags, narrow, n, depth);
}

PrintNode* mFont::PrintMapped(float x, float y, const char16_t* text, uint32_t colour, int length, float depth)
{
  if (!font_)
    return Print(x, y, text, colour, length, depth);
  char narrow[kMaxBitmapText + 1];
  int n = Narrow(text, length, narrow);
  return font_->PrintMapped(x, y, narrow, colour, n, depth);
}

void mFont::Print3D()
{
  sFatal("mFont::Print3D() not longer supportet because of ps2-problems");
}

void mFont::Flush()
{
  if (font_)
    font_->Flush(true);
  if (uniFont_)
    uniFont_->Flush();
}

void mFont::FlushSFont(bool refresh)
{
  if (font_)
    font_->Flush(refresh);
}

void mFont::DebugPaint(float x, float y)
{
  if (font_)
    font_->DebugPaint(x, y);
}

// ---------------------------------------------------------------- handler

mFontHandler::~mFontHandler()
{
  // The handler does not own the fonts: it cuts the links on both sides and leaves the handles
  // alive, so that their destructors do not call back into a handler that is gone.
  for (mFont*& font : slots_)
    if (font) {
      font->handler_ = nullptr;
      font->slot_ = -1;
      font = nullptr;
    }
}

int mFontHandler::FreeSlot() const
{
  // The lowest free slot wins, so slots given back by RemoveFont are used again. A full table is
  // fatal, which is why no value is returned after the loop.
  for (int slot = 0; slot < kSlots; slot++)
    if (!slots_[slot])
      return slot;
  sFatal("mFontHandler::AddFont - maximum of %d fonts reached!\n", kSlots);
}

int mFontHandler::AddFont(mFont* font)
{
  int slot = FreeSlot();
  slots_[slot] = font;
  sDPrintF("added font, height %f\n", font->GetHeight());
  return slot;
}

void mFontHandler::RemoveFont(int slot)
{
  if (slot < 0 || slot >= kSlots)
    sFatal("mFontHandler::RemoveFont - number not betweeen 0 - %d!\n", kSlots);
  // Only the table entry is cleared; the handle keeps its own slot number, which no longer matters
  // when the call comes from its destructor.
  slots_[slot] = nullptr;
}

void mFontHandler::Begin()
{
  // Begin and End must alternate: a repeated call logs a message and changes nothing. A font
  // entered after Begin is first prepared in the next round.
  if (begun_) {
    sDPrintF("mFontHandler::Begin called twice!!!\n");
    return;
  }
  for (mFont* font : slots_)
    if (font)
      font->Begin();
  begun_ = true;
}

void mFontHandler::End()
{
  if (!begun_) {
    sDPrintF("mFontHandler::End called without Begin!!!\n");
    return;
  }
  // Fonts are flushed in slot order, lowest first, including any entered since Begin.
  for (mFont* font : slots_)
    if (font)
      font->Flush();
  begun_ = false;
}
