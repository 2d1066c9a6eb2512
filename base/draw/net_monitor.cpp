/*
 * Builds the debug panels of a network server and client as text and paints them with a font. The
 * Paint methods turn the current state into lines and hand them to PaintLines, whose returned y
 * tells PaintClient where its resend bar goes. Nothing is kept between calls, so a panel shows the
 * state at the moment it is painted.
 */
#include "base/draw/net_monitor.hpp"

#include "base/core/format.hpp"
#include "base/draw/font.hpp"
#include "base/sys/net_client.hpp"
#include "base/sys/net_server.hpp"

#include <algorithm>

namespace {

std::u16string Line(const char16_t* format, int value)
{
  char16_t text[64];
  sSPrintFW(text, 64, format, value);
  return text;
}

}  // namespace

std::vector<std::u16string> sNetMonitor::ServerLines(const sNetServer& server)
{
  char16_t clients[64];
  sSPrintFW(clients, 64, u"Clients connected %d/%d", server.GetActiveCount(), server.GetSlotCount());
  return {u"NetMonitor Server", Line(u"Jobs in queue %d", server.GetQueuedCount()), clients};
}

std::vector<std::u16string> sNetMonitor::ClientLines(const sNetClient& client)
{
  return {u"NetMonitor Client", Line(u"ID %d", client.GetClientId()),
          Line(u"Requests in queue %d", client.GetQueuedCount()), Line(u"RemoteWait %d", client.GetRemoteWait()),
          Line(u"LastLag %d", client.GetLastLag())};
}

int sNetMonitor::ResendCells(sNetClient& client)
{
  int wait = client.GetRemoteWait();
  // Without a positive wait there is no interval to divide by, so the bar stays empty.
  if (wait <= 0)
    return 0;
  // The sum runs in 64 bits. With a wait of 500 and the last send 200 ago, 300 is left and 300 *
  // 20 / 500 gives 12 cells; an overdue resend goes negative and clamps to 0.
  int64_t left = int64_t(wait) - (int64_t(client.Now()) - client.GetLastSend());
  return int(std::clamp<int64_t>(left * kBarCells / wait, 0, kBarCells));
}

float sNetMonitor::PaintLines(const std::vector<std::u16string>& lines, mFont& font, float x, float y)
{
  for (const std::u16string& line : lines) {
    // The shadow is printed first so that the text lies on top of it.
    font.Print(x + 1, y + 1, line.c_str(), kShadowColour);
    font.Print(x, y, line.c_str(), kTextColour);
    y += kLineStep;
  }
  return y;
}

void sNetMonitor::PaintServer(const sNetServer& server, mFont& font, float x, float y)
{
  PaintLines(ServerLines(server), font, x, y);
}

void sNetMonitor::PaintClient(sNetClient& client, mFont& font, float x, float y)
{
  float below = PaintLines(ClientLines(client), font, x, y);
  std::u16string bar(size_t(ResendCells(client)), u'=');
  font.Print(x + 1, below + 1, bar.c_str(), kShadowColour);
  font.Print(x, below, bar.c_str(), client.IsKeepAlive() ? kKeepAliveColour : kRequestColour);
}
