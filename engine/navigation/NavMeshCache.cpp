/*
 * Stores a baked mesh as one binary file and brings it back, baking only when the file gives no
 * usable mesh. LoadOrBake hashes the input and tries Read, which checks the file size, decodes the
 * bytes, compares the input hash and builds the mesh; a failing step fills the caller's fault text
 * and yields null. Only then does the baker run, and Write stores its result. The encoding and
 * decoding functions must handle the same fields in the same order and types, since nothing in the
 * stream names them, so a layout change needs a new FORMAT_VERSION.
 */
#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/navigation/NavHash.h"
#include "engine/navigation/NavMeshBaker.h"

namespace engine {

namespace {

// There is no terminating zero, so sizeof gives exactly the 8 bytes written and compared.
constexpr char MAGIC[8] = {'C', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
// A cache from a Detour build with another tile layout is another format.
constexpr uint32_t DETOUR_LAYOUT =
    static_cast<uint32_t>(DT_NAVMESH_VERSION) | static_cast<uint32_t>(sizeof(dtPolyRef)) << 16;
// Magic, format version, Detour layout, input hash, payload size and checksum: 40 bytes, in the
// order Encode writes them.
constexpr size_t HEADER_SIZE = 8 + 4 + 4 + 8 + 8 + 8;
constexpr size_t MAX_TILES = 1 << 16;
// 1 GiB, tested before Read allocates a buffer of the file's size.
constexpr uintmax_t MAX_FILE_SIZE = uintmax_t{1} << 30;

class Writer {
 public:
  // Copies the value's raw bytes in the machine's byte order. Callers put fields one at a time and
  // cast int and size_t to fixed widths, so neither padding nor type size leaks into the format.
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void PutBytes(std::span<const uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    // offset_ never passes the end, so this subtraction cannot wrap, whereas adding an untrusted
    // length to offset_ might. On failure neither the value nor the offset changes.
    if (bytes_.size() - offset_ < sizeof(T)) {
      return false;
    }
    std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
    offset_ += sizeof(T);
    return true;
  }
  bool GetBytes(size_t count, std::vector<uint8_t>& out) {
    // The count comes from the file, so it is tested before the output is allocated: a tile
    // claiming 4 GB in a small file fails here.
    if (bytes_.size() - offset_ < count) {
      return false;
    }
    out.assign(bytes_.begin() + static_cast<ptrdiff_t>(offset_),
               bytes_.begin() + static_cast<ptrdiff_t>(offset_ + count));
    offset_ += count;
    return true;
  }
  bool AtEnd() const { return offset_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

std::vector<uint8_t> EncodePayload(const NavMeshData& data) {
  Writer w;
  w.Put(data.origin.x);
  w.Put(data.origin.y);
  w.Put(data.origin.z);
  w.Put(data.tileWidth);
  w.Put(data.tileHeight);
  w.Put(static_cast<int32_t>(data.maxTiles));
  w.Put(static_cast<int32_t>(data.maxPolysPerTile));
  w.Put(static_cast<uint32_t>(data.tiles.size()));
  for (const std::vector<uint8_t>& tile : data.tiles) {
    w.Put(static_cast<uint32_t>(tile.size()));
    w.PutBytes(tile);
  }
  // bytes is a member of a local, which a plain return would copy.
  return std::move(w.bytes);
}

// On failure data may be partly filled; Decode then discards it.
bool DecodePayload(std::span<const uint8_t> payload, NavMeshData& data, std::string& fault) {
  Reader r(payload);
  int32_t maxTiles = 0;
  int32_t maxPolys = 0;
  uint32_t tileCount = 0;
  if (!r.Get(data.origin.x) || !r.Get(data.origin.y) || !r.Get(data.origin.z) ||
      !r.Get(data.tileWidth) || !r.Get(data.tileHeight) || !r.Get(maxTiles) || !r.Get(maxPolys) ||
      !r.Get(tileCount)) {
    fault = "the tile grid is cut short";
    return false;
  }
  data.maxTiles = maxTiles;
  data.maxPolysPerTile = maxPolys;
  // Must come before the resize, which would otherwise allocate whatever count the file claims.
  if (tileCount > MAX_TILES) {
    fault = "it claims " + std::to_string(tileCount) + " tiles";
    return false;
  }
  data.tiles.resize(tileCount);
  for (uint32_t i = 0; i < tileCount; ++i) {
    uint32_t size = 0;
    if (!r.Get(size) || !r.GetBytes(size, data.tiles[i])) {
      fault = "tile " + std::to_string(i) + " is cut short";
      return false;
    }
  }
  if (!r.AtEnd()) {
    fault = "bytes follow the last tile";
    return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> NavMeshCache::Encode(const NavMeshData& data) {
  // Encoded first because the header needs its length and checksum. The checksum covers the
  // payload alone; the input hash lies outside it and is compared separately in Read.
  std::vector<uint8_t> payload = EncodePayload(data);
  Writer w;
  w.PutBytes({reinterpret_cast<const uint8_t*>(MAGIC), sizeof(MAGIC)});
  w.Put(FORMAT_VERSION);
  w.Put(DETOUR_LAYOUT);
  w.Put(data.inputHash);
  w.Put(static_cast<uint64_t>(payload.size()));
  w.Put(NavHash::Of(payload));
  w.PutBytes(payload);
  return std::move(w.bytes);
}

std::optional<NavMeshData> NavMeshCache::Decode(std::span<const uint8_t> bytes,
                                                std::string& fault) {
  if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0) {
    fault = "not a navigation mesh cache";
    return std::nullopt;
  }
  Reader r(bytes.subspan(sizeof(MAGIC)));
  uint32_t version = 0;
  uint32_t layout = 0;
  uint64_t payloadSize = 0;
  uint64_t checksum = 0;
  NavMeshData data;
  // The results can be ignored: the size test above guarantees the 32 header bytes that follow the
  // magic.
  r.Get(version);
  r.Get(layout);
  r.Get(data.inputHash);
  r.Get(payloadSize);
  r.Get(checksum);
  if (version != FORMAT_VERSION || layout != DETOUR_LAYOUT) {
    fault = "written in format " + std::to_string(version) + " (this build reads " +
            std::to_string(FORMAT_VERSION) + ")";
    return std::nullopt;
  }
  std::span<const uint8_t> payload = bytes.subspan(HEADER_SIZE);
  // Tested before the checksum, so a truncated file is reported as such and not as damaged.
  if (payloadSize != payload.size()) {
    fault = "its length does not match its header (cut short or padded)";
    return std::nullopt;
  }
  if (NavHash::Of(payload) != checksum) {
    fault = "its checksum does not match (damaged)";
    return std::nullopt;
  }
  if (!DecodePayload(payload, data, fault)) {
    return std::nullopt;
  }
  return data;
}

std::shared_ptr<NavMesh> NavMeshCache::Read(const std::filesystem::path& file, uint64_t inputHash,
                                            std::string& fault) {
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    fault = "missing";
    return nullptr;
  }
  if (size > MAX_FILE_SIZE) {
    fault = "too large to be a cache (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // An empty file passes this read of zero bytes and is then refused by Decode as shorter than the
  // header. A file that shrank after its size was taken fails here.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    fault = "unreadable";
    return nullptr;
  }
  std::optional<NavMeshData> data = Decode(bytes, fault);
  if (!data) {
    return nullptr;
  }
  // Compared before FromData, so a stale cache does not cost the building of a mesh.
  if (data->inputHash != inputHash) {
    fault = "stale (baked from other input)";
    return nullptr;
  }
  return NavMesh::FromData(*data, fault);
}

bool NavMeshCache::Write(const std::filesystem::path& file, const NavMesh& mesh) {
  std::vector<uint8_t> bytes = Encode(mesh.ToData());
  std::error_code error;
  if (file.has_parent_path()) {
    // A failure here needs no handling of its own, because opening the temporary file then fails
    // and is reported below.
    std::filesystem::create_directories(file.parent_path(), error);
  }
  std::filesystem::path temporary = file;
  // Appended to the full name, so nav.bin becomes nav.bin.tmp in the same directory and the rename
  // need not cross file systems.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Small writes may only reach the stream's buffer, so flush is tested too. The enclosing block
    // closes the file before the rename, since Windows does not rename a file held open this way.
    if (!out.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      Log::Warning("NavMesh cache " + file.string() +
                   ": could not be written; the mesh is baked again next time");
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    Log::Warning("NavMesh cache " + file.string() + ": could not be replaced (" + error.message() +
                 "); the mesh is baked again next time");
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

std::shared_ptr<NavMesh> NavMeshCache::LoadOrBake(const NavMeshBuildInput& input,
                                                  const std::filesystem::path& file) {
  const uint64_t hash = input.Hash();
  std::error_code error;
  // Tested apart from Read so that a first run logs plain information, not a warning.
  if (!std::filesystem::exists(file, error)) {
    Log::Info("NavMesh cache " + file.string() + ": none yet; baking");
  } else {
    std::string fault;
    if (std::shared_ptr<NavMesh> cached = Read(file, hash, fault)) {
      return cached;
    }
    Log::Warning("NavMesh cache " + file.string() + ": " + fault + "; rebaking");
  }
  std::shared_ptr<NavMesh> mesh = NavMeshBaker::Bake(input);
  if (mesh) {
    // The result is ignored because the mesh is usable even if it could not be stored. Write saves
    // the inputHash from the mesh's own data, so the baker must have set it to this input's hash,
    // or the next Read finds the file stale.
    Write(file, *mesh);
  }
  return mesh;
}

}  // namespace engine
