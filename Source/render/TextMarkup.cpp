#include "render/TextMarkup.h"

#include <cctype>

#include "core/Log.h"

namespace {

void Report(const char* expression, int line) {
    AssertionReport("Assertion failed", expression, SourcePathOf(__FILE__), line);
}

class MarkupParser {
public:
    MarkupParser(const std::string& text, TagState& tags) : _s(text), _tags(tags) {}

    std::vector<TextSegment> Run() {
        while (_i < _s.size()) {
            const char c = _s[_i];
            if (c == '{') {
                Emit();
                Tag();
            } else if (!_inWord) {
                if (c != ' ') {
                    _inWord = true;
                    _word.assign(1, c);
                }
                ++_i;
            } else if (c == '#') {
                _word += c;
                ++_i;
                Emit();
            } else if (c == ' ') {
                ++_i;
                Emit();
            } else {
                _word += c;
                ++_i;
            }
        }
        Emit();
        return std::move(_words);
    }

private:
    bool At(size_t i, char c) const { return i < _s.size() && _s[i] == c; }
    bool StartsWith(const char* what) const { return _s.compare(_i, std::char_traits<char>::length(what), what) == 0; }

    void Emit() {
        if (!_inWord) return;
        _inWord = false;
        TextSegment segment;
        segment.font = _font;
        segment.ownFont = !_font.empty();
        segment.colour = _colour;
        segment.ownColour = _ownColour;
        if (_word[0] == '#') {
            // Every word that begins with "#" names a property, closed or not: its first and last
            // characters are dropped all the same.
            if (_word.back() != '#') Report("str.at(str.length()-1) == '#'", __LINE__);
            segment.isProperty = true;
            segment.str = _word.size() >= 2 ? _word.substr(1, _word.size() - 2) : std::string();
        } else {
            segment.str = _word;
        }
        _words.push_back(std::move(segment));
    }

    void Tag() {
        if (At(_i + 1, '/')) {
            if (!At(_i + 2, 'A')) Report("str[i+2] == 'A'", __LINE__);
            _font.clear();
            _ownColour = false;
            _i = std::min(_i + 4, _s.size());
            return;
        }
        if (!At(_i + 1, 'A')) Report("str[i+1] == 'A'", __LINE__);
        _font = _tags.font;
        _colour = _tags.colour;
        _ownColour = true;
        _i = std::min(_i + 2, _s.size());
        while (_i < _s.size()) {
            while (At(_i, ' ')) ++_i;
            if (_i >= _s.size()) return;
            if (_s[_i] == '}') {
                ++_i;
                return;
            }
            if (StartsWith("font=")) {
                if (!FontAttribute()) return;
            } else if (StartsWith("color=")) {
                if (!ColourAttribute()) return;
            } else {
                Report("false", __LINE__);
                SkipTag();
                return;
            }
        }
    }

    // font="name": the value runs to the next quote of either kind. A tag's "}" is never taken
    // for a quote or a value, so that the tag still ends there.
    bool FontAttribute() {
        _i += 5;
        if (_i >= _s.size()) return false;
        if (_s[_i] == '}') return true;
        ++_i;  // the opening quote, whatever it is
        size_t end = _s.find_first_of("\"'}", _i);
        if (end == std::string::npos) end = _s.size();
        _font = _tags.font = _s.substr(_i, end - _i);
        _i = end;
        if (At(_i, '"') || At(_i, '\'')) ++_i;
        return _i < _s.size();
    }

    // color="r,g,b,a": four numbers, each followed by one separator; a "}" is no separator.
    bool ColourAttribute() {
        _i += 6;
        if (_i >= _s.size()) return false;
        if (_s[_i] != '}') ++_i;  // the opening quote
        unsigned char channel[4] = {0, 0, 0, 0};
        for (unsigned char& value : channel) {
            unsigned number = 0;
            while (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i])))
                number = (number * 10 + (_s[_i++] - '0')) % 256;
            value = static_cast<unsigned char>(number);
            if (_i >= _s.size() || _s[_i] == '}') break;
            ++_i;  // the separator
        }
        if (At(_i, '"') || At(_i, '\'')) ++_i;
        _colour = _tags.colour = Color(channel[0], channel[1], channel[2], channel[3]);
        return _i < _s.size();
    }

    // What is left of a tag that cannot be read is dropped up to its end.
    void SkipTag() {
        size_t end = _s.find('}', _i);
        _i = end == std::string::npos ? _s.size() : end + 1;
    }

    const std::string& _s;
    TagState& _tags;
    size_t _i = 0;
    std::string _font;
    Color _colour{255, 255, 255, 255};
    bool _ownColour = false;
    bool _inWord = false;
    std::string _word;
    std::vector<TextSegment> _words;
};

}  // namespace

TagState& TagState::Shared() {
    static TagState tags;
    return tags;
}

std::vector<TextSegment> ParseMarkup(const std::string& text, TagState& tags) {
    return MarkupParser(text, tags).Run();
}
