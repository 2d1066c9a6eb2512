#pragma once
// sNetMonitor: the network's debug overlay. The server's panel shows its
// queue and its connected clients, the client's its id, its queue and its
// timing; each line 16 pixels below the last with a black shadow one pixel
// down and right. Below the client's lines a bar of the time left until
// its next resend: green while it waits with a keep-alive, red otherwise.

#include <cstdint>
#include <string>
#include <vector>

class mFont;
class sNetClient;
class sNetServer;

class sNetMonitor {
public:
  static constexpr float kLineStep = 16;
  static constexpr int kBarCells = 20;
  static constexpr uint32_t kTextColour = 0xFFFFFFFF, kShadowColour = 0xFF000000;
  static constexpr uint32_t kKeepAliveColour = 0xFF00FF00, kRequestColour = 0xFFFF0000;

  static std::vector<std::u16string> ServerLines(const sNetServer& server);
  static std::vector<std::u16string> ClientLines(const sNetClient& client);
  // The bar's cells (0 to kBarCells): the share of the resend interval
  // still to wait.
  static int ResendCells(sNetClient& client);

  // The panels with their top left corner at (x, y).
  static void PaintServer(const sNetServer& server, mFont& font, float x, float y);
  static void PaintClient(sNetClient& client, mFont& font, float x, float y);

private:
  // The lines from (x, y) down; the y below the last.
  static float PaintLines(const std::vector<std::u16string>& lines, mFont& font, float x, float y);
};
