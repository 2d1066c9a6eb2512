/*
 * Turns the device's render states into GLSL programs and keeps their uniforms current. Use is the
 * way in: when the shape version has moved, it gathers the enabled lights, decodes the states into
 * a Shape, packs that into a key and finds or builds the program for it. The text generators read
 * the Shape alone, so whatever changes their output must also enter the key, or two different
 * states would share one program. Upload then compares the counters stored in the program with
 * those of the state and sends the groups that differ. A GL context must be current for this, and
 * also when existing programs are deleted.
 */
#include "platform/gl/gl_pipeline.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::gpu::gl {

namespace {

// Reinterprets the bits rather than converting the number: 0x3F800000 gives 1.0, not 1065353216.0.
// Float render states are stored this way in the integer array, and memcpy keeps the access within
// the aliasing rules.
float FloatOf(uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Unpacks a colour with alpha in the top byte, then red, green and blue, into r, g, b, a order on
// a scale of 0 to 1. For example 0x80FF0000 becomes 1, 0, 0 and about 0.502.
void ColourOf(uint32_t packed, float out[4])
{
  out[0] = float((packed >> 16) & 0xFF) / 255.0f;
  out[1] = float((packed >> 8) & 0xFF) / 255.0f;
  out[2] = float(packed & 0xFF) / 255.0f;
  out[3] = float(packed >> 24) / 255.0f;
}

// a * b with row vectors: a applies first.
Matrix Mul(const Matrix& a, const Matrix& b)
{
  Matrix r;
  // Each row of a is combined with the columns of b, so Mul(world, view) gives a matrix that takes
  // a row vector through world first and view second. Swapping the arguments changes the result.
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++)
      r.m[i][k] = a.m[i][0] * b.m[0][k] + a.m[i][1] * b.m[1][k] + a.m[i][2] * b.m[2][k] + a.m[i][3] * b.m[3][k];
  return r;
}

// The matrix that carries normals through the upper 3x3 of m: the
// transpose of its inverse, row-major (identity when m is singular).
void NormalMatrix(const Matrix& m, float out[9])
{
  // The translation row is left out because normals are directions. A plain multiplication by m
  // would tilt them under uneven scaling: with a scale of 2 along x, the result here is diag(0.5,
  // 1, 1).
  float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
  float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
  float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
  float co[9] = {e * i - f * h, f * g - d * i, d * h - e * g,  // cofactors, row by row
                 c * h - b * i, a * i - c * g, b * g - a * h,
                 b * f - c * e, c * d - a * f, a * e - b * d};
  // Expansion along the first row, reusing the cofactors already computed. The threshold below
  // also keeps a nearly flat matrix from blowing the division up to huge values or infinity.
  float det = a * co[0] + b * co[1] + c * co[2];
  if (std::fabs(det) < 1e-20f) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(out, identity, sizeof identity);
    return;
  }
  // The inverse is the transposed cofactor matrix / det; its transpose is
  // the cofactor matrix itself / det.
  for (int k = 0; k < 9; k++)
    out[k] = co[k] / det;
}

// One texture stage in decoded form. With a pixel shader the operation and argument fields stay
// zero, and just the texture kind, the coordinate fields and the sampled flag are filled in.
struct StageShape {
  uint32_t colorOp, colorArg[3], alphaOp, alphaArg[3], result;
  uint8_t kind;
  uint32_t set, gen, count;
  bool projected;
  bool sampled;  // the stage's texture is read
};

// Everything the generated code depends on, decoded from the key's states.
struct Shape {
  VertexLayout layout;
  bool lighting, colorVertex, specular, localViewer, normalize;
  uint32_t diffuseSource, ambientSource, specularSource, emissiveSource;
  uint32_t fogMode;
  bool rangeFog;
  uint32_t alphaFunc;  // 0: no alpha test
  int stages;
  StageShape stage[kMaxTextureStages];
  std::vector<uint32_t> lightTypes;
  const PixelProgram* pixel;  // in place of the stage operations
};

// Tells whether the colour or the alpha operation takes the given argument. The modifier bits are
// masked off first, so a complemented or alpha-replicated texture still counts as a read.
bool StageReads(const StageShape& s, uint32_t arg)
{
  auto uses = [&](uint32_t op, const uint32_t* args) {
    if (op == TOP_DISABLE)
      return false;
    // Argument 0 takes part in the two three-argument operations alone. Of the other two,
    // SELECTARG1 ignores argument 2 and SELECTARG2 ignores argument 1; so a stage set to
    // SELECTARG2 with the texture in argument 1 does not count as reading it.
    int count = (op == TOP_MULTIPLYADD || op == TOP_LERP) ? 3 : 2;
    for (int i = 0; i < 3; i++) {
      bool used = i == 0 ? count == 3 : (i == 1 || op != TOP_SELECTARG1) && (i == 2 || op != TOP_SELECTARG2);
      if (used && (args[i] & ARG_SELECTMASK) == arg)
        return true;
    }
    return false;
  };
  return uses(s.colorOp, s.colorArg) || uses(s.alphaOp, s.alphaArg);
}

// The blend operations named here take their factor from the texture's alpha even if no argument
// selects the texture, so looking at the arguments alone would miss them. A stage without a bound
// texture never samples.
bool StageSamples(const StageShape& s)
{
  return s.kind != TEXKIND_NONE &&
         (StageReads(s, ARG_TEXTURE) || s.colorOp == TOP_BLENDTEXTUREALPHA || s.colorOp == TOP_BLENDTEXTUREALPHAPM ||
          s.alphaOp == TOP_BLENDTEXTUREALPHA || s.alphaOp == TOP_BLENDTEXTUREALPHAPM);
}

void CoordinatesOf(StageShape& g, const uint32_t* ts)
{
  // The low bits of the index state pick the vertex coordinate set, 0 to 7, and the bits from 16
  // up pick a generation mode. The transform flags hold the component count in their low byte; the
  // count is capped at 4, which also keeps it inside the table in SampleExpr.
  g.set = ts[TSS_TEXCOORDINDEX] & 7;
  g.gen = (ts[TSS_TEXCOORDINDEX] >> 16) & 0xF;
  g.count = ts[TSS_TEXTURETRANSFORMFLAGS] & 0xFF;
  if (g.count > 4)
    g.count = 4;
  g.projected = (ts[TSS_TEXTURETRANSFORMFLAGS] & TTFF_PROJECTED) != 0;
}

// Normalises the states as well as decoding them. Fields that do not matter, such as the material
// sources with lighting off, keep their zero from the initialiser, so states that differ in those
// alone end up with the same key and the same program.
Shape ShapeOf(const FixedState& st, const std::vector<int>& lights)
{
  Shape s{};
  s.layout = LayoutOf(st.fvf);
  const uint32_t* rs = st.render;
  // Pre-transformed vertices are already in target coordinates, so there is no camera space to
  // light them in.
  s.lighting = rs[RS_LIGHTING] != 0 && !s.layout.pretransformed;
  if (s.lighting) {
    s.colorVertex = rs[RS_COLORVERTEX] != 0;
    s.localViewer = rs[RS_LOCALVIEWER] != 0;
    s.normalize = rs[RS_NORMALIZENORMALS] != 0;
    s.diffuseSource = rs[RS_DIFFUSEMATERIALSOURCE];
    s.ambientSource = rs[RS_AMBIENTMATERIALSOURCE];
    s.specularSource = rs[RS_SPECULARMATERIALSOURCE];
    s.emissiveSource = rs[RS_EMISSIVEMATERIALSOURCE];
    // The order of the types follows the order of the active light list. Upload fills the uniform
    // arrays by the same positions, so entry i of the shader arrays has to be entry i of that
    // list.
    for (int index : lights)
      s.lightTypes.push_back(st.lights[size_t(index)].type);
  }
  s.specular = rs[RS_SPECULARENABLE] != 0;
  if (rs[RS_FOGENABLE]) {
    // The table mode wins if it is set, otherwise the vertex mode counts. Both lead to the same
    // per-vertex fog code, and a value above the last known mode turns fog off.
    s.fogMode = rs[RS_FOGTABLEMODE] != FOG_NONE ? rs[RS_FOGTABLEMODE] : rs[RS_FOGVERTEXMODE];
    if (s.fogMode > FOG_LINEAR)
      s.fogMode = FOG_NONE;
    s.rangeFog = rs[RS_RANGEFOGENABLE] != 0;
  }
  // A comparison that passes everything needs no code, so it is folded into 0, the same as a
  // disabled test. An unknown function value is treated likewise.
  if (rs[RS_ALPHATESTENABLE] && rs[RS_ALPHAFUNC] != CMP_ALWAYS)
    s.alphaFunc = rs[RS_ALPHAFUNC] >= CMP_NEVER && rs[RS_ALPHAFUNC] <= CMP_ALWAYS ? rs[RS_ALPHAFUNC] : 0;
  s.pixel = st.pixel;
  for (int i = 0; i < kMaxTextureStages; i++) {
    const uint32_t* ts = st.stage[i];
    if (s.pixel) {
      // The shader's textures need their coordinates, whatever the stage
      // operations say.
      if (i >= kPixelTextures)
        break;
      StageShape& g = s.stage[i];
      g.kind = st.textureKind[i];
      // Bit i of the mask says whether the shader reads texture i: a mask of 5 means textures 0
      // and 2. A stage that has no texture stays unsampled even if its bit is set.
      g.sampled = g.kind != TEXKIND_NONE && (s.pixel->textures >> i & 1);
      CoordinatesOf(g, ts);
      s.stages = i + 1;
      continue;
    }
    // The first stage whose colour operation is disabled, zero or unknown ends the chain; later
    // stages are ignored whatever they hold.
    if (ts[TSS_COLOROP] == TOP_DISABLE || ts[TSS_COLOROP] == 0 || ts[TSS_COLOROP] > TOP_LERP)
      break;
    StageShape& g = s.stage[i];
    g.colorOp = ts[TSS_COLOROP];
    g.colorArg[0] = ts[TSS_COLORARG0];
    g.colorArg[1] = ts[TSS_COLORARG1];
    g.colorArg[2] = ts[TSS_COLORARG2];
    g.alphaOp = ts[TSS_ALPHAOP] > TOP_LERP ? TOP_DISABLE : ts[TSS_ALPHAOP];
    g.alphaArg[0] = ts[TSS_ALPHAARG0];
    g.alphaArg[1] = ts[TSS_ALPHAARG1];
    g.alphaArg[2] = ts[TSS_ALPHAARG2];
    g.result = ts[TSS_RESULTARG] == ARG_TEMP ? ARG_TEMP : ARG_CURRENT;
    g.kind = st.textureKind[i];
    CoordinatesOf(g, ts);
    // Must come after the kind, the operations and the arguments are set, because StageSamples
    // reads them from g.
    g.sampled = StageSamples(g);
    s.stages = i + 1;
  }
  return s;
}

// ---------------------------------------------------------------- code

std::string Num(int n)
{
  return std::to_string(n);
}

// A stage argument as a vec4 expression.
std::string ArgExpr(uint32_t arg, int stage)
{
  std::string base;
  // An unknown selector falls back to white, which leaves a modulation unchanged.
  switch (arg & ARG_SELECTMASK) {
  case ARG_DIFFUSE: base = "v_diffuse"; break;
  case ARG_CURRENT: base = "cur"; break;
  case ARG_TEXTURE: base = "tex" + Num(stage); break;
  case ARG_TFACTOR: base = "u_tfactor"; break;
  case ARG_SPECULAR: base = "v_specular"; break;
  case ARG_TEMP: base = "tmp"; break;
  default: base = "vec4(1.0)"; break;
  }
  // Replication comes before the complement, so with both flags a texture argument in stage 1
  // becomes (vec4(1.0) - vec4(tex1.a)).
  if (arg & ARG_ALPHAREPLICATE)
    base = "vec4(" + base + ".a)";
  if (arg & ARG_COMPLEMENT)
    base = "(vec4(1.0) - " + base + ")";
  return base;
}

// One stage operation on the arguments A0, A1, A2 (vec4), taking the
// components `c` (".rgb" or ".a").
std::string OpExpr(uint32_t op, const std::string& c, int stage)
{
  // The same table serves colour and alpha: the suffix picks the components of the arguments,
  // while the blend factors are written with an explicit .a. The caller clamps the result, so the
  // expressions may leave the range 0 to 1.
  std::string a0 = "A0" + c, a1 = "A1" + c, a2 = "A2" + c, tex = "tex" + Num(stage);
  switch (op) {
  case TOP_SELECTARG1: return a1;
  case TOP_SELECTARG2: return a2;
  case TOP_MODULATE: return a1 + " * " + a2;
  case TOP_MODULATE2X: return a1 + " * " + a2 + " * 2.0";
  case TOP_MODULATE4X: return a1 + " * " + a2 + " * 4.0";
  case TOP_ADD: return a1 + " + " + a2;
  case TOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
  case TOP_ADDSIGNED2X: return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
  case TOP_SUBTRACT: return a1 + " - " + a2;
  case TOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
  // GLSL's mix(x, y, f) is x * (1 - f) + y * f. With argument 2 placed first, a factor of 1 yields
  // argument 1 and a factor of 0.25 yields a quarter of argument 1 plus three quarters of argument
  // 2.
  case TOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", v_diffuse.a)";
  case TOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
  case TOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", u_tfactor.a)";
  case TOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", cur.a)";
  case TOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
  case TOP_MODULATEALPHA_ADDCOLOR: return a1 + " + A1.a * " + a2;
  case TOP_MODULATECOLOR_ADDALPHA: return a1 + " * " + a2 + " + A1.a";
  case TOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - A1.a) * " + a2 + " + " + a1;
  case TOP_MODULATEINVCOLOR_ADDALPHA: return "(1.0 - " + a1 + ") * " + a2 + " + A1.a";
  case TOP_DOTPRODUCT3: return "4.0 * dot(A1.rgb - 0.5, A2.rgb - 0.5)";
  case TOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
  // Argument 0 is the weight here and applies per component: where it is 1 the result is argument
  // 1, where it is 0 the result is argument 2.
  case TOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
  default: return a1;  // premodulate and the bump operations: the first argument
  }
}

// Has three kinds of result that FragmentCode tells apart: null means that no pixel passes, an
// empty string means that no test is needed, and anything else is the GLSL operator.
const char* CompareOp(uint32_t func)
{
  switch (func) {
  case CMP_NEVER: return nullptr;
  case CMP_LESS: return "<";
  case CMP_EQUAL: return "==";
  case CMP_LESSEQUAL: return "<=";
  case CMP_GREATER: return ">";
  case CMP_NOTEQUAL: return "!=";
  case CMP_GREATEREQUAL: return ">=";
  default: return "";
  }
}

// Picks where a lit material colour comes from. A vertex colour is used only if colour-per-vertex
// is on and the vertex format really has that colour; otherwise the material uniform is named, so
// the code never refers to an undeclared attribute. The zyxw swizzle swaps the red and blue
// components of the attribute.
std::string SourceExpr(uint32_t source, const VertexLayout& layout, bool colorVertex, const char* material)
{
  if (colorVertex && source == MCS_COLOR1 && layout.diffuse >= 0)
    return "a_diffuse.zyxw";
  if (colorVertex && source == MCS_COLOR2 && layout.specular >= 0)
    return "a_specular.zyxw";
  return material;
}

std::string VertexCode(const Shape& s)
{
  const VertexLayout& l = s.layout;
  std::string c = "#version 120\n";
  c += "attribute vec4 a_position;\n";
  // Attributes are declared just for what the layout contains. The code further down repeats these
  // tests before it names an attribute, and the two have to stay in step.
  if (l.normal >= 0)
    c += "attribute vec3 a_normal;\n";
  if (l.diffuse >= 0)
    c += "attribute vec4 a_diffuse;\n";
  if (l.specular >= 0)
    c += "attribute vec4 a_specular;\n";
  for (int i = 0; i < l.texCount; i++)
    c += "attribute vec4 a_tex" + Num(i) + ";\n";
  c += "uniform mat4 u_worldView;\nuniform mat4 u_proj;\nuniform mat3 u_normal;\nuniform vec4 u_viewport;\n"
       "uniform vec4 u_fog;\n"
       "varying vec4 v_diffuse;\nvarying vec4 v_specular;\nvarying float v_fog;\n";
  int lights = int(s.lightTypes.size());
  if (s.lighting) {
    c += "uniform vec4 u_ambient;\nuniform vec4 u_matDiffuse;\nuniform vec4 u_matAmbient;\nuniform vec4 u_matSpecular;\n"
         "uniform vec4 u_matEmissive;\nuniform float u_matPower;\n";
    // GLSL does not allow an array of size zero, so with no active lights the light uniforms are
    // left out altogether; the loop that would read them then emits nothing.
    if (lights) {
      std::string n = "[" + Num(lights) + "]";
      c += "uniform vec4 u_lPos" + n + ";\nuniform vec4 u_lDir" + n + ";\nuniform vec4 u_lDif" + n +
           ";\nuniform vec4 u_lSpe" + n + ";\nuniform vec4 u_lAmb" + n + ";\nuniform vec4 u_lAtt" + n + ";\n";
    }
  }
  // FragmentCode declares its varyings under the same sampled test. If the two differed, the
  // fragment shader could read a varying that the vertex shader does not write, and the program
  // would not link.
  for (int i = 0; i < s.stages; i++)
    if (s.stage[i].sampled) {
      c += "varying vec4 v_tc" + Num(i) + ";\n";
      if (s.stage[i].count)
        c += "uniform mat4 u_tm" + Num(i) + ";\n";
    }
  c += "void main() {\n";
  // u_viewport holds x, y, 1 / width and 1 / height. For pre-transformed input on a target 640
  // wide, x = 0 maps to 0.5 / 640 * 2 - 1, about -0.998. The other branch gets the same shift by
  // adding clip.w / width, since a pixel spans 2 / width after the divide. Multiplying the
  // pre-transformed position by w undoes the later divide while keeping perspective-correct
  // interpolation.
  if (l.pretransformed) {
    // Pixel coordinates of the target, pixel centres on whole numbers.
    c += "  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;\n"
         "  vec2 ndc = (a_position.xy + 0.5 - u_viewport.xy) * u_viewport.zw * 2.0 - 1.0;\n"
         "  gl_Position = vec4(ndc * w, (2.0 * a_position.z - 1.0) * w, w);\n"
         "  vec4 pv = vec4(a_position.xyz, 1.0);\n";
  } else {
    // Depth 0..w becomes -w..w; y turns over so that the first row of the
    // target is its top; half a pixel moves pixel centres onto whole
    // coordinates.
    c += "  vec4 pv = u_worldView * vec4(a_position.xyz, 1.0);\n"
         "  vec4 clip = u_proj * pv;\n"
         "  gl_Position = vec4(clip.x + clip.w * u_viewport.z, -clip.y + clip.w * u_viewport.w, "
         "2.0 * clip.z - clip.w, clip.w);\n";
  }
  // Without a normal in the vertex, n is zero. The diffuse and specular sums then stay zero, and
  // lit vertices show their emissive and ambient parts alone.
  if (l.normal >= 0 && !l.pretransformed)
    c += std::string("  vec3 n = ") + (s.normalize ? "normalize(u_normal * a_normal)" : "u_normal * a_normal") + ";\n";
  else
    c += "  vec3 n = vec3(0.0);\n";
  if (s.lighting) {
    c += "  vec4 cd = " + SourceExpr(s.diffuseSource, l, s.colorVertex, "u_matDiffuse") + ";\n";
    c += "  vec4 ca = " + SourceExpr(s.ambientSource, l, s.colorVertex, "u_matAmbient") + ";\n";
    c += "  vec4 cs = " + SourceExpr(s.specularSource, l, s.colorVertex, "u_matSpecular") + ";\n";
    c += "  vec4 ce = " + SourceExpr(s.emissiveSource, l, s.colorVertex, "u_matEmissive") + ";\n";
    c += "  vec3 amb = u_ambient.rgb;\n  vec3 dif = vec3(0.0);\n  vec3 spe = vec3(0.0);\n";
    // eye points from the vertex towards the viewer. Camera space looks along positive z, so the
    // fixed direction used without a local viewer is negative z.
    c += std::string("  vec3 eye = ") + (s.localViewer ? "-normalize(pv.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    for (int i = 0; i < lights; i++) {
      std::string k = "[" + Num(i) + "]";
      // Each light gets its own block, so that names such as L, att and d can be declared again
      // for the next one.
      c += "  {\n    vec3 L; float att = 1.0;\n";
      // A directional light has no distance and keeps att at 1. The others fade by 1 / (a0 + a1 *
      // d + a2 * d * d): with 1, 0 and 0.01 at distance 10 the divisor is 2 and att is 0.5. Beyond
      // the range att is 0, and a vertex exactly at the light gets a fixed L instead of a division
      // by zero.
      if (s.lightTypes[size_t(i)] == LIGHT_DIRECTIONAL) {
        c += "    L = -u_lDir" + k + ".xyz;\n";
      } else {
        // u_lPos.w: range; u_lAtt: a0, a1, a2.
        c += "    vec3 d = u_lPos" + k + ".xyz - pv.xyz;\n    float dist = length(d);\n"
             "    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n"
             "    float q = u_lAtt" + k + ".x + u_lAtt" + k + ".y * dist + u_lAtt" + k + ".z * dist * dist;\n"
             "    att = dist > u_lPos" + k + ".w ? 0.0 : (q > 0.0 ? 1.0 / q : 1.0);\n";
        // rho is the cosine of the angle between the light's axis and the ray to the vertex, so a
        // larger value lies nearer the axis. Inside the inner cone the light is full, outside the
        // outer cone it is zero, and between them it follows the falloff power. The max avoids
        // dividing by zero when both cones are equal.
        if (s.lightTypes[size_t(i)] == LIGHT_SPOT) {
          // u_lDir.w: falloff; u_lAtt.w: cos(theta / 2); u_lAmb.w: cos(phi / 2).
          c += "    float rho = dot(u_lDir" + k + ".xyz, -L);\n"
               "    float inner = u_lAtt" + k + ".w, outer = u_lAmb" + k + ".w;\n"
               "    float spot = rho > inner ? 1.0 : (rho <= outer ? 0.0 : "
               "pow((rho - outer) / max(inner - outer, 1e-6), u_lDir" + k + ".w));\n"
               "    att *= spot;\n";
        }
      }
      // Ambient light is scaled by att but not by nl, so surfaces turned away from the light still
      // receive it. Distance and spot falloff reduce it too.
      c += "    float nl = max(dot(n, L), 0.0);\n"
           "    amb += att * u_lAmb" + k + ".rgb;\n"
           "    dif += att * nl * u_lDif" + k + ".rgb;\n";
      // The highlight is skipped where nl is zero, since the half vector could otherwise put a
      // shine on faces turned away from the light.
      if (s.specular)
        c += "    if (nl > 0.0) spe += att * pow(max(dot(n, normalize(L + eye)), 0.0), u_matPower) * u_lSpe" + k +
             ".rgb;\n";
      c += "  }\n";
    }
    // The sums are clamped once, after all lights, so several bright lights add up before the cut.
    // Alpha comes from the diffuse source alone and is not affected by the lights.
    c += "  v_diffuse = vec4(clamp(ce.rgb + ca.rgb * amb + cd.rgb * dif, 0.0, 1.0), clamp(cd.a, 0.0, 1.0));\n"
         "  v_specular = vec4(clamp(cs.rgb * spe, 0.0, 1.0), clamp(cs.a, 0.0, 1.0));\n";
  } else {
    c += std::string("  v_diffuse = ") + (l.diffuse >= 0 ? "a_diffuse.zyxw" : "vec4(1.0)") + ";\n";
    c += std::string("  v_specular = ") + (l.specular >= 0 ? "a_specular.zyxw" : "vec4(0.0)") + ";\n";
  }
  // u_fog: start, end, density, 1 / (end - start).
  if (s.fogMode == FOG_NONE) {
    c += "  v_fog = 1.0;\n";
  } else if (l.pretransformed) {
    // Pre-transformed vertices carry their fog factor in the specular alpha.
    c += std::string("  v_fog = ") + (l.specular >= 0 ? "a_specular.w" : "1.0") + ";\n";
  } else {
    // Fog distance is measured in camera space, as true distance or as depth along z. Range fog
    // keeps the factor steady when the camera turns on the spot.
    c += std::string("  float fd = ") + (s.rangeFog ? "length(pv.xyz)" : "abs(pv.z)") + ";\n";
    // The factor is 1 for no fog and 0 for full fog. In linear mode with start 10 and end 50, a
    // distance of 20 gives (50 - 20) / 40 = 0.75.
    if (s.fogMode == FOG_LINEAR)
      c += "  v_fog = clamp((u_fog.y - fd) * u_fog.w, 0.0, 1.0);\n";
    else if (s.fogMode == FOG_EXP)
      c += "  v_fog = clamp(exp(-u_fog.z * fd), 0.0, 1.0);\n";
    else
      c += "  v_fog = clamp(exp(-(u_fog.z * fd) * (u_fog.z * fd)), 0.0, 1.0);\n";
  }
  for (int i = 0; i < s.stages; i++) {
    const StageShape& g = s.stage[i];
    if (!g.sampled)
      continue;
    std::string tc;
    // gen was shifted down by 16 when it was decoded, so the constants are shifted to match. Modes
    // not listed fall through to the plain vertex coordinates.
    switch (g.gen) {
    case TCI_CAMERASPACENORMAL >> 16: tc = "vec4(n, 1.0)"; break;
    case TCI_CAMERASPACEPOSITION >> 16: tc = "vec4(pv.xyz, 1.0)"; break;
    case TCI_CAMERASPACEREFLECTIONVECTOR >> 16: {
      // The variable carries the stage number because several stages may use reflection within the
      // same main.
      c += "  vec3 e" + Num(i) + " = -normalize(pv.xyz);\n";
      std::string e = "e" + Num(i);
      tc = "vec4(2.0 * dot(" + e + ", n) * n - " + e + ", 1.0)";
      break;
    }
    default:
      // The state can name a set that the vertices lack. The stage then reads coordinate 0, 0 in
      // the form a two-float set would have, instead of naming an undeclared attribute.
      if (int(g.set) >= l.texCount) {
        tc = "vec4(0.0, 0.0, 1.0, 0.0)";
      } else {
        // A set of n floats gains a 1 after its last component, then zeros.
        std::string a = "a_tex" + Num(int(g.set));
        switch (l.texSize[g.set]) {
        case 1: tc = "vec4(" + a + ".x, 1.0, 0.0, 0.0)"; break;
        case 2: tc = "vec4(" + a + ".xy, 1.0, 0.0)"; break;
        case 3: tc = "vec4(" + a + ".xyz, 1.0)"; break;
        default: tc = a; break;
        }
      }
      break;
    }
    // The transform runs after the padding, so for a two-float set the 1 sits in the third
    // component and the matrix's third row acts as the translation.
    if (g.count)
      tc = "u_tm" + Num(i) + " * " + tc;
    c += "  v_tc" + Num(i) + " = " + tc + ";\n";
  }
  c += "}\n";
  return c;
}

// The sample of a stage's texture at its coordinates.
std::string SampleExpr(const StageShape& g, int stage)
{
  std::string n = Num(stage), tc = "v_tc" + n;
  if (g.kind == TEXKIND_CUBE)
    return "textureCube(u_t" + n + ", " + tc + ".xyz)";
  // Projection divides by the last component that the transform produces: a count of 3 gives xy /
  // z, a count of 4 gives xy / w. A cube lookup takes a direction, whose length does not matter,
  // and so skips the divide.
  if (g.count && g.projected) {
    static const char* kLast[5] = {"w", "x", "y", "z", "w"};
    return "texture2D(u_t" + n + ", " + tc + ".xy / " + tc + "." + kLast[g.count] + ")";
  }
  return "texture2D(u_t" + n + ", " + tc + ".xy)";
}

// The stage operations, from the diffuse colour to `cur`.
std::string StageCode(const Shape& s)
{
  std::string c = "  vec4 cur = v_diffuse;\n  vec4 tmp = vec4(0.0);\n";
  for (int i = 0; i < s.stages; i++) {
    const StageShape& g = s.stage[i];
    std::string n = Num(i);
    if (g.sampled) {
      c += "  vec4 tex" + n + " = " + SampleExpr(g, i) + ";\n";
    } else {
      // Arguments may still be evaluated for a stage without a sample, so the variable has to
      // exist; white leaves modulation unchanged.
      c += "  vec4 tex" + n + " = vec4(1.0);\n";
    }
    // The block lets A0 to A2, rgb and alpha be declared anew in each stage, while texN, cur and
    // tmp live outside it.
    c += "  {\n";
    for (int a = 0; a < 3; a++)
      c += "    vec4 A" + Num(a) + " = " + ArgExpr(g.colorArg[a], i) + ";\n";
    c += "    vec3 rgb = clamp(" + OpExpr(g.colorOp, ".rgb", i) + ", 0.0, 1.0);\n";
    if (g.colorOp == TOP_DOTPRODUCT3) {
      c += "    float alpha = rgb.r;\n";
    } else if (g.alphaOp == TOP_DISABLE) {
      c += "    float alpha = cur.a;\n";
    } else {
      // The argument variables are reused for alpha, which is possible because rgb has been
      // computed by now. cur and tmp are written last, so the alpha arguments still see the values
      // from before this stage.
      for (int a = 0; a < 3; a++)
        c += "    A" + Num(a) + " = " + ArgExpr(g.alphaArg[a], i) + ";\n";
      c += "    float alpha = clamp(" + OpExpr(g.alphaOp, ".a", i) + ", 0.0, 1.0);\n";
    }
    c += std::string("    ") + (g.result == ARG_TEMP ? "tmp" : "cur") + " = vec4(rgb, alpha);\n  }\n";
  }
  // The specular colour is added after the last stage, whichever stage that is, and leaves alpha
  // alone. The pixel shader path does not pass through here.
  if (s.specular)
    c += "  cur.rgb = clamp(cur.rgb + v_specular.rgb, 0.0, 1.0);\n";
  return c;
}

// A pixel shader's body in place of the stage operations: its result r0
// goes on as `cur`.
std::string PixelCode(const Shape& s)
{
  // Nothing here declares r0, so the body has to do it. The block keeps the body's names apart
  // from the rest of main, and the result is passed on without a clamp.
  return "  vec4 cur;\n  {\n" + s.pixel->body + "  cur = r0;\n  }\n";
}

std::string FragmentCode(const Shape& s)
{
  std::string c = "#version 120\n"
                  "varying vec4 v_diffuse;\nvarying vec4 v_specular;\nvarying float v_fog;\n"
                  "uniform vec4 u_tfactor;\nuniform vec3 u_fogColor;\nuniform float u_alphaRef;\n";
  for (int i = 0; i < s.stages; i++)
    if (s.stage[i].sampled)
      c += std::string("varying vec4 v_tc") + Num(i) + ";\nuniform " +
           (s.stage[i].kind == TEXKIND_CUBE ? "samplerCube" : "sampler2D") + " u_t" + Num(i) + ";\n";
  // The sampling functions must come after the varyings and samplers they use and before main. One
  // is defined for every shader texture index, sampled or not.
  if (s.pixel) {
    c += "uniform vec4 u_c[" + Num(kPixelConstants) + "];\n";
    // A texture the shader reads but the stage lacks samples black.
    for (int i = 0; i < kPixelTextures; i++)
      c += "vec4 ps_sample" + Num(i) + "() { return " +
           (i < s.stages && s.stage[i].sampled ? SampleExpr(s.stage[i], i) : std::string("vec4(0.0)")) + "; }\n";
  }
  c += "void main() {\n";
  c += s.pixel ? PixelCode(s) : StageCode(s);
  // Alpha is rounded to a whole number from 0 to 255 before the comparison, matching the scale of
  // the uploaded reference. With GREATER and a reference of 128, an alpha of 0.5 rounds to 128 and
  // the pixel is discarded. The test comes before fog, which changes rgb alone.
  if (s.alphaFunc) {
    const char* op = CompareOp(s.alphaFunc);
    if (!op)
      c += "  discard;\n";
    else if (*op)
      c += std::string("  if (!(floor(cur.a * 255.0 + 0.5) ") + op + " u_alphaRef)) discard;\n";
  }
  if (s.fogMode != FOG_NONE)
    c += "  cur.rgb = mix(u_fogColor, cur.rgb, v_fog);\n";
  c += "  gl_FragColor = cur;\n}\n";
  return c;
}

// Returns 0 on failure after logging the compiler's message together with the source. On success
// the caller owns the shader and has to delete it.
GLuint Compile(GLenum type, const std::string& code)
{
  GLuint shader = glCreateShader(type);
  const char* text = code.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "gpu: shader did not compile: %s\n%s", log, code.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// ---------------------------------------------------------------- programs

struct Pipeline::Program {
  GLuint id = 0;
  Shape shape;
  // Uniform locations (-1 when the program has none).
  GLint worldView = -1, proj = -1, normal = -1, viewport = -1, fog = -1, fogColor = -1, alphaRef = -1, tfactor = -1;
  GLint ambient = -1, matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
  GLint lPos = -1, lDir = -1, lDif = -1, lSpe = -1, lAmb = -1, lAtt = -1;
  GLint pixelConstants = -1;
  GLint texMatrix[kMaxTextureStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // The state versions last uploaded.
  uint32_t transformVersion = 0, lightVersion = 0, materialVersion = 0, valueVersion = 0;
};

Pipeline::Pipeline() = default;

Pipeline::~Pipeline()
{
  Clear();
}

// Entries whose build failed have id 0 and own no GL object. Resetting current_ makes the next Use
// look up or build its program again, even if the shape version has not changed. A second call
// finds nothing to delete.
void Pipeline::Clear()
{
  for (auto& entry : programs_)
    if (entry.second->id)
      glDeleteProgram(entry.second->id);
  programs_.clear();
  current_ = nullptr;
  keyVersion_ = 0;
}

// Packs the decoded Shape, not the raw states, so that equivalent states meet in one entry. A new
// field that influences the generated text has to be added here as well. The stage count precedes
// the stage data, which keeps the variable-length parts from being mistaken for one another.
std::string Pipeline::MakeKey(const FixedState& state) const
{
  Shape s = ShapeOf(state, activeLights_);
  std::string key;
  auto put = [&key](uint32_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(state.fvf & ~uint32_t(FVF_PSIZE));
  put(uint32_t(s.lighting) | uint32_t(s.colorVertex) << 1 | uint32_t(s.specular) << 2 | uint32_t(s.localViewer) << 3 |
      uint32_t(s.normalize) << 4 | uint32_t(s.rangeFog) << 5);
  put(s.diffuseSource | s.ambientSource << 4 | s.specularSource << 8 | s.emissiveSource << 12 | s.fogMode << 16 |
      s.alphaFunc << 20);
  put(uint32_t(s.stages));
  // The shader is identified by its serial rather than by its address; 0 stands for none.
  put(s.pixel ? s.pixel->serial : 0);
  for (int i = 0; i < s.stages; i++) {
    const StageShape& g = s.stage[i];
    put(g.colorOp | g.alphaOp << 8 | g.result << 16 | uint32_t(g.kind) << 24);
    put(g.colorArg[0] | g.colorArg[1] << 8 | g.colorArg[2] << 16);
    put(g.alphaArg[0] | g.alphaArg[1] << 8 | g.alphaArg[2] << 16);
    put(g.set | g.gen << 8 | g.count << 16 | uint32_t(g.projected) << 24 | uint32_t(g.sampled) << 25);
  }
  // One byte per light goes at the end, so both the number of lights and their types in order
  // distinguish keys.
  for (uint32_t type : s.lightTypes)
    key.push_back(char(type));
  return key;
}

Pipeline::Program* Pipeline::Build(const std::string& key, const FixedState& state)
{
  auto program = std::make_unique<Program>();
  program->shape = ShapeOf(state, activeLights_);
  GLuint vs = Compile(GL_VERTEX_SHADER, VertexCode(program->shape));
  GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentCode(program->shape));
  if (vs && fs) {
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect at link time, so they have to be bound before glLinkProgram.
    // Names that the shader lacks are ignored.
    glBindAttribLocation(id, ATTR_POSITION, "a_position");
    glBindAttribLocation(id, ATTR_NORMAL, "a_normal");
    glBindAttribLocation(id, ATTR_DIFFUSE, "a_diffuse");
    glBindAttribLocation(id, ATTR_SPECULAR, "a_specular");
    for (int i = 0; i < kMaxTextureStages; i++)
      glBindAttribLocation(id, ATTR_TEX0 + GLuint(i), ("a_tex" + Num(i)).c_str());
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok) {
      program->id = id;
    } else {
      char log[2048] = {};
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      std::fprintf(stderr, "gpu: program did not link: %s\n", log);
      glDeleteProgram(id);
    }
  }
  // A shader attached to a linked program is merely marked here and goes away with the program. If
  // just one of the two compiled, this releases that one.
  if (vs)
    glDeleteShader(vs);
  if (fs)
    glDeleteShader(fs);
  Program* p = program.get();
  // Stored even when the build failed, so the same states find the entry with id 0 and are neither
  // compiled nor logged again. The pointer p stays valid because the map holds the program through
  // a unique_ptr, which rehashing does not move in memory.
  programs_[key] = std::move(program);
  if (!p->id)
    return p;
  GLuint id = p->id;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p->worldView = at("u_worldView");
  p->proj = at("u_proj");
  p->normal = at("u_normal");
  p->viewport = at("u_viewport");
  p->fog = at("u_fog");
  p->fogColor = at("u_fogColor");
  p->alphaRef = at("u_alphaRef");
  p->tfactor = at("u_tfactor");
  p->pixelConstants = at("u_c");
  p->ambient = at("u_ambient");
  p->matDiffuse = at("u_matDiffuse");
  p->matAmbient = at("u_matAmbient");
  p->matSpecular = at("u_matSpecular");
  p->matEmissive = at("u_matEmissive");
  p->matPower = at("u_matPower");
  p->lPos = at("u_lPos");
  p->lDir = at("u_lDir");
  p->lDif = at("u_lDif");
  p->lSpe = at("u_lSpe");
  p->lAmb = at("u_lAmb");
  p->lAtt = at("u_lAtt");
  // glUniform1i writes to the program in use, so this one has to be bound first. Sampler i reads
  // texture unit i; that never changes, so it is set once here and not in Upload.
  glUseProgram(id);
  for (int i = 0; i < kMaxTextureStages; i++) {
    p->texMatrix[i] = at(("u_tm" + Num(i)).c_str());
    GLint sampler = at(("u_t" + Num(i)).c_str());
    if (sampler >= 0)
      glUniform1i(sampler, i);
  }
  return p;
}

// Writes to the bound program, so p must be the one in use. A location of -1 means the linked
// program does not use that uniform, and its work is skipped.
void Pipeline::Upload(Program& p, const FixedState& st)
{
  if (p.transformVersion != st.transformVersion) {
    p.transformVersion = st.transformVersion;
    // The matrices are stored by rows for row vectors, which is the same memory layout as GL's
    // columns for column vectors. They therefore go up untransposed, and the shader writes matrix
    // * vector.
    Matrix worldView = Mul(st.world, st.view);
    if (p.worldView >= 0)
      glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    if (p.proj >= 0)
      glUniformMatrix4fv(p.proj, 1, GL_FALSE, &st.projection.m[0][0]);
    if (p.normal >= 0) {
      float normal[9];
      NormalMatrix(worldView, normal);
      glUniformMatrix3fv(p.normal, 1, GL_FALSE, normal);
    }
  }
  if (p.materialVersion != st.materialVersion) {
    p.materialVersion = st.materialVersion;
    float ambient[4];
    ColourOf(st.render[RS_AMBIENT], ambient);
    if (p.ambient >= 0)
      glUniform4fv(p.ambient, 1, ambient);
    const Material& m = st.material;
    if (p.matDiffuse >= 0)
      glUniform4fv(p.matDiffuse, 1, &m.diffuse.r);
    if (p.matAmbient >= 0)
      glUniform4fv(p.matAmbient, 1, &m.ambient.r);
    if (p.matSpecular >= 0)
      glUniform4fv(p.matSpecular, 1, &m.specular.r);
    if (p.matEmissive >= 0)
      glUniform4fv(p.matEmissive, 1, &m.emissive.r);
    if (p.matPower >= 0)
      glUniform1f(p.matPower, m.power);
  }
  if (p.lightVersion != st.lightVersion) {
    p.lightVersion = st.lightVersion;
    // The count comes from the program's shape because the shader arrays have that size. With
    // lighting off it is zero even if lights are enabled.
    size_t n = p.shape.lightTypes.size();
    if (n) {
      std::vector<float> pos(n * 4), dir(n * 4), dif(n * 4), spe(n * 4), amb(n * 4), att(n * 4);
      const Matrix& v = st.view;
      for (size_t i = 0; i < n; i++) {
        const Light& light = st.lights[size_t(activeLights_[i])];
        const Vector3& lp = light.position;
        const Vector3& ld = light.direction;
        // Into camera space: positions as points, directions as vectors.
        float px = lp.x * v.m[0][0] + lp.y * v.m[1][0] + lp.z * v.m[2][0] + v.m[3][0];
        float py = lp.x * v.m[0][1] + lp.y * v.m[1][1] + lp.z * v.m[2][1] + v.m[3][1];
        float pz = lp.x * v.m[0][2] + lp.y * v.m[1][2] + lp.z * v.m[2][2] + v.m[3][2];
        float dx = ld.x * v.m[0][0] + ld.y * v.m[1][0] + ld.z * v.m[2][0];
        float dy = ld.x * v.m[0][1] + ld.y * v.m[1][1] + ld.z * v.m[2][1];
        float dz = ld.x * v.m[0][2] + ld.y * v.m[1][2] + ld.z * v.m[2][2];
        // The shader uses the direction in dot products that must be cosines, so any scaling in
        // the light or the view is removed. A zero direction stays zero.
        float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (len > 0.0f) {
          dx /= len;
          dy /= len;
          dz /= len;
        }
        float* q = &pos[i * 4];
        q[0] = px, q[1] = py, q[2] = pz, q[3] = light.range;
        q = &dir[i * 4];
        q[0] = dx, q[1] = dy, q[2] = dz, q[3] = light.falloff;
        std::memcpy(&dif[i * 4], &light.diffuse, 16);
        std::memcpy(&spe[i * 4], &light.specular, 16);
        std::memcpy(&amb[i * 4], &light.ambient, 16);
        // Has to follow the copy of the ambient colour, which fills all four floats: the shader
        // reads just rgb of it, so the fourth slot carries the cosine of half the outer angle.
        amb[i * 4 + 3] = std::cos(light.phi * 0.5f);
        q = &att[i * 4];
        q[0] = light.attenuation0, q[1] = light.attenuation1, q[2] = light.attenuation2;
        q[3] = std::cos(light.theta * 0.5f);
      }
      GLsizei count = GLsizei(n);
      if (p.lPos >= 0)
        glUniform4fv(p.lPos, count, pos.data());
      if (p.lDir >= 0)
        glUniform4fv(p.lDir, count, dir.data());
      if (p.lDif >= 0)
        glUniform4fv(p.lDif, count, dif.data());
      if (p.lSpe >= 0)
        glUniform4fv(p.lSpe, count, spe.data());
      if (p.lAmb >= 0)
        glUniform4fv(p.lAmb, count, amb.data());
      if (p.lAtt >= 0)
        glUniform4fv(p.lAtt, count, att.data());
    }
  }
  if (p.valueVersion != st.valueVersion) {
    p.valueVersion = st.valueVersion;
    const Viewport& vp = st.viewport;
    // Sends reciprocals so that the shader multiplies instead of dividing; 640 by 480 gives 1 /
    // 640 and 1 / 480. An empty viewport sends 0 instead of infinity.
    if (p.viewport >= 0)
      glUniform4f(p.viewport, float(vp.x), float(vp.y), vp.width ? 1.0f / float(vp.width) : 0.0f,
                  vp.height ? 1.0f / float(vp.height) : 0.0f);
    if (p.fog >= 0) {
      float start = FloatOf(st.render[RS_FOGSTART]), end = FloatOf(st.render[RS_FOGEND]);
      // With start equal to end the last component is 0, so linear fog yields a factor of 0, which
      // is full fog.
      float range = end - start;
      glUniform4f(p.fog, start, end, FloatOf(st.render[RS_FOGDENSITY]), range != 0.0f ? 1.0f / range : 0.0f);
    }
    float colour[4];
    if (p.fogColor >= 0) {
      ColourOf(st.render[RS_FOGCOLOR], colour);
      glUniform3fv(p.fogColor, 1, colour);
    }
    if (p.tfactor >= 0) {
      ColourOf(st.render[RS_TEXTUREFACTOR], colour);
      glUniform4fv(p.tfactor, 1, colour);
    }
    if (p.pixelConstants >= 0)
      glUniform4fv(p.pixelConstants, kPixelConstants, &st.pixelConstants[0][0]);
    // Kept on the 0 to 255 scale because the fragment code rounds alpha to that scale before
    // comparing.
    if (p.alphaRef >= 0)
      glUniform1f(p.alphaRef, float(st.render[RS_ALPHAREF] & 0xFF));
    for (int i = 0; i < kMaxTextureStages; i++)
      if (p.texMatrix[i] >= 0)
        glUniformMatrix4fv(p.texMatrix[i], 1, GL_FALSE, &st.texture[i].m[0][0]);
  }
}

bool Pipeline::Use(const FixedState& state)
{
  // The light list is rebuilt here and nowhere else, so enabling or disabling a light has to raise
  // shapeVersion as well as lightVersion. Swapping one light for another of the same type keeps
  // the key, yet changes the indices that Upload reads.
  if (keyVersion_ != state.shapeVersion || !current_) {
    keyVersion_ = state.shapeVersion;
    activeLights_.clear();
    for (size_t i = 0; i < state.enabled.size(); i++)
      if (state.enabled[i])
        activeLights_.push_back(int(i));
    // Must follow the rebuilding of the light list, since both MakeKey and Build decode the shape
    // from it.
    std::string key = MakeKey(state);
    auto found = programs_.find(key);
    Program* program = found != programs_.end() ? found->second.get() : Build(key, state);
    // The program is bound just when it changes, so with an unchanged shape this relies on the
    // earlier binding still being in place. A failed build becomes current too but leaves GL's
    // binding as it was, and the check below then returns false.
    if (program != current_) {
      current_ = program;
      if (program->id)
        glUseProgram(program->id);
    }
  }
  if (!current_->id)
    return false;
  Upload(*current_, state);
  return true;
}

}  // namespace platform::gpu::gl
