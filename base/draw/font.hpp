#pragma once
// Least form of the game's fonts until the drawing toolkit lands: font
// handles with their scale and blend settings, and the handler that opens
// and closes a frame of text on every font. Nothing is drawn yet.

class mFontHandler;

class mFont {
public:
  // Loads a font file as an 8-bit (0) or unicode (1) font and adds it to
  // the handler.
  void LoadFont(mFontHandler& handler, const char* name, int kind);
  // A new handle that shares this font's glyphs; the caller releases it.
  mFont* Clone() const;
  void Release();
  void SetScale(float factor) { scale_ = factor; }
  void SetBlendMode(int mode, int value)
  {
    blendMode_ = mode;
    blendValue_ = value;
  }
  float Scale() const { return scale_; }

private:
  const char* name_ = nullptr;
  float scale_ = 1.0f;
  int blendMode_ = 0;
  int blendValue_ = 0;
};

// Holds up to 64 fonts.
class mFontHandler {
public:
  static constexpr int kFonts = 64;

  bool Add(mFont* font);
  // Starts a frame of text on every font; a second Begin before End says so.
  void Begin();
  // Flushes every font; without Begin it says so.
  void End();

private:
  mFont* fonts_[kFonts] = {};
  int count_ = 0;
  bool begun_ = false;
};
