#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

// One table of the resource manager: resources of one kind under their identifiers, each with the two
// groups it belongs to and a flag per group side. A resource has device data while at least one flag is
// set: the upload action runs when the first flag turns on, the release action when the last one turns off.
template <class T>
class ResourceTable {
public:
    struct Entry {
        std::unique_ptr<T> resource;
        bool uploaded = false;   // by its identifier, its first group or the resource file's "upload"
        bool uploaded2 = false;  // on behalf of its second group
        std::string path = "None";
        std::string group = "Common";
        std::string group2;
    };

    using Action = std::function<void(T& resource, const std::string& path)>;

    ResourceTable(Action upload, Action release) : _upload(std::move(upload)), _release(std::move(release)) {}
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;
    // At exit the device may already be gone: the objects are freed without touching it.
    ~ResourceTable() = default;

    // An identifier already present keeps its first entry; the newcomer is freed and false returned.
    bool Insert(const std::string& id, std::unique_ptr<T> resource, const std::string& path = "None",
                const std::string& group = "Common", const std::string& group2 = std::string()) {
        if (!resource || _entries.count(id)) return false;
        Entry& entry = _entries[id];
        entry.resource = std::move(resource);
        entry.path = path;
        entry.group = group;
        entry.group2 = group2;
        return true;
    }

    T* Find(const std::string& id) const {
        auto it = _entries.find(id);
        return it == _entries.end() ? nullptr : it->second.resource.get();
    }

    const Entry* FindEntry(const std::string& id) const {
        auto it = _entries.find(id);
        return it == _entries.end() ? nullptr : &it->second;
    }

    // The identifier side: the same flag as the first group.
    void Upload(const std::string& id) {
        auto it = _entries.find(id);
        if (it != _entries.end()) SetFlag(it->second, &Entry::uploaded);
    }
    void Release(const std::string& id) {
        auto it = _entries.find(id);
        if (it != _entries.end()) ClearFlag(it->second, &Entry::uploaded);
    }

    void UploadGroup(const std::string& name) {
        for (auto& item : _entries) {
            Entry& entry = item.second;
            if (entry.group == name) SetFlag(entry, &Entry::uploaded);
            else if (entry.group2 == name) SetFlag(entry, &Entry::uploaded2);
        }
    }
    void ReleaseGroup(const std::string& name) {
        for (auto& item : _entries) {
            Entry& entry = item.second;
            if (entry.group == name) ClearFlag(entry, &Entry::uploaded);
            else if (entry.group2 == name) ClearFlag(entry, &Entry::uploaded2);
        }
    }

    // Frees every resource; whatever still has device data is released first, on either flag.
    void Clear() {
        for (auto& item : _entries) {
            Entry& entry = item.second;
            bool hadDeviceData = entry.uploaded || entry.uploaded2;
            entry.uploaded = entry.uploaded2 = false;
            if (hadDeviceData && _release && entry.resource) _release(*entry.resource, entry.path);
            entry.resource.reset();
        }
        _entries.clear();
    }

    // In identifier order.
    template <class F>
    void ForEach(F&& visit) const {
        for (const auto& item : _entries) visit(item.first, item.second);
    }

    size_t Size() const { return _entries.size(); }

private:
    void SetFlag(Entry& entry, bool Entry::*flag) {
        if (entry.*flag) return;
        bool hadDeviceData = entry.uploaded || entry.uploaded2;
        entry.*flag = true;
        if (!hadDeviceData && _upload) _upload(*entry.resource, entry.path);
    }
    void ClearFlag(Entry& entry, bool Entry::*flag) {
        if (!(entry.*flag)) return;
        entry.*flag = false;
        if (!entry.uploaded && !entry.uploaded2 && _release) _release(*entry.resource, entry.path);
    }

    std::map<std::string, Entry> _entries;
    Action _upload;
    Action _release;
};
