/*
 * Keeps a material's own property values in maps by name, on top of the defaults of the shader it
 * points to. Colour and float reads fall back to the shader when no value is stored, while texture
 * reads fall back to null, no offset and unit scale. Property writes and shader changes bump
 * version_, so a reader can tell that values it took earlier are stale.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string_view shaderName, std::string name)
    : name_(std::move(name)),
      shaderName_(shaderName),
      shader_(&Shader::FindOrStandard(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
  return std::make_shared<Material>(shaderName, std::move(name));
}

std::shared_ptr<Material> Material::Colored(Color color, std::string name) {
  auto material = Create(Shader::STANDARD, std::move(name));
  material->SetMainColor(color);
  return material;
}

// Copies the value maps but shares the textures by pointer. The version number is copied too, so
// equal versions say nothing across two materials.
std::shared_ptr<Material> Material::Clone() const {
  return std::make_shared<Material>(*this);
}

// Stored values stay, even those the new shader lacks, and count again once a shader that offers
// them is set.
void Material::SetShader(std::string_view shaderName) {
  shaderName_ = shaderName;
  shader_ = &Shader::FindOrStandard(shaderName);
  ++version_;
}

bool Material::HasProperty(std::string_view property) const {
  return shader_->HasColor(property) || shader_->HasFloat(property) ||
         shader_->HasTexture(property);
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it != colors_.end() ? it->second : shader_->DefaultColor(property);
}

void Material::SetColor(std::string_view property, Color color) {
  colors_.insert_or_assign(std::string(property), color);
  ++version_;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it != floats_.end() ? it->second : shader_->DefaultFloat(property);
}

void Material::SetFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
  ++version_;
}

// For writing only: it creates a missing slot and bumps the version before the caller assigns
// through the reference. Reads use FindSlot, which does neither. Setting just an offset thus
// leaves a slot with a null texture.
Material::TextureSlot& Material::Slot(std::string_view property) {
  auto it = textures_.find(property);
  if (it == textures_.end()) {
    it = textures_.emplace(std::string(property), TextureSlot{}).first;
  }
  ++version_;
  return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : &it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const TextureSlot* slot = FindSlot(property);
  return slot ? slot->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Slot(property).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  const TextureSlot* slot = FindSlot(property);
  return slot ? slot->offset : Vector2::Zero();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  Slot(property).offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  const TextureSlot* slot = FindSlot(property);
  return slot ? slot->scale : Vector2::One();
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  Slot(property).scale = scale;
}

void Material::CopyPropertiesFrom(const Material& other) {
  shaderName_ = other.shaderName_;
  shader_ = other.shader_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  renderQueue_ = other.renderQueue_;
  // The own counter moves on instead of taking over the other's number, which might equal one
  // already seen for this material. The name stays as well.
  ++version_;
}

}  // namespace engine
