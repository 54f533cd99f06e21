#include "vantel/platform/foundation/content_type.hpp"

#include <algorithm>

namespace vantel::platform {

ContentType ContentType::exportedAs(std::string identifier, const ContentType& parent) {
  ContentType type{std::move(identifier), {parent.identifier}};
  type.conformsTo.insert(type.conformsTo.end(), parent.conformsTo.begin(), parent.conformsTo.end());
  return type;
}

const ContentType& ContentType::json() {
  static const ContentType type{"public.json", {"public.text", "public.data"}};
  return type;
}

bool ContentType::conforms(const ContentType& other) const {
  return identifier == other.identifier ||
         std::find(conformsTo.begin(), conformsTo.end(), other.identifier) != conformsTo.end();
}

}  // namespace vantel::platform
