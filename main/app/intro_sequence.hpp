#pragma once
// IntroSequence shows the still pictures of the intro (before the menu) and
// of the outro (before quitting): each picture becomes the renderer's
// background, fades in, holds, fades out, and the next follows. A key press,
// a click or a logical action skips.

#include <cstdint>

class sGeometry;
class sMaterial;

class IntroSequence {
public:
  static constexpr int kPictures = 8;
  // Steps of the sequence.
  enum State : int { kShow = 0, kFadeIn = 1, kHold = 2, kFadeOut = 3, kWait = 4 };

  IntroSequence() = default;
  ~IntroSequence();
  IntroSequence(const IntroSequence&) = delete;
  IntroSequence& operator=(const IntroSequence&) = delete;

  // Finds all eight pictures; a missing one or one of a size the background
  // cannot show is fatal. Each is read when first shown; one that cannot be
  // read then is fatal too. The intro shows pictures 0 to 2, the outro 3 and
  // 4; English shows pictures 5 to 7 in place of 2 to 4.
  void Load(bool outro, bool english);
  // Runs one step per 10 ms since the last frame, then draws the frame:
  // the background picture, the overlay over it. At the end it asks for
  // the menu (intro) or quit (outro).
  void Frame();
  // Clears the background and frees the pictures.
  void Free();
  // A key event; a press skips.
  void Key(uint32_t key);

  int Picture() const { return current_; }
  // The picture shown for the current one (the English form in English).
  int ShownPicture() const { return Shown(current_); }
  int State() const { return state_; }
  bool Loaded() const { return loaded_; }
  // The full-screen overlay over the background: black for the first
  // picture outside the fade-out, white otherwise; its alpha 255 - level.
  uint32_t OverlayColour() const { return overlay_; }

private:
  void Step();
  void Skip();
  int Shown(int picture) const;
  // The pixels of a picture, read on first use.
  uint8_t* Pixels(int picture);
  void SetOverlay();
  void Draw();

  uint8_t* pictures_[kPictures] = {};
  int lengths_[kPictures] = {};
  bool loaded_ = false;
  bool outro_ = false;
  bool english_ = false;
  uint32_t lastTime_ = 0;
  int first_ = 0;
  int current_ = 0;
  int end_ = 0;  // one past the last picture
  int state_ = kWait;
  int fadeIn_ = 0xFFFF, hold_ = 0xFFFF, fadeOut_ = 0xFFFF;
  int wait_ = 0;
  bool skipAllowed_ = false;
  bool skipPending_ = false;
  uint32_t overlay_ = 0;
  // Made on the first draw.
  sGeometry* overlayGeometry_ = nullptr;
  sMaterial* overlayMaterial_ = nullptr;
};
