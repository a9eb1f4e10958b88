// The compiled resource image of a module: the resource compiler's .res
// output, a sequence of entries each with a header (sizes, type, name,
// flags, language) and its data, every part aligned to four bytes, after an
// empty first entry that marks the format.
//
// A damaged image, one that breaks the format anywhere, has no resources at
// all: nothing of it is trusted.
#pragma once

#include "resources/resource_id.h"

#include <cstdint>
#include <span>
#include <vector>

namespace win16::resources {

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    std::span<const uint8_t> data; // inside the image
};

class ResourceImage {
  public:
    ResourceImage() = default;
    static ResourceImage parse(std::span<const uint8_t> image);

    const std::vector<ResourceEntry>& entries() const { return entries_; }

    // The first entry of this type and name, or null.
    const ResourceEntry* find(const ResourceId& type, const ResourceId& name) const;

  private:
    std::vector<ResourceEntry> entries_;
};

} // namespace win16::resources
