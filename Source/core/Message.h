/*
 * Carries one event as plain public data, built by whichever constructor fits what the sender has
 * to say. Strings left out stay empty and the number stays 0, while the named extras are filled in
 * afterwards through the variables field. The is tests compare whole strings, case included.
 */
#pragma once

#include <string>

#include "core/VariableSet.h"

// The one event record: who sent it, the event word, a number and named extras.
// Copied by value wherever it goes.
class Message {
public:
    Message() = default;
    explicit Message(const std::string& publisher_) : publisher(publisher_) {}
    Message(const std::string& publisher_, const std::string& data_) : publisher(publisher_), data(data_) {}
    Message(const std::string& publisher_, int integerParam_) : publisher(publisher_), integerParam(integerParam_) {}
    Message(const std::string& publisher_, const std::string& data_, int integerParam_)
        : publisher(publisher_), data(data_), integerParam(integerParam_) {}

    std::string getPublisher() const { return publisher; }
    std::string getData() const { return data; }
    int getIntegerParam() const { return integerParam; }
    // Hands out a reference, unlike the string getters, so it must not outlive the message.
    const VariableSet& getVariables() const { return variables; }

    bool is(const std::string& publisher_) const { return publisher == publisher_; }
    bool is(const std::string& publisher_, const std::string& data_) const {
        return publisher == publisher_ && data == data_;
    }

    std::string publisher;
    std::string data;
    int integerParam = 0;
    VariableSet variables;
};
