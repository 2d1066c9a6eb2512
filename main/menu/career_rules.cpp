#include "main/menu/career_rules.hpp"

// ---- events, prizes, awards and the season


// ---- the hub: workout, bet and trainers


// ---- preparation: wax and sponsors

