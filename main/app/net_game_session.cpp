// Least form until the network unit lands.
#include "main/app/net_game_session.hpp"

bool NetGameHost::Update()
{
  return false;
}

void NetGameClient::Update() {}
