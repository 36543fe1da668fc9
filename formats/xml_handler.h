#pragma once
// What a pushed XML parse says to its caller: the events, to a handler, and how a chunk ended.
// Expat and our own tokenizer speak alike through these.

namespace formats {

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(const char* name, const char** attributes) = 0;
    virtual void End(const char* name) = 0;
    virtual void Text(const char* text, int size) = 0;
};

enum class XmlStatus { More, Suspended, Done, Failed };

} // namespace formats
