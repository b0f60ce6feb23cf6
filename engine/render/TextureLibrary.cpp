#include "engine/render/TextureLibrary.h"

#include <filesystem>
#include <map>

#include "engine/resources/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  return textures;
}

std::shared_ptr<Texture> LoadFromContent(std::string_view name) {
  static constexpr std::string_view EXTENSIONS[] = {"", ".png", ".jpg", ".tga", ".bmp"};
  std::optional<std::filesystem::path> path = Resources::Find(name, EXTENSIONS);
  if (!path) {
    return Texture::White();  // Resources said which name was missing
  }
  std::shared_ptr<Texture> texture = Texture::LoadFile(path->string());
  texture->SetName(std::string(name));
  return texture;
}

}  // namespace

void TextureLibrary::Register(std::string name, std::shared_ptr<Texture> texture) {
  // Null is stored as white, which keeps Get from returning null.
  Loaded()[std::move(name)] = texture ? std::move(texture) : Texture::White();
}

void TextureLibrary::Unregister(std::string_view name) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) {
    // Drops only the library's reference; textures already handed out live on with their holders.
    loaded.erase(it);
  }
}

std::shared_ptr<Texture> TextureLibrary::Get(std::string_view name) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) {
    return it->second;
  }
  std::shared_ptr<Texture> texture = LoadFromContent(name);
  loaded.emplace(std::string(name), texture);
  return texture;
}

bool TextureLibrary::IsLoaded(std::string_view name) {
  return Loaded().contains(name);
}

}  // namespace engine
