#pragma once
// The math tables built once at start.

void sInitMathTables();
