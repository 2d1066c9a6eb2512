/*
 * Wraps the platform's adapter and device so that a test can read what the engine asked of them
 * and make chosen calls fail. UseRecordingAdapter stores the plan and installs a factory; the
 * adapter built by it wraps the devices it creates, and all of them write to the same plan. A call
 * first consults the plan's hook, if it has one, then may add a log line, then goes to the inner
 * object. The plan is borrowed, so it must outlive the adapter and its devices.
 */
#include "tests/base/gfx/recording_device.hpp"

#include "base/gfx/device_context.hpp"

#include <cstdio>

using namespace platform::gpu;

namespace {

// Read when an adapter is made. Existing adapters and devices keep their own pointer and do not
// follow a later change.
RecordingPlan* gPlan = nullptr;

// The fixed uint32_t parameters turn enums and bools into what %u and %x expect, and printf
// ignores arguments the format does not use. Three values are the limit, so longer lines are
// joined from two calls. Text beyond 127 characters is cut.
std::string Text(const char* format, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0)
{
  char line[128];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

// Forwards the whole device interface and logs only part of it. Surfaces, textures, buffers and
// shaders are the inner device's own objects, not wrapped, so they can be passed back to it as
// they are. A new override that wrapped one would have to unwrap it in each call that takes it.
class RecordingDevice final : public Device {
public:
  RecordingDevice(Device* inner, RecordingPlan* plan) : inner_(inner), plan_(plan) {}
  // There is no reference count here: one call gives up the inner device and destroys the wrapper.
  void Release() override
  {
    inner_->Release();
    delete this;
  }
  Result TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
  Result Reset(PresentParams& params) override
  {
    // An empty hook means no fault. The hook sees the requested size, before the inner device can
    // change params.
    Result fault = plan_->resetFault ? plan_->resetFault(params.backBufferWidth, params.backBufferHeight) : OK;
    // Gives "Reset 800x600", or "Reset 800x600 refused" when the hook fails it. A failure of the
    // inner device is returned but not marked in the line.
    plan_->log.push_back(Text("Reset %ux%u", params.backBufferWidth, params.backBufferHeight) +
                         (Failed(fault) ? " refused" : ""));
    // After a refusal the inner device never hears of the reset and keeps its state.
    return Failed(fault) ? fault : inner_->Reset(params);
  }
  Result Present(const Rect* source, const Rect* dest) override
  {
    // The line holds left, top, right and bottom of the target, or just the word when there is
    // none; the source rectangle is not noted. Coordinates print unsigned, so -1 appears as
    // 4294967295.
    plan_->log.push_back(dest ? Text("Present %u %u", uint32_t(dest->left), uint32_t(dest->top)) +
                                    Text(" %u %u", uint32_t(dest->right), uint32_t(dest->bottom))
                              : "Present");
    return inner_->Present(source, dest);
  }
  void GetDeviceCaps(Caps& caps) override { inner_->GetDeviceCaps(caps); }
  Result GetBackBuffer(Surface** surface) override { return inner_->GetBackBuffer(surface); }
  Result GetDepthStencilSurface(Surface** surface) override { return inner_->GetDepthStencilSurface(surface); }
  Result GetFrontBufferData(Surface* dest) override { return inner_->GetFrontBufferData(dest); }
  Result CreateTexture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       Texture** texture) override
  {
    // A refusal looks like a full video memory and leaves a null pointer. It adds no log line, so
    // a test has to count refusals in its hook.
    if (plan_->refuseTexture && plan_->refuseTexture(format, usage)) {
      *texture = nullptr;
      return ERR_OUTOFVIDEOMEMORY;
    }
    return inner_->CreateTexture(w, h, levels, usage, format, pool, texture);
  }
  Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                           CubeTexture** texture) override
  {
    return inner_->CreateCubeTexture(edge, levels, usage, format, pool, texture);
  }
  Result CreateOffscreenPlainSurface(uint32_t w, uint32_t h, Format format, Pool pool, Surface** surface) override
  {
    return inner_->CreateOffscreenPlainSurface(w, h, format, pool, surface);
  }
  Result CreateDepthStencilSurface(uint32_t w, uint32_t h, Format format, Surface** surface) override
  {
    plan_->log.push_back(Text("CreateDepthStencilSurface %ux%u", w, h));
    return inner_->CreateDepthStencilSurface(w, h, format, surface);
  }
  Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) override
  {
    // The usage is in hexadecimal without a prefix: 0x208 prints as 208.
    plan_->log.push_back(Text("CreateVertexBuffer %u usage %x pool %u", length, usage, pool));
    return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer);
  }
  Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer) override
  {
    return inner_->CreateIndexBuffer(length, usage, format, pool, buffer);
  }
  Result SetRenderTarget(uint32_t index, Surface* surface) override
  {
    return inner_->SetRenderTarget(index, surface);
  }
  Result SetDepthStencilSurface(Surface* surface) override
  {
    // Both lines start alike, so Lines("SetDepthStencilSurface") returns the unbinding calls as
    // well.
    plan_->log.push_back(surface ? "SetDepthStencilSurface" : "SetDepthStencilSurface none");
    return inner_->SetDepthStencilSurface(surface);
  }
  Result SetViewport(const Viewport& v) override
  {
    // In the order x, y, width, height, unlike the edges that Present logs.
    plan_->log.push_back(Text("SetViewport %u %u", v.x, v.y) + Text(" %u %u", v.width, v.height));
    return inner_->SetViewport(v);
  }
  Result Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override
  {
    // The colour has eight digits, as in "Clear 1 ff000000"; depth and stencil values are not
    // noted.
    plan_->log.push_back(Text("Clear %u %08x", flags, colour));
    return inner_->Clear(flags, colour, z, stencil);
  }
  Result BeginScene() override
  {
    plan_->log.push_back("BeginScene");
    return inner_->BeginScene();
  }
  Result EndScene() override
  {
    plan_->log.push_back("EndScene");
    return inner_->EndScene();
  }
  Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                     uint32_t filter) override
  {
    plan_->log.push_back("StretchRect");
    return inner_->StretchRect(source, sourceRect, dest, destRect, filter);
  }
  Result ColorFill(Surface* surface, const Rect* rect, uint32_t colour) override
  {
    return inner_->ColorFill(surface, rect, colour);
  }
  Result SetTransform(TransformType type, const Matrix& matrix) override { return inner_->SetTransform(type, matrix); }
  Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t registers) override
  {
    return inner_->SetVertexShaderConstantF(first, data, registers);
  }
  Result SetMaterial(const Material& material) override { return inner_->SetMaterial(material); }
  Result SetLight(uint32_t index, const Light& light) override
  {
    // State calls are logged on request, as they would otherwise crowd out the frame's other
    // lines. The flag is read on each call, so a test can switch it on for just the part it looks
    // at.
    if (plan_->noteStates)
      plan_->log.push_back(Text("SetLight %u type %u", index, light.type));
    return inner_->SetLight(index, light);
  }
  Result LightEnable(uint32_t index, bool enable) override
  {
    if (plan_->noteStates)
      plan_->log.push_back(Text("LightEnable %u %u", index, enable));
    return inner_->LightEnable(index, enable);
  }
  Result SetRenderState(RenderState state, uint32_t value) override
  {
    if (plan_->noteStates)
      plan_->log.push_back(Text("SetRenderState %u %08x", state, value));
    return inner_->SetRenderState(state, value);
  }
  Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override
  {
    if (plan_->noteStates)
      plan_->log.push_back(Text("SetTextureStageState %u %u %u", stage, state, value));
    return inner_->SetTextureStageState(stage, state, value);
  }
  Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override
  {
    if (plan_->noteStates)
      plan_->log.push_back(Text("SetSamplerState %u %u %u", sampler, state, value));
    return inner_->SetSamplerState(sampler, state, value);
  }
  Result SetTexture(uint32_t stage, BaseTexture* texture) override { return inner_->SetTexture(stage, texture); }
  Result CreatePixelShader(const uint32_t* tokens, PixelShader** shader) override
  {
    return inner_->CreatePixelShader(tokens, shader);
  }
  Result SetPixelShader(PixelShader* shader) override { return inner_->SetPixelShader(shader); }
  Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t registers) override
  {
    return inner_->SetPixelShaderConstantF(first, data, registers);
  }
  Result SetFVF(uint32_t fvf) override { return inner_->SetFVF(fvf); }
  Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override
  {
    return inner_->SetStreamSource(stream, buffer, offset, stride);
  }
  Result SetIndices(IndexBuffer* buffer) override { return inner_->SetIndices(buffer); }
  Result DrawIndexedPrimitive(PrimitiveType type, int32_t base, uint32_t minIndex, uint32_t vertices,
                              uint32_t start, uint32_t primitives) override
  {
    // The base is signed but prints unsigned: -4 reads 4294967292. The smallest index is passed on
    // without being noted.
    plan_->log.push_back(Text("DrawIndexedPrimitive %u base %u", type, uint32_t(base)) +
                         Text(" vertices %u start %u count %u", vertices, start, primitives));
    return inner_->DrawIndexedPrimitive(type, base, minIndex, vertices, start, primitives);
  }
  Result DrawPrimitive(PrimitiveType type, uint32_t start, uint32_t primitives) override
  {
    plan_->log.push_back(Text("DrawPrimitive %u start %u count %u", type, start, primitives));
    return inner_->DrawPrimitive(type, start, primitives);
  }
  void ForceDeviceLost(int lostChecks) override { inner_->ForceDeviceLost(lostChecks); }
  const char* RendererName() override { return inner_->RendererName(); }

private:
  // Private, so that Release is the way to end the object and it cannot live on the stack.
  ~RecordingDevice() override = default;
  // Owned: released once, in Release.
  Device* inner_;
  // Borrowed from the test and never freed here.
  RecordingPlan* plan_;
};

// Answers format questions and creates devices, with the plan able to refuse either. Devices do
// not refer back to it, so releasing the adapter leaves their wrappers and plan pointers alone.
class RecordingAdapter final : public Adapter {
public:
  RecordingAdapter(Adapter* inner, RecordingPlan* plan) : inner_(inner), plan_(plan) {}
  void Release() override
  {
    inner_->Release();
    delete this;
  }
  Result GetDisplayMode(DisplayMode& mode) override { return inner_->GetDisplayMode(mode); }
  Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) override
  {
    // The refusal depends on format and usage, not on the resource type, and is not logged.
    if (plan_->refuseFormat && plan_->refuseFormat(format, usage))
      return ERR_NOTAVAILABLE;
    return inner_->CheckDeviceFormat(adapterFormat, usage, type, format);
  }
  Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat, Format depthFormat) override
  {
    return inner_->CheckDepthStencilMatch(adapterFormat, targetFormat, depthFormat);
  }
  Result CreateDevice(uint32_t flags, PresentParams& params, Device** device) override
  {
    // Compares the whole value: hardware processing combined with another flag would be logged as
    // software.
    const char* kind = flags == CREATE_HARDWARE_VERTEXPROCESSING ? "hardware" : "software";
    Result fault = plan_->createFault ? plan_->createFault(params.backBufferWidth, params.backBufferHeight) : OK;
    // Logged before the attempt, for example "CreateDevice 1024x768 hardware refused", so retries
    // at other sizes show up in order.
    plan_->log.push_back(Text("CreateDevice %ux%u ", params.backBufferWidth, params.backBufferHeight) + kind +
                         (Failed(fault) ? " refused" : ""));
    if (Failed(fault)) {
      *device = nullptr;
      return fault;
    }
    // Held in a local, so that the caller receives only the wrapper.
    Device* inner = nullptr;
    Result result = inner_->CreateDevice(flags, params, &inner);
    if (Failed(result))
      return result;
    // Counts devices that really came into being, while the log also holds refused and failed
    // attempts.
    plan_->creations++;
    *device = new RecordingDevice(inner, plan_);
    return OK;
  }

private:
  ~RecordingAdapter() override = default;
  Adapter* inner_;
  RecordingPlan* plan_;
};

}  // namespace

// Returns copies in the order of the calls. An empty prefix matches the whole log, and a line
// shorter than the prefix never matches.
std::vector<std::string> RecordingPlan::Lines(const std::string& prefix) const
{
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.compare(0, prefix.size(), prefix) == 0)
      lines.push_back(line);
  return lines;
}

// The factory takes no arguments, so the plan has to reach it through gPlan.
Adapter* MakeRecordingAdapter()
{
  return new RecordingAdapter(CreateAdapter(), gPlan);
}

// Takes effect for adapters made afterwards. A null plan removes the factory; adapters made
// earlier still write to their old plan, so release them before it goes away.
void UseRecordingAdapter(RecordingPlan* plan)
{
  gPlan = plan;
  sSetAdapterFactory(plan ? MakeRecordingAdapter : nullptr);
}
