/*
 * Draws Direct3D 9 style calls through an OpenGL 3.3 core context. State calls only store values
 * in the shared DeviceState; DrawPrimitive turns them into GL settings and shader uniforms just
 * before drawing. Drawing goes to an off-screen framebuffer of the back buffer's size, which
 * Present copies to the window. Textures and vertex buffers upload from memory copies. The order
 * is create, CreateDevice, then scenes and Present; after a failed Reset, drawing and clearing do
 * nothing until a Reset succeeds. The device's context must be current for the GL calls.
 */
#include "platform/GlGraphicsDevice.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ClientMapping.h"
#include "platform/GlTranslation.h"
#include "platform/MemoryTexture.h"
#include "platform/MemoryVertexBuffer.h"
#include "platform/Window.h"

namespace platform {

namespace {

// What the adapter reports as video memory left: a fixed budget less the textures made.
constexpr std::uint64_t textureMemoryBudget = 512ull * 1024 * 1024;

// The locations 0, 1 and 2 are the attribute numbers that initialise enables and DrawPrimitive
// points into the vertex buffer; change them together.
const char* const vertexShaderSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
  gl_Position = uMatrix * vec4(aPosition, 1.0);
  vColor = aColor;
  vTexCoord = aTexCoord;
}
)";

// Texture stage 0 of the fixed-function pipeline. Operation and argument numbers are Direct3D's.
const char* const fragmentShaderSource = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform vec4 uFactor;
uniform int uColorOp;
uniform int uColorArg1;
uniform int uColorArg2;
uniform int uAlphaOp;
uniform int uAlphaArg1;
uniform int uAlphaArg2;
uniform int uAlphaFunc;
uniform float uAlphaRef;
out vec4 fragColor;

vec4 argument(int arg, vec4 texel) {
  int select = arg & 15;
  vec4 value = select == 2 ? texel : select == 3 ? uFactor : vColor;
  if ((arg & 16) != 0) value = vec4(1.0) - value;
  if ((arg & 32) != 0) value = vec4(value.a);
  return value;
}

vec4 operate(int op, vec4 a, vec4 b) {
  if (op == 1) return vColor;
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 5) return min(a * b * 2.0, vec4(1.0));
  if (op == 6) return min(a * b * 4.0, vec4(1.0));
  if (op == 7) return min(a + b, vec4(1.0));
  if (op == 8) return clamp(a + b - 0.5, 0.0, 1.0);
  if (op == 10) return max(a - b, vec4(0.0));
  return a * b;
}

bool alphaPasses(float alpha) {
  float a = floor(alpha * 255.0 + 0.5);
  if (uAlphaFunc == 1) return false;
  if (uAlphaFunc == 2) return a < uAlphaRef;
  if (uAlphaFunc == 3) return a == uAlphaRef;
  if (uAlphaFunc == 4) return a <= uAlphaRef;
  if (uAlphaFunc == 5) return a > uAlphaRef;
  if (uAlphaFunc == 6) return a != uAlphaRef;
  if (uAlphaFunc == 7) return a >= uAlphaRef;
  return true;
}

void main() {
  vec4 texel = texture(uTexture, vTexCoord);
  vec4 color;
  if (uColorOp == 1) {
    color = vColor;
  } else {
    color.rgb = operate(uColorOp, argument(uColorArg1, texel), argument(uColorArg2, texel)).rgb;
    color.a = operate(uAlphaOp, argument(uAlphaArg1, texel), argument(uAlphaArg2, texel)).a;
  }
  if (!alphaPasses(color.a)) discard;
  fragColor = color;
}
)";

// The four channels of a colour as OpenGL takes them: red, green, blue, alpha, each 0 to 1.
struct ColorComponents {
  float rgba[4];
};

// D3DCOLOR packs alpha, red, green and blue from the top byte down. 0x80ff0000 becomes red 1,
// green 0, blue 0 and alpha 128 / 255, about 0.5.
ColorComponents componentsOf(D3DCOLOR color) {
  return ColorComponents{{static_cast<float>((color >> 16) & 0xff) / 255.0f,
                          static_cast<float>((color >> 8) & 0xff) / 255.0f, static_cast<float>(color & 0xff) / 255.0f,
                          static_cast<float>(color >> 24) / 255.0f}};
}

// Cuts the text to fit and terminates it whenever size is not 0; a null source gives an empty
// string.
void copyString(char* destination, std::size_t size, const char* source) {
  std::snprintf(destination, size, "%s", source ? source : "");
}

// A null from OpenGL becomes an empty text, because the callers build strings from the result and
// walk it up to its terminator.
const char* glString(const GlFunctions& gl, GLenum name) {
  const GLubyte* text = gl.glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// PCI vendor of the renderer, from the vendor string the driver gives.
DWORD vendorIdOf(const std::string& vendor) {
  std::string lower = vendor;
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII text.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("nvidia") != std::string::npos) return 0x10de;
  // The space after "ati" matters: without it the "ati" inside "Corporation" would match, and
  // "Intel Corporation" would be taken for this vendor.
  if (lower.find("amd") != std::string::npos || lower.find("ati ") != std::string::npos) return 0x1002;
  if (lower.find("intel") != std::string::npos) return 0x8086;
  return 0;
}

// The first four numbers of a version text ("4.5 (Core Profile) Mesa 22.3.6"), one per 16-bit word.
std::int64_t driverVersionOf(const char* text) {
  // For the text above, the digit runs 4, 5, 22 and 3 are taken and the final 6 is left, giving
  // 0x0004000500160003. Numbers that are not found stay 0.
  std::uint64_t words[4] = {0, 0, 0, 0};
  int found = 0;
  for (const char* at = text; *at && found < 4;) {
    if (*at >= '0' && *at <= '9') {
      // The whole run of digits is consumed, but its value stops at 0xffff so that it fits its
      // word and cannot spill into the next one when packed.
      std::uint64_t value = 0;
      while (*at >= '0' && *at <= '9') value = std::min<std::uint64_t>(0xffff, value * 10 + (*at++ - '0'));
      words[found++] = value;
    } else {
      ++at;
    }
  }
  return static_cast<std::int64_t>((words[0] << 48) | (words[1] << 32) | (words[2] << 16) | words[3]);
}

// A stable identifier of the renderer: FNV-1a of its name spread over the GUID.
GUID deviceGuidOf(const std::string& name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
  // The second half is computed from the first hash, not from the name again. Names with equal
  // hashes therefore get equal GUIDs.
  std::uint64_t second = (hash ^ 0x9e3779b97f4a7c15ull) * 0x100000001b3ull;
  GUID guid{};
  guid.Data1 = static_cast<std::uint32_t>(hash >> 32);
  guid.Data2 = static_cast<std::uint16_t>(hash >> 16);
  guid.Data3 = static_cast<std::uint16_t>(hash);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<std::uint8_t>(second >> (8 * i));
  return guid;
}

// Returns the shader's name, or 0 with the compiler's log in error. A shader that fails is deleted
// here, so the caller has nothing to clean up for it.
GLuint compileShader(const GlFunctions& gl, GLenum kind, const char* source, std::string* error) {
  GLuint shader = gl.glCreateShader(kind);
  gl.glShaderSource(shader, 1, &source, nullptr);
  gl.glCompileShader(shader);
  GLint compiled = GL_FALSE;
  gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  char log[1024] = {};
  gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  if (error) *error = std::string("shader compilation failed: ") + log;
  gl.glDeleteShader(shader);
  return 0;
}

}  // namespace

// ---- Resources -------------------------------------------------------------------------------------

class GlGraphicsDevice::Texture : public MemoryTexture {
 public:
  // Creates the GL texture and fills it at once from the memory copy, which the base class must
  // have set up by then. Later changes arrive through pixelsChanged.
  Texture(GlGraphicsDevice& owner, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool)
      : MemoryTexture(&owner, width, height, format, usage, pool), owner(owner), gl(owner.gl) {
    owner.textureBytes += sizeInBytes();
    glTextureFormatOf(format, &glFormat);
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is ever supplied. OpenGL's default maximum level would make the texture
    // incomplete under a mipmapping filter.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Formats without alpha must read as opaque, whatever the unused bits hold.
    if (glFormat.opaque) gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Rows are packed without padding. A 16-bit texture 3 pixels wide has 6-byte rows, but
    // OpenGL's default alignment of 4 would step 8 bytes and skew the picture.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, glFormat.internalFormat, static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), 0, glFormat.format, glFormat.type, pixels());
  }
  ~Texture() override {
    // Without a device the GL name has already been given up through releaseDeviceObjects and the
    // owner may be gone, so neither is touched.
    if (!device()) return;
    gl.glDeleteTextures(1, &name);
    // Gives the bytes back to the budget; the min keeps the unsigned counter from wrapping below
    // 0.
    owner.textureBytes -= std::min(owner.textureBytes, sizeInBytes());
  }
  GLuint glName() const { return name; }

 protected:
  // Uploads just the changed rectangle, whose right and bottom edges are exclusive.
  void pixelsChanged(const RECT& rect) override {
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The row length, counted in pixels, tells OpenGL to step over the full texture width between
    // the rows of a narrower rectangle.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(width()));
    // First changed pixel. In a 16-bit texture 64 pixels wide the pitch is 128, so left 4 and top
    // 2 start at 2 * 128 + 4 * 2 = 264.
    const std::uint8_t* first = pixels() + static_cast<std::size_t>(rect.top) * pitch() +
                                static_cast<std::size_t>(rect.left) * bytesPerPixel(format());
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       glFormat.format, glFormat.type, first);
    // Put back to 0, because this setting belongs to the context and would distort later uploads
    // of other widths.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  void releaseDeviceObjects() override { gl.glDeleteTextures(1, &name); }

 private:
  std::uint64_t sizeInBytes() const { return static_cast<std::uint64_t>(pitch()) * height(); }

  GlGraphicsDevice& owner;
  const GlFunctions& gl;
  GlTextureFormat glFormat{};
  GLuint name = 0;
};

class GlGraphicsDevice::VertexBuffer : public MemoryVertexBuffer {
 public:
  // Allocates the GL buffer at its full length from the memory copy, so that partial updates later
  // have a store to write into.
  VertexBuffer(GlGraphicsDevice& owner, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
      : MemoryVertexBuffer(&owner, length, usage, fvf, pool), gl(owner.gl) {
    gl.glGenBuffers(1, &name);
    gl.glBindBuffer(GL_ARRAY_BUFFER, name);
    gl.glBufferData(GL_ARRAY_BUFFER, length, bytes(), GL_DYNAMIC_DRAW);
  }
  ~VertexBuffer() override {
    // The same rule as for textures: with the device gone, the name is no longer this object's to
    // delete.
    if (device()) gl.glDeleteBuffers(1, &name);
  }
  GLuint glName() const { return name; }

 protected:
  // Brings the GL buffer up to date after a write to the memory copy. With discard the whole
  // buffer is sent, not just the range given.
  void bytesChanged(UINT offset, UINT size, bool discard) override {
    gl.glBindBuffer(GL_ARRAY_BUFFER, name);
    if (discard) {
      // A fresh store, so the driver need not wait for draws still reading the old one.
      gl.glBufferData(GL_ARRAY_BUFFER, length(), bytes(), GL_DYNAMIC_DRAW);
    } else {
      // The same offset applies on both sides, as the GL buffer mirrors the memory copy byte for
      // byte.
      gl.glBufferSubData(GL_ARRAY_BUFFER, offset, size, bytes() + offset);
    }
  }
  void releaseDeviceObjects() override { gl.glDeleteBuffers(1, &name); }

 private:
  const GlFunctions& gl;
  GLuint name = 0;
};

// ---- Construction ----------------------------------------------------------------------------------

namespace {
// Keeps the GL driver's modules loaded until the process ends, so that what they hold at exit can
// still be named (and told apart from our own memory) by leak reports.
void pinDriverModules() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD makes this act only on modules that are already loaded, and RTLD_NODELETE
        // marks them as staying. The returned handle is not needed for that, so it is dropped.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // A non-zero result would end the walk before the remaining modules are seen.
        return 0;
      },
      nullptr);
}
}  // namespace

// Makes the context for the window and a device around it. Null with a reason in error when the
// context, a function or a shader cannot be had.
std::unique_ptr<GlGraphicsDevice> GlGraphicsDevice::create(Window& window, std::string* error) {
  // SDL reads these attributes when it creates the context, so they have to be set before that
  // call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext context = SDL_GL_CreateContext(window.sdlWindow());
  // Runs after context creation, because that is what loads the driver's modules.
  pinDriverModules();
  if (!context) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // From here the device owns the context: if initialise fails, its destructor deletes it.
  std::unique_ptr<GlGraphicsDevice> device(new GlGraphicsDevice(window, context));
  if (!device->initialise(error)) return nullptr;
  return device;
}

// Makes no OpenGL call, since the function table is still empty; initialise does the rest.
GlGraphicsDevice::GlGraphicsDevice(Window& window, SDL_GLContext context) : window(window), context(context) {}

GlGraphicsDevice::~GlGraphicsDevice() {
  // Deletions act on the current context, and another one may have been made current since.
  SDL_GL_MakeCurrent(window.sdlWindow(), context);
  // If loading failed, some function pointers may be null, so no GL function is called and only
  // the context goes.
  if (functionsLoaded) {
    // Resources that outlive the device must give up their GL objects while the context still
    // exists. The deletions after it ignore the name 0, so a device that stopped halfway through
    // initialise passes here too.
    detachResources();
    gl.glDeleteProgram(program);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteSamplers(1, &sampler);
    gl.glDeleteTextures(1, &whiteTexture);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteRenderbuffers(1, &colorBuffer);
  }
  SDL_GL_DeleteContext(context);
}

// Sets up what lasts for the device's whole life: functions, shader program, vertex array, sampler
// and adapter data. The back buffer comes later, with CreateDevice.
bool GlGraphicsDevice::initialise(std::string* error) {
  std::string missing;
  if (!gl.load(&SDL_GL_GetProcAddress, &missing)) {
    if (error) *error = "OpenGL function missing: " + missing;
    return false;
  }
  // Set as soon as loading succeeds, so that the destructor cleans up even if a later step fails.
  functionsLoaded = true;
  GLuint vertexShader = compileShader(gl, GL_VERTEX_SHADER, vertexShaderSource, error);
  // The fragment shader is compiled only after the vertex shader succeeded, which keeps the first
  // error message from being overwritten.
  GLuint fragmentShader = vertexShader ? compileShader(gl, GL_FRAGMENT_SHADER, fragmentShaderSource, error) : 0;
  if (!fragmentShader) {
    if (vertexShader) gl.glDeleteShader(vertexShader);
    return false;
  }
  program = gl.glCreateProgram();
  gl.glAttachShader(program, vertexShader);
  gl.glAttachShader(program, fragmentShader);
  gl.glLinkProgram(program);
  // An attached shader is only marked here; OpenGL frees it together with the program.
  gl.glDeleteShader(vertexShader);
  gl.glDeleteShader(fragmentShader);
  GLint linked = GL_FALSE;
  gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[1024] = {};
    gl.glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    return false;
  }
  gl.glUseProgram(program);
  // The texture always comes from unit 0, so this uniform is set once. The locations below stay
  // fixed after linking and are looked up once for use at each draw.
  gl.glUniform1i(gl.glGetUniformLocation(program, "uTexture"), 0);
  uniforms.matrix = gl.glGetUniformLocation(program, "uMatrix");
  uniforms.factor = gl.glGetUniformLocation(program, "uFactor");
  uniforms.colorOp = gl.glGetUniformLocation(program, "uColorOp");
  uniforms.colorArg1 = gl.glGetUniformLocation(program, "uColorArg1");
  uniforms.colorArg2 = gl.glGetUniformLocation(program, "uColorArg2");
  uniforms.alphaOp = gl.glGetUniformLocation(program, "uAlphaOp");
  uniforms.alphaArg1 = gl.glGetUniformLocation(program, "uAlphaArg1");
  uniforms.alphaArg2 = gl.glGetUniformLocation(program, "uAlphaArg2");
  uniforms.alphaFunc = gl.glGetUniformLocation(program, "uAlphaFunc");
  uniforms.alphaRef = gl.glGetUniformLocation(program, "uAlphaRef");

  // The core profile draws only with a vertex array bound. This one stays bound, with its three
  // attributes enabled; DrawPrimitive changes just their pointers.
  gl.glGenVertexArrays(1, &vertexArray);
  gl.glBindVertexArray(vertexArray);
  for (GLuint attribute = 0; attribute < 3; ++attribute) gl.glEnableVertexAttribArray(attribute);
  gl.glGenSamplers(1, &sampler);
  // A sampler object overrides the texture's own filter and address settings. That matches
  // Direct3D, where these belong to the stage and not to the texture.
  gl.glBindSampler(0, sampler);
  gl.glActiveTexture(GL_TEXTURE0);

  // What a stage without a texture reads.
  const std::uint32_t white = 0xffffffffu;
  // One white pixel: a stage that modulates texture with diffuse then yields 1 * diffuse, the
  // plain vertex colour.
  gl.glGenTextures(1, &whiteTexture);
  gl.glBindTexture(GL_TEXTURE_2D, whiteTexture);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);

  // There is no depth buffer. The scissor test stays off except inside Clear, and other code
  // counts on that.
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize);
  readAdapter();
  return true;
}

// Gathers the adapter answers once: identifier, caps, desktop mode and mode list. It needs the GL
// functions, so initialise calls it last, and later changes of display are not picked up.
void GlGraphicsDevice::readAdapter() {
  std::string vendor = glString(gl, GL_VENDOR);
  std::string renderer = glString(gl, GL_RENDERER);
  const char* version = glString(gl, GL_VERSION);
  const char* videoDriver = SDL_GetCurrentVideoDriver();
  // SDL returns a negative index on failure; the first display is used then.
  int display = std::max(0, SDL_GetWindowDisplayIndex(window.sdlWindow()));

  std::string driver = std::string("OpenGL ") + version + " (" + (videoDriver ? videoDriver : "unknown") + ")";
  copyString(identifier.Driver, sizeof identifier.Driver, driver.c_str());
  copyString(identifier.Description, sizeof identifier.Description, (vendor + " " + renderer).c_str());
  copyString(identifier.DeviceName, sizeof identifier.DeviceName, SDL_GetDisplayName(display));
  identifier.DriverVersion = driverVersionOf(version);
  identifier.VendorId = vendorIdOf(vendor);
  identifier.DeviceIdentifier = deviceGuidOf(vendor + renderer);

  GLint maxTextureSize = 0;
  gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  // At least 1, so the caps never describe a texture size of 0 if the query stores nothing.
  caps = describeDeviceCaps(static_cast<DWORD>(std::max(1, maxTextureSize)));

  std::vector<DisplayModeList::SourceMode> sourceModes;
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0)
      sourceModes.push_back({mode.w, mode.h, mode.refresh_rate, mode.format});
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
    // The desktop mode is added even when the enumeration already gave it; DisplayModeList removes
    // the duplicate.
    sourceModes.push_back({desktop.w, desktop.h, desktop.refresh_rate, desktop.format});
    D3DFORMAT format = DisplayModeList::displayFormatOf(desktop.format);
    // A desktop format without a Direct3D match is reported as X8R8G8B8, so a windowed back buffer
    // that asks for the desktop's format still gets a usable one.
    desktopMode = D3DDISPLAYMODE{static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                                 static_cast<UINT>(std::max(0, desktop.refresh_rate)),
                                 format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : format};
  }
  modes = DisplayModeList(sourceModes);
}

// ---- Adapter ---------------------------------------------------------------------------------------

HRESULT GlGraphicsDevice::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* out) {
  if (adapter != D3DADAPTER_DEFAULT || !out) return D3DERR_INVALIDCALL;
  *out = identifier;
  return D3D_OK;
}

HRESULT GlGraphicsDevice::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* out) {
  if (adapter != D3DADAPTER_DEFAULT || !out) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  *out = caps;
  return D3D_OK;
}

UINT GlGraphicsDevice::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  return adapter == D3DADAPTER_DEFAULT ? modes.count(format) : 0;
}

HRESULT GlGraphicsDevice::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
  if (adapter != D3DADAPTER_DEFAULT || !out) return D3DERR_INVALIDCALL;
  // Two failures are kept apart: a format with no modes is not available, while an index past the
  // last mode is an invalid call.
  if (modes.count(format) == 0) return D3DERR_NOTAVAILABLE;
  return modes.get(format, mode, out) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
  // A width of 0 means that the desktop mode could not be read.
  if (adapter != D3DADAPTER_DEFAULT || !out || desktopMode.Width == 0) return D3DERR_INVALIDCALL;
  *out = desktopMode;
  return D3D_OK;
}

// ---- Presentation ----------------------------------------------------------------------------------

HRESULT GlGraphicsDevice::CreateDevice(UINT adapter, D3DDEVTYPE type, DWORD, D3DPRESENT_PARAMETERS* parameters) {
  // Works once per device; later changes go through Reset.
  if (created || adapter != D3DADAPTER_DEFAULT || !parameters) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  HRESULT result = applyPresentation(*parameters);
  // created is still false on failure, so the caller may try again with other parameters.
  if (FAILED(result)) return result;
  created = true;
  return D3D_OK;
}

HRESULT GlGraphicsDevice::TestCooperativeLevel() {
  if (!created) return D3DERR_INVALIDCALL;
  return needsReset ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT GlGraphicsDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
  // Refused inside a scene, because the back buffer being drawn to would be replaced.
  if (!created || inScene || !parameters) return D3DERR_INVALIDCALL;
  HRESULT result = applyPresentation(*parameters);
  // A failed Reset marks the device, and Present and TestCooperativeLevel report it until another
  // Reset succeeds.
  needsReset = FAILED(result);
  return result;
}

// Builds the back buffer for CreateDevice and Reset. Sizes and format filled in here are written
// to the caller's structure, so the caller sees what was chosen, even if a later check fails.
HRESULT GlGraphicsDevice::applyPresentation(D3DPRESENT_PARAMETERS& parameters) {
  if (parameters.Windowed) {
    // As Direct3D: a zero size takes the window's, an unknown format the desktop's.
    int width, height;
    window.getClientSize(&width, &height);
    if (parameters.BackBufferWidth == 0) parameters.BackBufferWidth = static_cast<UINT>(std::max(1, width));
    if (parameters.BackBufferHeight == 0) parameters.BackBufferHeight = static_cast<UINT>(std::max(1, height));
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) parameters.BackBufferFormat = desktopMode.Format;
  }
  // After the windowed defaults a zero size can only come from a full-screen request, which must
  // name its own. A back buffer count of 0 or 1 is accepted; an automatic depth buffer is not.
  if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 ||
      parameters.BackBufferWidth > static_cast<UINT>(maxRenderbufferSize) ||
      parameters.BackBufferHeight > static_cast<UINT>(maxRenderbufferSize) ||
      !isBackBufferFormat(parameters.BackBufferFormat) || parameters.BackBufferCount > 1 ||
      parameters.EnableAutoDepthStencil)
    return D3DERR_INVALIDCALL;

  // The new framebuffer is made and checked before the old one is touched, so a failure leaves the
  // old one in place.
  GLuint newFramebuffer = 0, newColorBuffer = 0;
  gl.glGenRenderbuffers(1, &newColorBuffer);
  gl.glBindRenderbuffer(GL_RENDERBUFFER, newColorBuffer);
  gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(parameters.BackBufferWidth),
                           static_cast<GLsizei>(parameters.BackBufferHeight));
  gl.glGenFramebuffers(1, &newFramebuffer);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, newFramebuffer);
  gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, newColorBuffer);
  if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Binds the previous framebuffer again before the new one is deleted.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glDeleteFramebuffers(1, &newFramebuffer);
    gl.glDeleteRenderbuffers(1, &newColorBuffer);
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  // On the first call both old names are 0, which OpenGL ignores.
  gl.glDeleteFramebuffers(1, &framebuffer);
  gl.glDeleteRenderbuffers(1, &colorBuffer);
  framebuffer = newFramebuffer;
  colorBuffer = newColorBuffer;
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.glClear(GL_COLOR_BUFFER_BIT);

  window.setFullScreenDesktop(!parameters.Windowed);
  // Only the immediate interval turns off waiting for the display; every other value waits for one
  // refresh.
  SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  presentation = parameters;
  // Comes last, so a failed call keeps the state. After success all bindings, transforms and
  // render states are back at their defaults and must be set again.
  state.reset(parameters.BackBufferWidth, parameters.BackBufferHeight);
  return D3D_OK;
}

// Copies the back buffer to the window and swaps. Refused inside a scene, and reported as a lost
// device while a Reset is due.
HRESULT GlGraphicsDevice::Present() {
  if (!created || inScene) return D3DERR_INVALIDCALL;
  if (needsReset) return D3DERR_DEVICELOST;
  // The two sizes can differ: on high-density displays the drawable has more pixels than the
  // window has units.
  int drawableWidth, drawableHeight, windowWidth, windowHeight;
  window.getDrawableSize(&drawableWidth, &drawableHeight);
  window.getClientSize(&windowWidth, &windowHeight);
  int backWidth = static_cast<int>(presentation.BackBufferWidth);
  int backHeight = static_cast<int>(presentation.BackBufferHeight);
  ClientMapping mapping =
      ClientMapping::fit(backWidth, backHeight, drawableWidth, drawableHeight, windowWidth, windowHeight);
  // Recomputed at every Present, so a resized window gets a matching mapping with the next
  // picture.
  window.setClientMapping(mapping);

  // Framebuffer 0 is the window itself. Drawing goes there while reading comes from the back
  // buffer.
  gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glViewport(0, 0, drawableWidth, drawableHeight);
  gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Clears the whole drawable, so whatever the picture does not cover is black.
  gl.glClear(GL_COLOR_BUFFER_BIT);
  if (!mapping.isIdentity()) {
    const ClientMapping::Area& area = mapping.destination();
    // The mapping counts from the top of the window, OpenGL from the bottom.
    GlRect target = glRectFromTop(area.x, area.y, area.width, area.height, static_cast<UINT>(drawableHeight));
    // An unscaled copy takes pixels exactly; a scaled one is smoothed.
    bool sameSize = area.width == backWidth && area.height == backHeight;
    gl.glBlitFramebuffer(0, 0, backWidth, backHeight, target.x, target.y, target.x + target.width,
                         target.y + target.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  }
  SDL_GL_SwapWindow(window.sdlWindow());
  // Leaves the back buffer bound for both drawing and reading again.
  gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return D3D_OK;
}

UINT GlGraphicsDevice::GetAvailableTextureMem() {
  // The min keeps the difference from wrapping: once the textures exceed the budget, the answer is
  // 0.
  return static_cast<UINT>(textureMemoryBudget - std::min(textureBytes, textureMemoryBudget));
}

void GlGraphicsDevice::SetGammaRamp(UINT, DWORD, const D3DGAMMARAMP* ramp) {
  // A windowed device leaves the gamma alone, so such a call is silently ignored.
  if (!ramp || !created || presentation.Windowed) return;
  SDL_SetWindowGammaRamp(window.sdlWindow(), ramp->red, ramp->green, ramp->blue);
}

// Copies the picture out as 32-bit pixels, top row first, whatever the back buffer's format. Bytes
// beyond width * 4 in a destination row are left untouched.
HRESULT GlGraphicsDevice::ReadBackBuffer(void* destination, UINT pitch) {
  UINT width = presentation.BackBufferWidth, height = presentation.BackBufferHeight;
  if (!created || !destination || pitch < width * 4) return D3DERR_INVALIDCALL;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
  gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // This format and type pair gives words of the form 0xAARRGGBB, the layout of D3DCOLOR, so no
  // channels need swapping.
  gl.glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  rows.data());
  D3DFORMAT format = presentation.BackBufferFormat;
  // Turns the picture over: at height 600, destination row 0 is read from source row 599.
  for (UINT y = 0; y < height; ++y) {
    // OpenGL's rows run from the bottom.
    const std::uint32_t* source = rows.data() + static_cast<std::size_t>(height - 1 - y) * width;
    auto* target = reinterpret_cast<std::uint8_t*>(destination) + static_cast<std::size_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x) {
      // The framebuffer holds 8 bits a channel; the back buffer's format decides what survives.
      D3DCOLOR color = unpackColor(packColor(source[x], format), format);
      // Copied as bytes because neither the destination nor its pitch has to be a multiple of 4.
      std::memcpy(target + x * 4, &color, 4);
    }
  }
  return D3D_OK;
}

// ---- Resources -------------------------------------------------------------------------------------

HRESULT GlGraphicsDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, std::unique_ptr<GraphicsTexture>* texture) {
  // Level counts of 0 and 1 both give a texture with a single level; longer chains are refused.
  if (!created || !texture || levels > 1 || width == 0 || height == 0 || width > caps.MaxTextureWidth ||
      height > caps.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  if (!isTextureFormat(format)) return D3DERR_WRONGTEXTUREFORMAT;
  *texture = std::make_unique<Texture>(*this, width, height, format, usage, pool);
  return D3D_OK;
}

HRESULT GlGraphicsDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             std::unique_ptr<GraphicsVertexBuffer>* vertexBuffer) {
  if (!created || !vertexBuffer || length == 0) return D3DERR_INVALIDCALL;
  *vertexBuffer = std::make_unique<VertexBuffer>(*this, length, usage, fvf, pool);
  return D3D_OK;
}

// Clears the bindings of a dying resource, so that no later draw reaches it through a stale
// pointer.
void GlGraphicsDevice::resourceDestroyed(GraphicsResource* resource) { state.forget(resource); }

// ---- State -----------------------------------------------------------------------------------------

HRESULT GlGraphicsDevice::SetRenderState(D3DRENDERSTATETYPE renderState, DWORD value) {
  // created is tested first, so nothing is stored before CreateDevice. The other state calls
  // follow the same pattern.
  return created && state.setRenderState(renderState, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetRenderState(D3DRENDERSTATETYPE renderState, DWORD* value) {
  return created && state.getRenderState(renderState, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  return created && state.setTextureStageState(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  return created && state.getTextureStageState(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::SetSamplerState(DWORD samplerNumber, D3DSAMPLERSTATETYPE type, DWORD value) {
  return created && state.setSamplerState(samplerNumber, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetSamplerState(DWORD samplerNumber, D3DSAMPLERSTATETYPE type, DWORD* value) {
  return created && state.getSamplerState(samplerNumber, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::SetTexture(DWORD stage, GraphicsTexture* texture) {
  // A texture of another device is refused: applyDrawState casts the stored pointer to this
  // class's Texture and uses its GL name in this context. Null is allowed and unbinds the stage.
  if (!created || (texture && texture->device() != this)) return D3DERR_INVALIDCALL;
  return state.setTexture(stage, texture) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::SetFVF(DWORD fvf) {
  if (!created) return D3DERR_INVALIDCALL;
  state.setFVF(fvf);
  return D3D_OK;
}

HRESULT GlGraphicsDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  return created && matrix && state.setTransform(type, *matrix) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  return created && state.getTransform(type, matrix) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::SetViewport(const D3DVIEWPORT9* viewport) {
  return created && viewport && state.setViewport(*viewport) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::GetViewport(D3DVIEWPORT9* viewport) {
  return created && state.getViewport(viewport) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlGraphicsDevice::ValidateDevice(DWORD* passes) {
  // The pass count is set to 1 even when validate then reports a state that cannot be drawn.
  if (!created || !passes) return D3DERR_INVALIDCALL;
  *passes = 1;
  return state.validate();
}

// ---- Drawing ---------------------------------------------------------------------------------------

HRESULT GlGraphicsDevice::BeginScene() {
  // Scenes do not nest. The flag does no GL work; it gates DrawPrimitive, Present and Reset.
  if (!created || inScene) return D3DERR_INVALIDCALL;
  inScene = true;
  return D3D_OK;
}

HRESULT GlGraphicsDevice::EndScene() {
  if (!created || !inScene) return D3DERR_INVALIDCALL;
  inScene = false;
  return D3D_OK;
}

HRESULT GlGraphicsDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
  // Depth and stencil clears are errors, since neither buffer exists.
  if (!created || (count > 0 && !rects) || (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
  // While a Reset is due the call succeeds without touching anything.
  if (needsReset || !(flags & D3DCLEAR_TARGET)) return D3D_OK;
  const D3DVIEWPORT9& viewport = state.viewport();
  // Signed 64-bit values let the unsigned viewport be compared with rectangles that may have
  // negative edges.
  std::int64_t left = viewport.X, top = viewport.Y;
  std::int64_t right = left + viewport.Width, bottom = top + viewport.Height;
  gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ColorComponents clear = componentsOf(color);
  gl.glClearColor(clear.rgba[0], clear.rgba[1], clear.rgba[2], clear.rgba[3]);
  gl.glEnable(GL_SCISSOR_TEST);
  // With no rectangles the loop still runs once and clears the whole viewport.
  for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i) {
    std::int64_t x1 = left, y1 = top, x2 = right, y2 = bottom;
    // Cuts the rectangle to the viewport: with a viewport from 0 to 800, a rectangle from -10 to
    // 50 is cleared from 0 to 50.
    if (count > 0) {
      x1 = std::max<std::int64_t>(x1, rects[i].x1);
      y1 = std::max<std::int64_t>(y1, rects[i].y1);
      x2 = std::min<std::int64_t>(x2, rects[i].x2);
      y2 = std::min<std::int64_t>(y2, rects[i].y2);
    }
    // Nothing is left after cutting. A negative size would be an error for glScissor.
    if (x2 <= x1 || y2 <= y1) continue;
    GlRect area = glRectFromTop(x1, y1, x2 - x1, y2 - y1, state.targetHeight());
    gl.glScissor(area.x, area.y, area.width, area.height);
    gl.glClear(GL_COLOR_BUFFER_BIT);
  }
  // Switched off again, because a scissor left on would clip later draws.
  gl.glDisable(GL_SCISSOR_TEST);
  return D3D_OK;
}

HRESULT GlGraphicsDevice::SetStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset, UINT stride) {
  // As for textures, a foreign buffer is refused because DrawPrimitive casts the pointer to this
  // class's VertexBuffer.
  if (!created || (vertexBuffer && vertexBuffer->device() != this)) return D3DERR_INVALIDCALL;
  return state.setStreamSource(stream, vertexBuffer, offset, stride) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Checks the arguments first and the device's condition second, so a wrong call fails even while a
// Reset is due, whereas a correct one then succeeds without drawing.
HRESULT GlGraphicsDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  GLenum mode;
  if (!created || !inScene || !glPrimitiveOf(type, &mode)) return D3DERR_INVALIDCALL;
  UINT vertices = 0;
  if (state.checkDraw(type, startVertex, primitiveCount, vertices) != D3D_OK) return D3DERR_INVALIDCALL;
  if (vertices == 0 || needsReset) return D3D_OK;
  // checkDraw has refused a null stream, and SetStreamSource has refused other devices' buffers.
  auto* buffer = static_cast<VertexBuffer*>(state.streamSource());
  const UINT stride = state.streamStride();

  applyDrawState();
  gl.glBindBuffer(GL_ARRAY_BUFFER, buffer->glName());
  // While a buffer is bound, OpenGL takes the pointer argument as a byte offset into it: stream
  // offset plus the field's place in the vertex.
  auto at = [&](std::size_t field) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(state.streamOffset() + field));
  };
  // The pointers capture the buffer bound at this moment, so the binding above must come first.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(offsetof(DeviceVertex, x)));
  // GL_BGRA matches the byte order of a D3DCOLOR in little-endian memory, and normalising maps
  // 0..255 to 0..1.
  gl.glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride),
                           at(offsetof(DeviceVertex, color)));
  gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(offsetof(DeviceVertex, u)));
  // startVertex is passed here and is not part of the offsets above; adding it there too would
  // count it twice.
  gl.glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertices));
  return D3D_OK;
}

// Sends the complete state at every draw, without remembering what was sent before, so it does not
// depend on what other calls left in the context.
void GlGraphicsDevice::applyDrawState() {
  gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const D3DVIEWPORT9& viewport = state.viewport();
  GlRect area = glRectFromTop(viewport.X, viewport.Y, viewport.Width, viewport.Height, state.targetHeight());
  gl.glViewport(area.x, area.y, area.width, area.height);

  if (state.renderState(D3DRS_ALPHABLENDENABLE)) {
    gl.glEnable(GL_BLEND);
    // The factors matter only while blending is on.
    gl.glBlendFunc(glBlendFactorOf(state.renderState(D3DRS_SRCBLEND)),
                   glBlendFactorOf(state.renderState(D3DRS_DESTBLEND)));
  } else {
    gl.glDisable(GL_BLEND);
  }
  DWORD cull = state.renderState(D3DRS_CULLMODE);
  if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
    // Windings as seen on the screen; OpenGL's front faces are the counter-clockwise ones.
    gl.glEnable(GL_CULL_FACE);
    // The culled winding must be the back face. For D3DCULL_CW the counter-clockwise faces are the
    // front, so the clockwise ones are dropped.
    gl.glFrontFace(cull == D3DCULL_CW ? GL_CCW : GL_CW);
    gl.glCullFace(GL_BACK);
  } else {
    gl.glDisable(GL_CULL_FACE);
  }

  gl.glUseProgram(program);
  D3DMATRIX matrix = clipSpaceMatrix(state.worldViewProjection(), viewport);
  // Sent without transposing. Direct3D's rows arrive as GLSL's columns, so uMatrix * vector gives
  // the same result as Direct3D's vector * matrix.
  gl.glUniformMatrix4fv(uniforms.matrix, 1, GL_FALSE, &matrix.m[0][0]);
  ColorComponents factor = componentsOf(state.renderState(D3DRS_TEXTUREFACTOR));
  gl.glUniform4f(uniforms.factor, factor.rgba[0], factor.rgba[1], factor.rgba[2], factor.rgba[3]);
  // Operation and argument numbers go to the shader unchanged, which is why its branches test
  // Direct3D's values.
  auto stage = [&](D3DTEXTURESTAGESTATETYPE type) { return static_cast<GLint>(state.textureStageState(0, type)); };
  gl.glUniform1i(uniforms.colorOp, stage(D3DTSS_COLOROP));
  gl.glUniform1i(uniforms.colorArg1, stage(D3DTSS_COLORARG1));
  gl.glUniform1i(uniforms.colorArg2, stage(D3DTSS_COLORARG2));
  gl.glUniform1i(uniforms.alphaOp, stage(D3DTSS_ALPHAOP));
  gl.glUniform1i(uniforms.alphaArg1, stage(D3DTSS_ALPHAARG1));
  gl.glUniform1i(uniforms.alphaArg2, stage(D3DTSS_ALPHAARG2));
  bool alphaTest = state.renderState(D3DRS_ALPHATESTENABLE) != 0;
  // With the test disabled the shader gets "always", so it needs no switch of its own.
  DWORD alphaFunc = alphaTest ? state.renderState(D3DRS_ALPHAFUNC) : DWORD{D3DCMP_ALWAYS};
  gl.glUniform1i(uniforms.alphaFunc, static_cast<GLint>(alphaFunc));
  // The reference stays on the 0..255 scale, to which the shader rounds its alpha: 0.5 becomes
  // floor(127.5 + 0.5) = 128.
  gl.glUniform1f(uniforms.alphaRef, static_cast<float>(state.renderState(D3DRS_ALPHAREF) & 0xff));

  auto* texture = static_cast<Texture*>(state.texture(0));
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, texture ? texture->glName() : whiteTexture);
  gl.glBindSampler(0, sampler);
  // The settings go to the sampler object, so one texture can be drawn with different filters
  // without being changed itself.
  gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, glFilterOf(state.samplerState(0, D3DSAMP_MAGFILTER)));
  gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, glFilterOf(state.samplerState(0, D3DSAMP_MINFILTER)));
  gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, glAddressModeOf(state.samplerState(0, D3DSAMP_ADDRESSU)));
  gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, glAddressModeOf(state.samplerState(0, D3DSAMP_ADDRESSV)));
  ColorComponents border = componentsOf(state.samplerState(0, D3DSAMP_BORDERCOLOR));
  gl.glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.rgba);
}

}  // namespace platform
