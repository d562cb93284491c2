/*
 * Queues messages at the back and hands them out from the front, keeping a separate count because
 * IsEmpty reads that rather than the list.
 */
#include "core/MessageManager.h"

#include "core/Log.h"

namespace Core {

void MessageManagerImpl::putMessage(const Message& message) {
    _messages.push_back(message);
    ++_count;
}

Message MessageManagerImpl::PopMessage() {
    Assert(!_messages.empty());
    if (_messages.empty()) return Message();
    Message front = _messages.front();
    _messages.pop_front();
    --_count;
    return front;
}

void MessageManagerImpl::Clear() {
    _messages.clear();
    _count = 0;
}

}  // namespace Core
