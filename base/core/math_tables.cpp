// Least form until the math tables land.
#include "base/core/math_tables.hpp"

void sInitMathTables() {}
