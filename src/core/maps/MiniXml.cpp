#include "maps/MiniXml.h"

#include <cstdint>

#include "maps/MapText.h"

namespace orvane {
namespace {

// Deeper than any map needs (the root and its points), shallow enough that the reader's
// own recursion stays small on any input.
constexpr int kMaxDepth = 32;
constexpr std::size_t kLongestReference = 16;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Parser {
 public:
  Parser(std::string_view text, XmlError& error) : text_(text), error_(error) {}

  std::optional<XmlElement> Document() {
    if (!SkipMisc()) return std::nullopt;
    if (AtEnd() || Peek() != '<') return Fail("the file holds no XML element");
    std::optional<XmlElement> root = Element(0);
    if (!root) return std::nullopt;
    if (!SkipMisc()) return std::nullopt;
    if (!AtEnd()) return Fail("text after the root element's end");
    return root;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  bool LooksAt(std::string_view what) const { return text_.substr(pos_).starts_with(what); }

  void Advance(std::size_t count) {
    for (std::size_t i = 0; i < count && pos_ < text_.size(); ++i) {
      if (text_[pos_++] == '\n') ++line_;
    }
  }

  std::nullopt_t Fail(std::string reason) { return FailAt(line_, std::move(reason)); }
  std::nullopt_t FailAt(std::int64_t line, std::string reason) {
    error_ = {line, std::move(reason)};
    return std::nullopt;
  }

  void SkipSpace() {
    while (!AtEnd() && IsXmlSpace(Peek())) Advance(1);
  }

  // Passes over `<open ... close>`; false (the error set) when it never closes.
  bool SkipPast(std::string_view open, std::string_view close, const char* what) {
    const std::size_t end = text_.find(close, pos_ + open.size());
    if (end == std::string_view::npos) {
      Fail(std::string(what) + " that never ends");
      return false;
    }
    Advance(end + close.size() - pos_);
    return true;
  }

  // Blanks, comments and processing instructions (the declaration among them) outside
  // the root element. A document type is refused: its entities are not needed.
  bool SkipMisc() {
    while (true) {
      SkipSpace();
      if (LooksAt("<?")) {
        if (!SkipPast("<?", "?>", "a processing instruction")) return false;
      } else if (LooksAt("<!--")) {
        if (!SkipPast("<!--", "-->", "a comment")) return false;
      } else if (LooksAt("<!")) {
        Fail("a document type or other declaration, which a height map never holds");
        return false;
      } else {
        return true;
      }
    }
  }

  std::optional<std::string> Name() {
    if (AtEnd() || !IsNameStart(Peek())) return Fail("a name was expected here");
    const std::size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) Advance(1);
    return std::string(text_.substr(start, pos_ - start));
  }

  // A reference after its '&': appended to `out`; false (the error set) when it is none
  // that XML predefines and no character number.
  bool Reference(std::string& out) {
    // Looked for only as far as the longest reference reaches ("&#x10FFFF;" and a few
    // leading zeros), so that a file of stray '&'s is read in one pass.
    const std::size_t near = text_.substr(pos_, kLongestReference).find(';');
    const std::size_t end = near == std::string_view::npos ? near : pos_ + near;
    if (end == std::string_view::npos) {
      Fail("a '&' that starts no reference (write \"&amp;\" for the character)");
      return false;
    }
    const std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
    Advance(end + 1 - pos_);
    if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || code > 0x10FFFF) {
          code = 0x110000;
          break;
        }
        code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
      }
      if (digits.empty() || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        Fail("the character reference " + QuotedField("&" + std::string(name) + ";") +
             " names no character");
        return false;
      }
      AppendUtf8(out, code);
    } else {
      Fail("the reference " + QuotedField("&" + std::string(name) + ";") +
           " is none that XML predefines");
      return false;
    }
    return true;
  }

  bool AttributeValue(std::string& value) {
    if (AtEnd() || (Peek() != '"' && Peek() != '\'')) {
      Fail("an attribute's value must stand in quotes");
      return false;
    }
    const char quote = Peek();
    Advance(1);
    while (true) {
      if (AtEnd()) {
        Fail("an attribute's value that never ends");
        return false;
      }
      const char c = Peek();
      if (c == quote) break;
      if (c == '<') {
        Fail("a '<' inside an attribute's value");
        return false;
      }
      if (c == '&') {
        if (!Reference(value)) return false;
        continue;
      }
      value += c;
      Advance(1);
    }
    Advance(1);
    return true;
  }

  // The element whose '<' is at the current place, with everything inside it.
  std::optional<XmlElement> Element(int depth) {
    if (depth >= kMaxDepth) return Fail("elements nested deeper than a height map's");
    XmlElement element;
    element.line = line_;
    Advance(1);  // '<'
    std::optional<std::string> name = Name();
    if (!name) return std::nullopt;
    element.name = std::move(*name);
    while (true) {
      const bool spaced = !AtEnd() && IsXmlSpace(Peek());
      SkipSpace();
      if (AtEnd())
        return FailAt(element.line, "the start tag of <" + element.name + "> never ends");
      if (LooksAt("/>")) {
        Advance(2);
        return element;
      }
      if (Peek() == '>') {
        Advance(1);
        break;
      }
      if (!spaced) return Fail("a blank must stand before an attribute");
      std::optional<std::string> attribute = Name();
      if (!attribute) return std::nullopt;
      if (element.Attribute(*attribute) != nullptr) {
        return Fail("the attribute " + *attribute + " is given twice");
      }
      SkipSpace();
      if (AtEnd() || Peek() != '=') return Fail("'=' must follow the attribute " + *attribute);
      Advance(1);
      SkipSpace();
      std::string value;
      if (!AttributeValue(value)) return std::nullopt;
      element.attributes.emplace_back(std::move(*attribute), std::move(value));
    }
    // The content, up to the matching end tag.
    while (true) {
      if (AtEnd()) return FailAt(element.line, "<" + element.name + "> is never closed");
      const char c = Peek();
      if (c == '&') {
        if (!Reference(element.text)) return std::nullopt;
      } else if (c != '<') {
        element.text += c;
        Advance(1);
      } else if (LooksAt("</")) {
        Advance(2);
        std::optional<std::string> closing = Name();
        if (!closing) return std::nullopt;
        if (*closing != element.name) {
          return Fail("</" + *closing + "> closes <" + element.name + ">");
        }
        SkipSpace();
        if (AtEnd() || Peek() != '>')
          return Fail("the end tag of <" + element.name + "> never ends");
        Advance(1);
        return element;
      } else if (LooksAt("<!--")) {
        if (!SkipPast("<!--", "-->", "a comment")) return std::nullopt;
      } else if (LooksAt("<![CDATA[")) {
        const std::size_t start = pos_ + 9;
        if (!SkipPast("<![CDATA[", "]]>", "a CDATA section")) return std::nullopt;
        element.text += text_.substr(start, pos_ - 3 - start);
      } else if (LooksAt("<?")) {
        if (!SkipPast("<?", "?>", "a processing instruction")) return std::nullopt;
      } else if (LooksAt("<!")) {
        return Fail("a declaration inside <" + element.name + ">");
      } else {
        std::optional<XmlElement> child = Element(depth + 1);
        if (!child) return std::nullopt;
        element.children.push_back(std::move(*child));
      }
    }
  }

  std::string_view text_;
  XmlError& error_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;
};

}  // namespace

const std::string* XmlElement::Attribute(std::string_view attribute) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute) return &value;
  }
  return nullptr;
}

std::optional<XmlElement> ParseXmlDocument(std::string_view text, XmlError& error) {
  return Parser(WithoutByteOrderMark(text), error).Document();
}

}  // namespace orvane
