#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Render {

// One table of the resource manager: resources of one kind under their identifiers, each with the two
// groups it belongs to and a flag per group side. A resource has device data while at least one flag is
// set: the upload action runs when the first flag turns on, the release action when the last one turns off.
// A flag set by UploadLater runs the defer action instead and leaves the upload to the first use.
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
        // Counted as uploaded, its device data still to be made: at its first use (UploadPending) or when its
        // identifier or a group of it is uploaded.
        bool pending = false;
    };

    using Action = std::function<void(T& resource, const std::string& path)>;

    ResourceTable(Action upload, Action release, Action defer = nullptr)
        : _upload(std::move(upload)), _release(std::move(release)), _defer(std::move(defer)) {}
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

    // The identifier side, the device data left for the first use: the defer action runs instead of the upload.
    void UploadLater(const std::string& id) {
        auto it = _entries.find(id);
        if (it == _entries.end()) return;
        Entry& entry = it->second;
        if (entry.uploaded || entry.uploaded2) {
            entry.uploaded = true;
            return;
        }
        entry.uploaded = true;
        entry.pending = true;
        if (_defer) _defer(*entry.resource, entry.path);
    }

    // Makes the device data of a pending resource of this table now; false when it is none.
    bool UploadPending(const T& resource) {
        for (auto& item : _entries) {
            Entry& entry = item.second;
            if (entry.resource.get() != &resource) continue;
            if (!entry.pending) return false;
            entry.pending = false;
            if (_upload) _upload(*entry.resource, entry.path);
            return true;
        }
        return false;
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
    // An upload asked for by name makes pending device data at once.
    void SetFlag(Entry& entry, bool Entry::*flag) {
        if (entry.*flag && !entry.pending) return;
        bool hadDeviceData = (entry.uploaded || entry.uploaded2) && !entry.pending;
        entry.*flag = true;
        entry.pending = false;
        if (!hadDeviceData && _upload) _upload(*entry.resource, entry.path);
    }
    void ClearFlag(Entry& entry, bool Entry::*flag) {
        if (!(entry.*flag)) return;
        entry.*flag = false;
        if (entry.uploaded || entry.uploaded2) return;
        entry.pending = false;
        if (_release) _release(*entry.resource, entry.path);
    }

    std::map<std::string, Entry> _entries;
    Action _upload;
    Action _release;
    Action _defer;
};

}  // namespace Render
