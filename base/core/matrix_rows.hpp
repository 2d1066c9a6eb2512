#pragma once
// Row forms shared by the float and the fixed-point 3x3 matrices: both keep
// m[3][3] and have a vector type with x, y, z, Normalize, SetNormalized and
// SetCross, so the cross-product constructions are written once.

template <class Vector, class Matrix>
Vector sMatrixRow(const Matrix& m, int row)
{
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

template <class Matrix, class Vector>
void sSetMatrixRow(Matrix& m, int row, const Vector& v)
{
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}

// Row 2 the normalised direction, row 0 up x row 2, row 1 row 2 x row 0.
template <class Vector, class Matrix>
void sSetDirectionRows(Matrix& m, const Vector& direction, const Vector& up)
{
  Vector row2, row0, row1;
  row2.SetNormalized(direction);
  row0.SetCross(up, row2);
  row0.Normalize();
  row1.SetCross(row2, row0);
  row1.Normalize();
  sSetMatrixRow(m, 0, row0);
  sSetMatrixRow(m, 1, row1);
  sSetMatrixRow(m, 2, row2);
}

// Every 16 calls each row takes its turn: on counters 0, 5 and 10 (mod 16)
// rows 0, 1 or 2 and the next one are normalised and the third is rebuilt
// as their cross product; other counters do nothing.
template <class Vector, class Matrix>
void sOrthonormalizeRows(Matrix& m, int counter)
{
  int first;
  switch (counter & 15) {
    case 0: first = 0; break;
    case 5: first = 1; break;
    case 10: first = 2; break;
    default: return;
  }
  int second = (first + 1) % 3;
  int third = (first + 2) % 3;
  Vector a = sMatrixRow<Vector>(m, first);
  Vector b = sMatrixRow<Vector>(m, second);
  a.Normalize();
  b.Normalize();
  Vector c;
  c.SetCross(a, b);
  sSetMatrixRow(m, first, a);
  sSetMatrixRow(m, second, b);
  sSetMatrixRow(m, third, c);
}

// The transpose of `other` (which may be `m` itself).
template <class Matrix>
void sSetTransposeRows(Matrix& m, const Matrix& other)
{
  const Matrix src = other;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m.m[i][k] = src.m[k][i];
}
