// The floor of reading a JSON document: simdjson's DOM parse of the file,
// touching every element once, so that nothing is left unread.
#include <simdjson.h>

#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t visit(simdjson::dom::element element) {
  std::uint64_t count = 1;
  simdjson::dom::array array;
  simdjson::dom::object object;
  if (element.get(array) == simdjson::SUCCESS)
    for (const simdjson::dom::element child : array) count += visit(child);
  else if (element.get(object) == simdjson::SUCCESS)
    for (const simdjson::dom::key_value_pair field : object) count += visit(field.value);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_simdjson_dom_parse FILE\n", stderr);
    return 2;
  }
  simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (const auto error = parser.load(argv[1]).get(document)) {
    std::fprintf(stderr, "%s\n", simdjson::error_message(error));
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(visit(document)));
  return 0;
}
