#pragma once
// The career's arithmetic, without drawing: what the career screens pay,
// book, draw by chance and decide. Each rule is a plain function of its
// inputs so that tables of cases can check it.

// ---- events, prizes, awards and the season


// ---- the hub: workout, bet and trainers


// ---- preparation: wax and sponsors

