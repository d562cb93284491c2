#pragma once

class Layer;
class Message;

// A layer's message handler. The base handler drops every message, which is
// what a layer declared with a plain "Handler" element wants.
class MessageFunc {
public:
    MessageFunc() = default;
    MessageFunc(const MessageFunc&) = delete;
    MessageFunc& operator=(const MessageFunc&) = delete;
    virtual ~MessageFunc() = default;

    virtual void HandleMessage(const Message& /*message*/) {}

    // The layer that owns the handler tells it who it belongs to right after creating it.
    void SetLayer(Layer* layer) { _layer = layer; }
    Layer* GetLayer() const { return _layer; }

private:
    Layer* _layer = nullptr;
};
