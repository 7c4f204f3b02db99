/*
 * Turns registry script text into trees of keys and plays those trees onto a RegistryTarget. Lexer
 * cuts the text into tokens and expands the replacements, Parser builds RegKeyNode trees from them
 * by recursive descent, and Register and Unregister walk the result in opposite ways. The two
 * stages share only the RegScript, so a syntax error is found before the target is touched.
 * Failure travels up as false, and the parser keeps the message that belongs to it.
 */
#include "RegistrarScript.h"

#include <cctype>
#include <cstdlib>

namespace orvo::atl {
namespace {

struct Token {
  enum class Kind { Word, Quoted, Open, Close, Equals, End } kind = Kind::End;
  std::string text;
};

// Keeps a view of the text and a reference to the table, so both must outlive the lexer.
class Lexer {
 public:
  Lexer(std::string_view text, const RegReplacements& replacements)
      : text_(text), replacements_(replacements) {}

  // Running out of text is a success that yields an End token; false means that error has been
  // set.
  bool Next(Token& token, std::string& error) {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    token = Token{};
    if (pos_ >= text_.size()) return true;
    char c = text_[pos_];
    if (c == '\'') return Quoted(token, error);
    std::size_t start = pos_;
    // A word runs to the next space or quote, so braces and = count as punctuation only when they
    // stand alone. For example, {val is one Word, and a'b' gives the Word a followed by the Quoted
    // b.
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
           text_[pos_] != '\'')
      ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    if (word == "{") {
      token.kind = Token::Kind::Open;
    } else if (word == "}") {
      token.kind = Token::Kind::Close;
    } else if (word == "=") {
      token.kind = Token::Kind::Equals;
    } else {
      token.kind = Token::Kind::Word;
      // Expansion comes after the kind is decided, so a replacement that yields } or contains
      // spaces stays one Word and cannot change the block structure.
      return Replace(word, token.text, error);
    }
    return true;
  }

 private:
  bool Quoted(Token& token, std::string& error) {
    std::string raw;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) {
        error = "unterminated quoted text";
        return false;
      }
      char c = text_[pos_++];
      if (c == '\'') {
        // A quote followed by another is a literal quote, so 'it''s' reads as it's; a quote
        // followed by anything else ends the text.
        if (pos_ < text_.size() && text_[pos_] == '\'') {
          raw += '\'';
          ++pos_;
          continue;
        }
        break;
      }
      raw += c;
    }
    token.kind = Token::Kind::Quoted;
    return Replace(raw, token.text, error);
  }

  // Expands in one pass and does not rescan what it inserts, so percent signs inside a replacement
  // are kept. With M mapped to x, %%a%M% becomes %ax: the empty name at the front gives the
  // percent sign, a is copied, and M is looked up.
  bool Replace(std::string_view raw, std::string& out, std::string& error) const {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '%') {
        out += raw[i];
        continue;
      }
      std::size_t end = raw.find('%', i + 1);
      if (end == std::string_view::npos) {
        error = "unpaired % in " + std::string(raw);
        return false;
      }
      std::string name(raw.substr(i + 1, end - i - 1));
      if (name.empty()) {
        out += '%';
      } else {
        auto found = replacements_.find(name);
        if (found == replacements_.end()) {
          error = "no replacement for %" + name + "%";
          return false;
        }
        out += found->second;
      }
      i = end;
    }
    return true;
  }

  std::string_view text_;
  const RegReplacements& replacements_;
  std::size_t pos_ = 0;
};

// Matches the exact, case-sensitive spelling, and leaves root unset when it returns false.
bool RootFromName(const std::string& name, RegRoot& root) {
  static const std::pair<const char*, RegRoot> kRoots[] = {
      {"HKCR", RegRoot::ClassesRoot},  {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
      {"HKCU", RegRoot::CurrentUser},  {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
      {"HKLM", RegRoot::LocalMachine}, {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
      {"HKU", RegRoot::Users},         {"HKEY_USERS", RegRoot::Users},
  };
  for (const auto& r : kRoots)
    if (name == r.first) {
      root = r.second;
      return true;
    }
  return false;
}

// One token of look-ahead drives the parse: token_ is the first token not yet consumed. Keys, Key
// and Value start on their own first token and leave token_ on the one after their last, which is
// what lets them call one another.
class Parser {
 public:
  Parser(std::string_view text, const RegReplacements& replacements)
      : lexer_(text, replacements) {}

  bool Script(RegScript& script) {
    if (!Advance()) return false;
    // A script without tokens is valid and gives no roots. A root named twice gives two entries,
    // kept in script order.
    while (token_.kind != Token::Kind::End) {
      RegRoot root;
      if (token_.kind != Token::Kind::Word || !RootFromName(token_.text, root))
        return Fail("expected a root key, found '" + token_.text + "'");
      if (!Advance() || !Expect(Token::Kind::Open, "{ after the root key")) return false;
      std::vector<RegKeyNode> keys;
      if (!Keys(keys)) return false;
      script.roots.emplace_back(root, std::move(keys));
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& message) {
    // The first message wins. A lexer error already stored by Advance is therefore not overwritten
    // by the vaguer "expected" text of the caller.
    if (error_.empty()) error_ = message;
    return false;
  }
  bool Advance() { return lexer_.Next(token_, error_); }
  bool Expect(Token::Kind kind, const char* what) {
    if (token_.kind != kind) return Fail(std::string("expected ") + what);
    return Advance();
  }
  bool IsName() const {
    return token_.kind == Token::Kind::Word || token_.kind == Token::Kind::Quoted;
  }

  // Entries up to and including the closing brace.
  bool Keys(std::vector<RegKeyNode>& keys, RegKeyNode* owner = nullptr) {
    // The opening brace is already consumed here. The owner is null directly under a root, where
    // there is no key to hold a val entry.
    while (token_.kind != Token::Kind::Close) {
      if (token_.kind == Token::Kind::End) return Fail("missing }");
      // Only the bare word introduces a value; a quoted 'val' falls through and names a key.
      if (token_.kind == Token::Kind::Word && token_.text == "val") {
        if (!owner) return Fail("val outside a key");
        if (!Advance() || !IsName()) return Fail("expected a value name after val");
        std::string name = token_.text;
        RegValue value;
        if (!Advance() || !Expect(Token::Kind::Equals, "= after the value name") || !Value(value))
          return false;
        owner->values.emplace_back(std::move(name), std::move(value));
        continue;
      }
      RegKeyNode key;
      if (!Key(key)) return false;
      keys.push_back(std::move(key));
    }
    return Advance();
  }

  bool Key(RegKeyNode& key) {
    // Flags are recognized only as bare words, so a key that is itself called Delete has to be
    // quoted.
    if (token_.kind == Token::Kind::Word) {
      if (token_.text == "NoRemove") key.flag = RegKeyNode::Flag::NoRemove;
      if (token_.text == "ForceRemove") key.flag = RegKeyNode::Flag::ForceRemove;
      if (token_.text == "Delete") key.flag = RegKeyNode::Flag::Delete;
      if (key.flag != RegKeyNode::Flag::Normal && !Advance()) return false;
    }
    if (!IsName()) return Fail("expected a key name");
    key.name = token_.text;
    // Names are single path levels. An empty top-level name would make the path empty, which means
    // the root itself, and ForceRemove would then pass that to DeleteTree.
    if (key.name.empty() || key.name.find('\\') != std::string::npos)
      return Fail("bad key name '" + key.name + "'");
    if (!Advance()) return false;
    if (token_.kind == Token::Kind::Equals) {
      if (!Advance() || !Value(key.default_value)) return false;
      key.has_default = true;
    }
    if (token_.kind == Token::Kind::Open) {
      if (!Advance()) return false;
      // The pointer to key stays valid during the recursion, because the caller moves key into its
      // list only after this returns.
      return Keys(key.children, &key);
    }
    return true;
  }

  bool Value(RegValue& value) {
    if (token_.kind != Token::Kind::Word || (token_.text != "s" && token_.text != "d"))
      return Fail("expected s or d before a value");
    bool dword = token_.text == "d";
    if (!Advance() || !IsName()) return Fail("expected the value's text");
    if (dword) {
      const std::string& t = token_.text;
      char* end = nullptr;
      unsigned long long n = std::strtoull(t.c_str(), &end, 0);
      // The sign needs its own test because strtoull negates modulo 2^64: -18446744073709551615
      // would come back as 1 and pass the range check. A nonzero *end means that characters were
      // left over, as in 12x.
      if (t.empty() || *end || n > 0xFFFFFFFFull || t[0] == '-')
        return Fail("bad number '" + t + "'");
      value.type = RegValue::Type::Dword;
      value.number = static_cast<std::uint32_t>(n);
    } else {
      value.type = RegValue::Type::String;
      value.text = token_.text;
    }
    return Advance();
  }

  Lexer lexer_;
  Token token_;
  std::string error_;
};

std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "\\" + name;
}

// Works from parent to child, so a key exists before its values and subkeys are written, and stops
// at the first failure.
bool Register(RegRoot root, const std::string& parent, const RegKeyNode& key, RegistryTarget& t) {
  std::string path = Join(parent, key.name);
  // A Delete key is only removed; values or children listed under it are not applied.
  if (key.flag == RegKeyNode::Flag::Delete) return t.DeleteTree(root, path);
  if (key.flag == RegKeyNode::Flag::ForceRemove && !t.DeleteTree(root, path)) return false;
  if (!t.CreateKey(root, path)) return false;
  if (key.has_default && !t.SetValue(root, path, "", key.default_value)) return false;
  for (const auto& v : key.values)
    if (!t.SetValue(root, path, v.first, v.second)) return false;
  for (const RegKeyNode& child : key.children)
    if (!Register(root, path, child, t)) return false;
  return true;
}

bool Unregister(RegRoot root, const std::string& parent, const RegKeyNode& key,
                RegistryTarget& t) {
  std::string path = Join(parent, key.name);
  switch (key.flag) {
    case RegKeyNode::Flag::Delete:
      return true;
    case RegKeyNode::Flag::ForceRemove:
      return t.DeleteTree(root, path);
    default:
      break;
  }
  bool ok = true;
  // The recursive call stands left of && so that it runs even when ok is already false; swapped,
  // one failure would skip the remaining siblings.
  for (const RegKeyNode& child : key.children) ok = Unregister(root, path, child, t) && ok;
  // Asked after the children are gone. A NoRemove child, or a subkey added by someone else, keeps
  // this key in place.
  if (key.flag == RegKeyNode::Flag::Normal && !t.HasSubkeys(root, path))
    ok = t.DeleteTree(root, path) && ok;
  return ok;
}

}  // namespace

bool ParseRegistryScript(std::string_view text, const RegReplacements& replacements,
                         RegScript& script, std::string* error) {
  script = RegScript{};
  Parser parser(text, replacements);
  if (parser.Script(script)) return true;
  if (error) *error = parser.error();
  // Drops the roots parsed before the error, so a caller sees either the whole script or an empty
  // one.
  script = RegScript{};
  return false;
}

bool ApplyRegistryScript(const RegScript& script, bool do_register, RegistryTarget& target) {
  bool ok = true;
  for (const auto& [root, keys] : script.roots)
    for (const RegKeyNode& key : keys) {
      if (do_register) {
        if (!Register(root, "", key, target)) return false;
      } else {
        ok = Unregister(root, "", key, target) && ok;
      }
    }
  return ok;
}

}  // namespace orvo::atl
