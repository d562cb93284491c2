#pragma once

#include <map>
#include <utility>

#include "core/Log.h"

class VariableSet;

// Makes objects by type name from a set of named settings; the controllers
// that scripts start ("controlFactory") come from its instance for IController.
template <class Product, class Key>
class VarlistObjectFactory {
public:
    using Creator = Product* (*)(VariableSet& settings);

    template <class T>
    void Register(Key unique_id) {
        Assert(m_object_creator.find(unique_id) == m_object_creator.end());
        m_object_creator.insert(std::make_pair(unique_id, &NewController<T>));
    }

    // Null (nil for a script) when the type is not registered.
    Product* Create(Key type, VariableSet& settings) const {
        auto iter = m_object_creator.find(type);
        Assert(iter != m_object_creator.end());
        if (iter == m_object_creator.end()) return nullptr;
        return iter->second(settings);
    }

    bool IsRegistered(const Key& type) const { return m_object_creator.count(type) != 0; }
    size_t Size() const { return m_object_creator.size(); }

private:
    template <class T>
    static Product* NewController(VariableSet& settings) {
        return new T(settings);
    }

    std::map<Key, Creator> m_object_creator;
};
