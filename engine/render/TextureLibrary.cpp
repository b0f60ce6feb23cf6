#include "engine/render/TextureLibrary.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  return textures;
}

bool StaysInside(std::string_view name) {
  std::filesystem::path path{std::string(name)};
  if (name.empty() || path.is_absolute() || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos) {
    return false;
  }
  for (const auto& part : path) {
    if (part == "..") {
      return false;
    }
  }
  return true;
}

std::shared_ptr<Texture> LoadFromContent(std::string_view name) {
  if (!StaysInside(name)) {
    Log::Warning("TextureLibrary: refused texture name \"" + std::string(name) +
                 "\" (it must be a relative path inside the content folder)");
    return Texture::White();
  }
  std::filesystem::path root = Resources::Root();
  for (std::string_view extension : {"", ".png", ".jpg", ".tga", ".bmp"}) {
    std::filesystem::path candidate = root / (std::string(name) + std::string(extension));
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) {
      std::shared_ptr<Texture> texture = Texture::LoadFile(candidate.string());
      texture->SetName(std::string(name));
      return texture;
    }
  }
  Log::Warning("TextureLibrary: no image for \"" + std::string(name) + "\" under " + root.string() +
               ", using white");
  return Texture::White();
}

}  // namespace

void TextureLibrary::Register(std::string name, std::shared_ptr<Texture> texture) {
  Loaded()[std::move(name)] = texture ? std::move(texture) : Texture::White();
}

void TextureLibrary::Unregister(std::string_view name) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) {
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
