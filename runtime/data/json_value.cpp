/*
 * Turns JSON text into a Value by passing the library's parser events to ValueSax, which keeps a
 * stack of the open arrays and objects and puts each finished value into the one around it. An
 * event that returns false stops the parser; ParseJson then fetches the message from the handler.
 * The caller's Value is written only on success. ParseJsonFile reads the whole file into memory
 * and goes the same way.
 */
#include "runtime/data/json_value.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vd::runtime {

namespace {

using json = nlohmann::json;

// Builds Values straight from parser events, so nothing throws and member order survives.
class ValueSax {
  public:
    explicit ValueSax(const std::string& text) : text_(text) {}

    bool null() { return add(Value()); }
    bool boolean(bool b) { return add(Value(b)); }
    bool number_integer(json::number_integer_t i) { return add(Value(static_cast<int64_t>(i))); }
    bool number_unsigned(json::number_unsigned_t u) {
        // Up to 9223372036854775807 the number stays an integer; above that it becomes a double,
        // which may lose its low digits.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(Value(static_cast<double>(u)));
        return add(Value(static_cast<int64_t>(u)));
    }
    bool number_float(json::number_float_t d, const json::string_t&) { return add(Value(d)); }
    bool string(json::string_t& s) { return add(Value(std::move(s))); }
    bool binary(json::binary_t&) { return false; }  // not produced by JSON text

    bool start_object(std::size_t) { return open(true); }
    bool key(json::string_t& k) {
        Frame& f = stack_.back();
        if (IsDuplicate(f, k)) {
            duplicate_ = k;
            return false;
        }
        // The key waits in its frame until the value is complete, however much is nested inside,
        // and add then moves it into the members.
        f.key = std::move(k);
        return true;
    }
    bool end_object() {
        // The frame leaves the stack before add runs, so the finished object lands in its parent,
        // or becomes the result when no parent is left.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return add(Value(std::move(f.members)));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return add(Value(std::move(f.items)));
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        error_ = Where(position) + ": " + Reason(ex.what());
        return false;
    }

    Value& result() { return result_; }
    std::string error() const {
        if (!error_.empty()) return error_;
        // A rejected key or level stops the parser without a position.
        if (tooDeep_)
            return Where(DeepestOpening()) + ": nested deeper than " +
                   std::to_string(kMaxJsonDepth) + " levels";
        if (!duplicate_.empty()) return "duplicate key \"" + duplicate_ + "\"";
        return "malformed JSON";
    }

  private:
    struct Frame {
        bool object;
        Value::Array items;
        Value::Members members;
        std::string key;
        std::unordered_set<std::string> seen;  // the keys, once there are too many to scan
    };

    // Small objects are scanned; big ones get a set, so a line of many keys stays linear.
    static constexpr size_t kScanLimit = 16;

    static bool IsDuplicate(Frame& f, const std::string& k) {
        // Keys 1 to 16 are compared with the members directly. The 17th finds 16 members and an
        // empty set, fills the set from them, and from then on the set alone decides.
        if (f.members.size() < kScanLimit) {
            for (const auto& m : f.members)
                if (m.first == k) return true;
            return false;
        }
        if (f.seen.empty())
            for (const auto& m : f.members) f.seen.insert(m.first);
        // One insert both tests and records the key: it reports false when the key was already
        // there.
        return !f.seen.insert(k).second;
    }

    bool open(bool object) {
        // With 512 levels open, the next bracket is refused, so the stack never grows past
        // kMaxJsonDepth.
        if (stack_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Frame{object, {}, {}, {}, {}});
        return true;
    }

    // Characters up to and including the bracket that opens one level too many.
    size_t DeepestOpening() const {
        // Replays the text, because the opening events carry no position. Brackets inside strings
        // do not count, and the character after a backslash is skipped so that an escaped quote
        // does not end the string. The result counts characters from 1, as Where expects.
        size_t depth = 0;
        bool inString = false;
        for (size_t i = 0; i < text_.size(); ++i) {
            char c = text_[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > kMaxJsonDepth) return i + 1;
            } else if (c == ']' || c == '}') {
                if (depth > 0) --depth;
            }
        }
        // Where limits this to one past the last character.
        return text_.size() + 1;
    }

    bool add(Value v) {
        // An empty stack means the value is the document's root.
        if (stack_.empty()) {
            result_ = std::move(v);
        } else if (stack_.back().object) {
            stack_.back().members.emplace_back(std::move(stack_.back().key), std::move(v));
        } else {
            stack_.back().items.push_back(std::move(v));
        }
        return true;
    }

    // Line and column (from 1) of the character the parser stopped on; a newline counts as
    // the last character of its line, end of input as one past the last character.
    std::string Where(std::size_t charsRead) const {
        // For the text "{", newline, " x" with 4 characters read, at is 3. One newline lies before
        // it, so the line is 2; that newline is at index 1, so the column is 3 - 1 = 2.
        size_t at = std::min(charsRead > 0 ? charsRead - 1 : 0, text_.size());
        size_t line = 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
        // At index 0 there is nothing before to search, and at - 1 would wrap around.
        size_t lineStart = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
        size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // The library's text without its prefix, position and echo of the raw input.
    static std::string Reason(const std::string& what) {
        std::string r = what;
        if (r.rfind("[json.exception.", 0) == 0 && r.find("] ") != std::string::npos)
            r = r.substr(r.find("] ") + 2);
        // The position is cut only from texts that begin with "parse error"; in others a colon may
        // belong to the message.
        size_t colon = r.rfind("parse error", 0) == 0 ? r.find(": ") : std::string::npos;
        if (colon != std::string::npos) r = r.substr(colon + 2);
        size_t echo = r.find("; last read: '");
        if (echo != std::string::npos) {
            // The echo goes but the hint after it stays: "X; last read: 'q'; expected Y" becomes
            // "X; expected Y". The + 1 skips the echo's closing quote.
            size_t expected = r.find("'; expected ", echo);
            r = r.substr(0, echo) + (expected == std::string::npos ? "" : r.substr(expected + 1));
        }
        return r;
    }

    // Held by reference, so the text must outlive the handler, as it does within ParseJson.
    const std::string& text_;
    std::vector<Frame> stack_;
    Value result_;
    std::string error_;
    std::string duplicate_;
    bool tooDeep_ = false;
};

}  // namespace

bool ParseJson(const std::string& text, Value& out, std::string& error) {
    ValueSax sax(text);
    if (!json::sax_parse(text, &sax)) {
        error = sax.error();
        return false;
    }
    out = std::move(sax.result());
    return true;
}

bool ParseJsonFile(const std::string& path, Value& out, std::string& error) {
    // Binary mode keeps line ends as they are in the file, so error positions match its bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return ParseJson(buf.str(), out, error);
}

}  // namespace vd::runtime
