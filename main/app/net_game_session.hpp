#pragma once
// Least form of the network game session until the network unit lands: the
// session the application creates at start, and the two connections the
// lobby sets up on it.

class NetGameSession {};

// The host's connection; Update polls it and is true when the session
// ended.
class NetGameHost {
public:
  bool Update();
};

class NetGameClient {
public:
  void Update();
};
