// The XML reader of the height maps: what .NET writes and what XML allows around it, and
// a refusal (never a fault) for everything else.
#include "maps/MiniXml.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(MiniXmlTest, ReadsElementsAttributesTextAndReferences) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<!-- saved by hand -->\r\n"
      "<heightmap MinX='-1.5' Name=\"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;\">\r\n"
      "  <point X=\"0\" Y=\"0\">  -1.176 </point>\r\n"
      "  <?keep going?><!-- a point left out -->\r\n"
      "  <point X=\"1\"\r\n         Y=\"0\"><![CDATA[0.5]]>&#65;&#x42;&#x20AC;</point>\r\n"
      "  <empty/>\r\n"
      "</heightmap >\r\n";
  XmlError error;
  const std::optional<XmlElement> root = ParseXmlDocument(text, error);
  ASSERT_TRUE(root.has_value()) << error.line << ": " << error.reason;
  EXPECT_EQ(root->name, "heightmap");
  EXPECT_EQ(root->line, 3);
  ASSERT_NE(root->Attribute("MinX"), nullptr);
  EXPECT_EQ(*root->Attribute("MinX"), "-1.5");
  EXPECT_EQ(*root->Attribute("Name"), "a & b <c> \"d\" 'e'");
  EXPECT_EQ(root->Attribute("MaxX"), nullptr);
  ASSERT_EQ(root->children.size(), 3u);
  EXPECT_EQ(root->children[0].text, "  -1.176 ");
  EXPECT_EQ(root->children[0].line, 4);
  EXPECT_EQ(*root->children[1].Attribute("Y"), "0");
  EXPECT_EQ(root->children[1].text, "0.5AB\xE2\x82\xAC");
  EXPECT_EQ(root->children[1].line, 6);
  EXPECT_EQ(root->children[2].name, "empty");
  EXPECT_TRUE(root->children[2].children.empty());
}

TEST(MiniXmlTest, MalformedTextIsRefusedAtItsLine) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  struct Case {
    const char* name;
    std::string text;
    std::int64_t line;
    std::string reason;
  };
  const Case cases[] = {
      {"nothing", "", 1, "the file holds no XML element"},
      {"only a declaration", "<?xml version=\"1.0\"?>\n", 2, "the file holds no XML element"},
      {"text, no element", "hello", 1, "the file holds no XML element"},
      {"a tag closed by another", "<a>\n<b></a>", 2, "</a> closes <b>"},
      {"never closed", "<a>\n<b/>\n", 1, "<a> is never closed"},
      {"a start tag cut short", "<a x=\"1\"", 1, "the start tag of <a> never ends"},
      {"a comment never ending", "<a><!-- and then", 1, "a comment that never ends"},
      {"a document type", "<!DOCTYPE a [<!ENTITY e \"eeee\">]>\n<a>&e;</a>", 1,
       "a document type or other declaration, which a height map never holds"},
      {"an entity XML does not predefine", "<a>&nbsp;</a>", 1,
       "the reference \"&nbsp;\" is none that XML predefines"},
      {"a bare '&'", "<a>fish & chips</a>", 1,
       "a '&' that starts no reference (write \"&amp;\" for the character)"},
      {"character zero", "<a>&#0;</a>", 1, "the character reference \"&#0;\" names no character"},
      {"a surrogate", "<a>&#xD800;</a>", 1,
       "the character reference \"&#xD800;\" names no character"},
      {"a number too large", "<a>&#99999999999;</a>", 1,
       "the character reference \"&#99999999999;\" names no character"},
      {"an attribute twice", "<a x=\"1\" x=\"2\"/>", 1, "the attribute x is given twice"},
      {"a value without quotes", "<a x=1/>", 1, "an attribute's value must stand in quotes"},
      {"a '<' in a value", "<a x=\"<\"/>", 1, "a '<' inside an attribute's value"},
      {"a value never ending", "<a x=\"1/>", 1, "an attribute's value that never ends"},
      {"no '='", "<a x \"1\"/>", 1, "'=' must follow the attribute x"},
      {"attributes run together", "<a x=\"1\"y=\"2\"/>", 1,
       "a blank must stand before an attribute"},
      {"a second root", "<a/>\n<b/>", 2, "text after the root element's end"},
      {"text after the root", "<a/>x", 1, "text after the root element's end"},
      {"no name", "< a/>", 1, "a name was expected here"},
      {"nested too deep", deep, 1, "elements nested deeper than a height map's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlError error;
    EXPECT_FALSE(ParseXmlDocument(c.text, error).has_value());
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.reason, c.reason);
  }
}

}  // namespace
}  // namespace orvane
