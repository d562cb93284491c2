#pragma once

#include <cstddef>
#include <list>

#include "core/Message.h"

namespace Core {

// The one first-in, first-out queue on which messages wait until the top layer takes them.
class MessageManagerImpl {
public:
    void putMessage(const Message& message);
    // The queue must not be empty: every caller asks IsEmpty first.
    Message PopMessage();
    bool IsEmpty() const { return _count == 0; }
    void Clear();

private:
    std::list<Message> _messages;
    std::size_t _count = 0;
};

extern MessageManagerImpl messageManager;

}  // namespace Core
