/*
 * Holds the process-wide table of shader descriptions, keyed by name. The table is filled on first
 * use with the built-in set, whose entries mostly start from two helpers with the common lit or
 * unlit properties; Register then adds to it or overwrites entries. Lookups hand out pointers and
 * references into the table itself, so a Register under the same name changes what earlier callers
 * see through them.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A miss returns the end of the list passed in, so callers must compare with end() of that same
// list.
template <class List>
auto FindIn(const List& list, std::string_view property) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return entry.first == property; });
}

ShaderInfo Lit(std::string name, std::vector<std::string> paint = {}) {
  ShaderInfo info;
  info.name = std::move(name);
  info.kind = ShaderKind::LIT;
  info.colorProperties = {{"_Color", Color::White()}, {"_EmissionColor", Color::Black()}};
  info.floatProperties = {{"_Glossiness", 0.5f}, {"_Metallic", 0.0f}};
  info.textureProperties = {"_MainTex", "_EmissionMap"};
  // Each paint name is also added as a colour property, which keeps paintProperties a subset of
  // colorProperties. White is the default because multiplying by it leaves the albedo unchanged.
  // The loop must run before the list is moved away below.
  for (const std::string& p : paint) {
    info.colorProperties.emplace_back(p, Color::White());
  }
  info.paintProperties = std::move(paint);
  return info;
}

ShaderInfo Unlit(std::string name, int queue) {
  ShaderInfo info;
  info.name = std::move(name);
  info.kind = ShaderKind::UNLIT;
  info.renderQueue = queue;
  info.colorProperties = {{"_Color", Color::White()}};
  info.textureProperties = {"_MainTex"};
  return info;
}

// The transparent comparator std::less<> lets find take a string_view without building a string
// first.
std::map<std::string, ShaderInfo, std::less<>> BuiltIns() {
  std::map<std::string, ShaderInfo, std::less<>> shaders;
  // Using info.name as the key beside std::move(info) works because the move is only a cast until
  // the assignment runs, after the key has been looked up.
  auto add = [&](ShaderInfo info) { shaders[info.name] = std::move(info); };
  add(Lit(std::string(Shader::STANDARD)));
  add(Lit("Standard (Specular setup)"));
  ShaderInfo transparent = Lit("Standard (Transparent)");
  // Only the queue differs from Standard: it goes from 2000 to 3000, and IsBlended is true from
  // 2500 on.
  transparent.renderQueue = RenderQueue::TRANSPARENT;
  add(transparent);
  // The car paint shaders: one mask colour, or one colour per mask channel.
  add(Lit("Velt/MaskedStandart(Specular setup)", {"_MaskColor"}));
  add(Lit("Custom/CustomStandard (Specular setup)", {"_MaskColor"}));
  add(Lit("ColorMask/Standard", {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}));
  add(Lit("ColorMask/Standard (Specular setup)",
          {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}));
  add(Unlit("Unlit/Color", RenderQueue::GEOMETRY));
  add(Unlit("Unlit/Texture", RenderQueue::GEOMETRY));
  add(Unlit("Unlit/Transparent", RenderQueue::TRANSPARENT));

  ShaderInfo sky;
  sky.name = "Sky/Procedural";
  sky.kind = ShaderKind::SKY;
  sky.renderQueue = RenderQueue::BACKGROUND;
  sky.colorProperties = {{"_SkyTint", {0.5f, 0.5f, 0.5f, 1}},
                         {"_GroundColor", {0.37f, 0.35f, 0.34f, 1}}};
  sky.floatProperties = {{"_AtmosphereThickness", 1.0f}, {"_Exposure", 1.3f}, {"_SunSize", 0.04f}};
  add(sky);

  // Starts from the unlit property set, _Color and _MainTex, and then changes only the kind, as
  // the flare shader below does too.
  ShaderInfo ui = Unlit("UI/Default", RenderQueue::OVERLAY);
  ui.kind = ShaderKind::UI;
  add(ui);
  ShaderInfo flare = Unlit("FX/Flare", RenderQueue::TRANSPARENT);
  flare.kind = ShaderKind::FLARE;
  add(flare);
  return shaders;
}

std::map<std::string, ShaderInfo, std::less<>>& Registry() {
  // Being a function static, the table is built on the first call, so a Register that runs during
  // static initialisation still finds the built-ins in place.
  static std::map<std::string, ShaderInfo, std::less<>> shaders = BuiltIns();
  return shaders;
}

}  // namespace

bool ShaderInfo::HasColor(std::string_view property) const {
  return FindIn(colorProperties, property) != colorProperties.end();
}

bool ShaderInfo::HasFloat(std::string_view property) const {
  return FindIn(floatProperties, property) != floatProperties.end();
}

bool ShaderInfo::HasTexture(std::string_view property) const {
  return std::find(textureProperties.begin(), textureProperties.end(), property) !=
         textureProperties.end();
}

Color ShaderInfo::DefaultColor(std::string_view property) const {
  auto it = FindIn(colorProperties, property);
  return it == colorProperties.end() ? Color::Black() : it->second;
}

float ShaderInfo::DefaultFloat(std::string_view property) const {
  auto it = FindIn(floatProperties, property);
  return it == floatProperties.end() ? 0.0f : it->second;
}

// The pointer goes to the entry inside the map. Adding other shaders does not move map entries and
// nothing here erases one, so it stays valid while the program runs.
const ShaderInfo* Shader::Find(std::string_view name) {
  auto& shaders = Registry();
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : &it->second;
}

const ShaderInfo& Shader::FindOrStandard(std::string_view name) {
  if (const ShaderInfo* info = Find(name)) {
    return *info;
  }
  static std::set<std::string, std::less<>> reported;
  // insert reports true only the first time a name is seen, which limits the warning to one per
  // name.
  if (reported.insert(std::string(name)).second) {
    Log::Warning("Shader: no shader named \"" + std::string(name) + "\", drawing it as Standard");
  }
  // The dereference relies on Standard being in the table: BuiltIns adds it, and Register can
  // replace it but not remove it.
  return *Find(STANDARD);
}

void Shader::Register(ShaderInfo info) {
  // The name is copied first because info, which holds it, is moved into the table on the next
  // line.
  std::string name = info.name;
  Registry()[name] = std::move(info);
}

std::vector<std::string> Shader::Names() {
  std::vector<std::string> names;
  // The map is ordered by key, so the names come out sorted.
  for (const auto& [name, info] : Registry()) {
    names.push_back(name);
  }
  return names;
}

}  // namespace engine
