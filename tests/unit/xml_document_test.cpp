#include <gtest/gtest.h>

#include <vector>

#include "vantel/platform/foundation/xml_document.hpp"
#include "tests/support/test_support.hpp"

using namespace vantel;
using platform::XMLDocument;
using platform::XMLElement;
using platform::XMLError;

namespace {

std::vector<std::string> childNames(const XMLElement& element) {
  std::vector<std::string> names;
  for (const XMLElement child : element.children()) names.emplace_back(child.localName());
  return names;
}

std::optional<XMLError::Case> failure(const std::string& text, const XMLDocument::Limits& limits = {}) {
  try {
    XMLDocument::parse(test::bytes(text), limits);
  } catch (const XMLError& error) {
    return error.value;
  }
  return std::nullopt;
}

std::string repeated(std::string_view part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

TEST(XMLDocument, ElementsNamespacesAndAttributes) {
  const XMLDocument document = XMLDocument::parse(test::bytes(
      R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment -->
<t:table xmlns:t="urn:table" xmlns:d="urn:draw" xmlns="urn:default" plain="p" t:name="in t">
  text <?pi ignored?>
  <d:color d:name="Black &amp; White &#38; &lt;Grey&gt;" d:color="#000000" name="unprefixed"/>
  <row><![CDATA[<not-an-element/>]]><cell/><cell/></row>
  <d:color d:name="&#x41;&#66;" d:color="
 #FFFFFF	"/>
</t:table>)"));
  const XMLElement root = document.root();
  EXPECT_EQ(root.localName(), "table");
  EXPECT_EQ(root.namespaceURI(), "urn:table");
  EXPECT_EQ(root.attribute("plain"), "p");
  EXPECT_EQ(root.attribute("plain", ""), "p");  // the default namespace does not apply to attributes
  EXPECT_EQ(root.attribute("name"), "in t");
  EXPECT_EQ(root.attribute("name", "urn:table"), "in t");
  EXPECT_FALSE(root.attribute("name", ""));
  EXPECT_FALSE(root.attribute("missing"));
  EXPECT_EQ(childNames(root), (std::vector<std::string>{"color", "row", "color"}));

  std::vector<XMLElement> children(root.children().begin(), root.children().end());
  EXPECT_EQ(children[0].namespaceURI(), "urn:draw");
  EXPECT_EQ(children[0].attribute("name", "urn:draw"), "Black & White & <Grey>");
  EXPECT_EQ(children[0].attribute("name", ""), "unprefixed");
  EXPECT_EQ(children[0].attribute("name"), "Black & White & <Grey>");  // the first in document order
  EXPECT_EQ(children[1].namespaceURI(), "urn:default");
  EXPECT_EQ(childNames(children[1]), (std::vector<std::string>{"cell", "cell"}));
  EXPECT_TRUE(childNames(children[0]).empty());
  EXPECT_EQ(children[2].attribute("name"), "AB");
  EXPECT_EQ(children[2].attribute("color"), "  #FFFFFF ");  // white space normalised to spaces, not trimmed
}

TEST(XMLDocument, TextOfElementsWithoutChildren) {
  const XMLDocument document = XMLDocument::parse(test::bytes(
      R"(<book>before<title> Black &amp; White &#x41;<![CDATA[<b>]]><!-- c --> end </title>
  <group>lost<empty/>after</group><empty/></book>)"));
  const XMLElement root = document.root();
  EXPECT_EQ(root.text(), "");  // it has children
  std::vector<XMLElement> children(root.children().begin(), root.children().end());
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].text(), " Black & White A<b> end ");
  EXPECT_EQ(children[1].text(), "");
  EXPECT_EQ((*children[1].children().begin()).text(), "");
  EXPECT_EQ(children[2].text(), "");
  EXPECT_EQ(children[2].localName(), "empty");
}

TEST(XMLDocument, OtherEncodingsBecomeUTF8) {
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"Gr\xFC\x6E\"/>";
  EXPECT_EQ(XMLDocument::parse(test::bytes(latin1)).root().attribute("n"), "Gr\u00FCn");
  platform::Data utf16{0xFF, 0xFE};
  for (const char c : std::string("<a n=\"x\"/>")) utf16.insert(utf16.end(), {std::uint8_t(c), 0});
  EXPECT_EQ(XMLDocument::parse(utf16).root().attribute("n"), "x");
}

TEST(XMLDocument, RefusesWhatIsNotWellFormed) {
  for (const char* text : {
           "",
           "junk",
           "<a>",
           "<a></b>",
           "<a/><b/>",
           "<a x='1' x='2'/>",
           "<p:a/>",                // unbound prefix
           "<a n='&undefined;'/>",  // no entity is ever defined
           "<a>&undefined;</a>",
           "<a n='\xC3\x28'/>",  // ill-formed UTF-8
           "<a n='<'/>",
       })
    EXPECT_EQ(failure(text), XMLError::notWellFormed) << text;
}

TEST(XMLDocument, NeverReadsDeclarationsOrExternalFiles) {
  const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">" + [] {
    std::string entities;
    for (int i = 1; i <= 9; ++i)
      entities += "<!ENTITY lol" + std::to_string(i) + " \"" +
                  repeated("&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";", 10) + "\">";
    return entities;
  }() + "]><lolz n=\"&lol9;\">&lol9;</lolz>";
  for (const std::string& text : {
           laughs,
           std::string("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r n=\"&x;\"/>"),
           std::string("<!DOCTYPE r SYSTEM \">\" [<!ATTLIST r n CDATA \"default\">]><r/>"),
           std::string("<!DOCTYPE r PUBLIC 'x' 'y' [ ]><r/>"),
       })
    EXPECT_EQ(failure(text), XMLError::documentTypeDeclarations) << text;

  // A document type without declarations of its own is read, and nothing it
  // names is fetched.
  const XMLDocument external =
      XMLDocument::parse(test::bytes("<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r n=\"plain\"/>"));
  EXPECT_EQ(external.root().attribute("n"), "plain");
  // An entity the unread external subset might declare stays unexpanded.
  const XMLDocument unexpanded =
      XMLDocument::parse(test::bytes("<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r n=\"a&x;b\">&x;</r>"));
  EXPECT_EQ(unexpanded.root().attribute("n"), "ab");
}

TEST(XMLDocument, ReadsDocumentsBeyondTenMegabytes) {
  // libxml2 stops looking ahead after 10 MB of input held at once.
  const std::string element = "<b name=\"" + std::string(44, 'n') + "\"/>\n";
  const XMLDocument document = XMLDocument::parse(test::bytes("<a>" + repeated(element, 200000) + "</a>"));
  std::size_t count = 0;
  for (const XMLElement child : document.root().children()) count += child.attribute("name")->size() == 44;
  EXPECT_EQ(count, 200000u);
}

// `count` attributes named `prefix` and a number, each with the value "u".
std::string attributes(const std::string& prefix, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + "='u' ";
  return out;
}

TEST(XMLDocument, Limits) {
  const XMLDocument::Limits small{.maximumBytes = 1000, .maximumNodes = 10, .maximumDepth = 4};
  const struct {
    const char* what;
    std::string text;
    XMLDocument::Limits limits;
    std::optional<XMLError::Case> expected;
  } cases[] = {
      {"bytes at the bound", "<a>" + std::string(993, ' ') + "</a>", small, std::nullopt},
      {"bytes beyond", "<a>" + std::string(994, ' ') + "</a>", small, XMLError::limitExceeded},
      {"nodes at the bound", "<a x='1'>" + repeated("<b/>", 8) + "</a>", small, std::nullopt},
      {"nodes beyond", "<a x='1' y='2'>" + repeated("<b/>", 8) + "</a>", small, XMLError::limitExceeded},
      {"depth at the bound", "<a><a><a><a/></a></a></a>", small, std::nullopt},
      {"depth beyond", "<a><a><a><a><a/></a></a></a></a>", small, XMLError::limitExceeded},
      {"100,000 levels", repeated("<a>", 100000) + repeated("</a>", 100000), {}, XMLError::limitExceeded},
      {"100,000 unclosed levels", repeated("<a>", 100000), {}, XMLError::limitExceeded},
      {"64 attributes", "<a " + attributes("a", 64) + "/>", {}, std::nullopt},
      {"65 attributes", "<a " + attributes("a", 65) + "/>", {}, XMLError::limitExceeded},
      {"64 namespace declarations", "<a " + attributes("xmlns:p", 64) + "/>", {}, std::nullopt},
      {"65 namespace declarations, on two elements",
       "<a " + attributes("xmlns:p", 33) + "><b " + attributes("xmlns:q", 32) + "/></a>",
       {},
       XMLError::limitExceeded},
      {"100,000 attributes on one element", "<a " + repeated("a='' ", 100000) + "/>", {}, XMLError::limitExceeded},
      {"many namespace declarations",
       "<a " +
           [] {
             std::string declarations;
             for (int i = 0; i < 300; ++i) declarations += "xmlns:p" + std::to_string(i) + "='urn:x' ";
             return declarations;
           }() +
           "/>",
       {},
       XMLError::limitExceeded},
      // What looks like attributes elsewhere does not count.
      {"'=' in comments, text, CDATA, instructions and values",
       "<!--" + repeated("=", 1000) + "--><?pi " + repeated("a=b ", 300) + "?><a v='" + repeated("=>", 300) + "'>" +
           repeated("x=y ", 300) + "<![CDATA[<!DOCTYPE [" + repeated("=", 300) + "]]></a>",
       {},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text, c.limits), c.expected) << c.what;
}

TEST(XMLDocument, ErrorDescriptions) {
  const XMLError error(XMLError::notWellFormed, "line 1: detail");
  EXPECT_STREQ(error.what(), "The XML document is not well-formed.");
  EXPECT_EQ(error.detail(), "line 1: detail");
  EXPECT_STREQ(XMLError(XMLError::documentTypeDeclarations, "").what(),
               "The XML document declares entities or attributes of its own.");
  EXPECT_STREQ(XMLError(XMLError::limitExceeded, "").what(),
               "The XML document is larger or more deeply nested than allowed.");
  try {
    XMLDocument::parse(test::bytes("<a>\n<b>\n</a>"));
    FAIL();
  } catch (const XMLError& thrown) {
    EXPECT_EQ(thrown.detail().substr(0, 7), "line 3:") << thrown.detail();
  }
}

}  // namespace
