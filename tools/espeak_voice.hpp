#pragma once
// The commentary's speech synthesiser: espeak-ng, linked into mkcontent only.

#include "tools/content/commentary_content.hpp"

// Starts the synthesiser; null when it cannot start.
const CommentaryVoice* StartEspeakVoice();
