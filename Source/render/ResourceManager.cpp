#include "render/ResourceManager.h"

#include <set>

#include "core/LoadingProgress.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "core/DataFileReport.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "render/BigTexture.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/FrameAnimation.h"
#include "render/ImageLoader.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextureSequence.h"
#include "sound/SoundSystem.h"

namespace Core {

namespace {

// The own pixel copy is only needed until the device has the picture.
void FreePixelsAfterUpload(ImageInfo& image) {
    if (image.freePixelsAfterUpload && image.pixels) image.FreePixels();
}

// A picture that cannot be read leaves its resource without device data; the game goes on without it.
void ReportUnreadablePicture(const std::string& path) {
    Log::WriteError("Ошибка ResourceManager", "Picture " + path + " could not be read");
}

void UploadTexture(Texture& texture, const std::string& path) {
    if (!LoadImageFile(path, texture._image)) {
        ReportUnreadablePicture(path);
        return;
    }
    texture.Upload();
    FreePixelsAfterUpload(texture._image);
}

void ReleaseTexture(Texture& texture, const std::string&) { texture.Release(); }

void UploadRectangleTexture(RectangleTexture& texture, const std::string& path) {
    texture._uploadPending = false;
    if (!texture.Load(path)) {
        ReportUnreadablePicture(path);
        return;
    }
    texture.Upload();
    FreePixelsAfterUpload(texture._image);
}

void ReleaseRectangleTexture(RectangleTexture& texture, const std::string&) {
    texture._uploadPending = false;
    texture.Release();
    // A picture that never loaded has no mask to free.
    if (texture._biteMask) texture.ReleaseBiteMask();
}

// Its size is known from the header already; the pixels wait for the first bind.
void DeferRectangleTexture(RectangleTexture& texture, const std::string&) { texture._uploadPending = true; }

void UploadSequence(TextureSequence& sequence, const std::string&) { sequence.Load(); }
void ReleaseSequence(TextureSequence& sequence, const std::string&) { sequence.Release(); }

// A big texture reads its picture again for every upload.
void UploadBigTexture(BigTexture& texture, const std::string& path) {
    if (!texture.Load(path)) {
        ReportUnreadablePicture(path);
        return;
    }
    texture.Upload();
}
void ReleaseBigTexture(BigTexture& texture, const std::string&) { texture.Release(); }

// Keeps the application's timer still for the lifetime of the object.
class TimerPause {
public:
    explicit TimerPause(Timer* timer) : _timer(timer) {
        if (_timer) _timer->Pause();
    }
    ~TimerPause() {
        if (_timer) _timer->Resume();
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    Timer* _timer;
};

template <class F>
void ForEachItem(const Xml::TiXmlElement* root, const char* section, const char* item, F&& visit) {
    const Xml::TiXmlElement* list = root ? root->FirstChildElement(section) : nullptr;
    if (!list) return;
    for (const Xml::TiXmlElement* elem = list->FirstChildElement(item); elem; elem = elem->NextSiblingElement(item))
        visit(elem);
}

std::string StringAttribute(const Xml::TiXmlElement* elem, const char* name, const std::string& fallback) {
    std::string value = fallback;
    ReadXmlStringAttribute(elem, value, name);
    return value;
}

// The items of one picture section: each with an identifier and an object its class could make becomes an
// entry, unless a file it names lies outside the game folder (then it is missing); the ones that ask for it
// are uploaded at once, or at their first use where the table defers.
template <class T, class Create>
void ReadPictureSection(Render::ResourceTable<T>& table, const std::string& fileName, const Xml::TiXmlElement* root,
                        const char* section, const char* item, Create create, bool readGroup2,
                        bool stepWithoutUpload, bool deferUpload = false) {
    ForEachItem(root, section, item, [&](const Xml::TiXmlElement* elem) {
        std::string id;
        if (!ReadXmlStringAttribute(elem, id, "id")) return;
        // Some classes read their picture as they are made.
        const char* named = elem->Attribute("path");
        if (named && *named && !NamedPathInGameFolder(fileName, id, named)) return;
        std::unique_ptr<T> resource(create(elem, id));
        if (!resource) return;
        std::string path = StringAttribute(elem, "path", "None");
        bool upload = true;
        ReadXmlBoolAttribute(elem, upload, "upload");
        std::string group = StringAttribute(elem, "group", "Common");
        std::string group2 = readGroup2 ? StringAttribute(elem, "group2", "") : std::string();
        table.Insert(id, std::move(resource), path, group, group2);
        if (upload && deferUpload) table.UploadLater(id);
        else if (upload) table.Upload(id);
        if (upload || stepWithoutUpload) LoadingProgressStep();
    });
}

// Fonts go to the render device at once; one whose metrics cannot be read is not to be used.
void ReadFonts(const Xml::TiXmlElement* root, std::list<FontFile*>& fontFiles) {
    ForEachItem(root, "Fonts", "font", [&fontFiles](const Xml::TiXmlElement* elem) {
        std::string name;
        if (!ReadXmlStringAttribute(elem, name, "name")) return;
        bool texturePrint = StringAttribute(elem, "texturePrint", "") == "true";
        float scale = 1.0f;
        ReadXmlFloatAttribute(elem, scale, "scale");
        auto file = std::make_unique<FontFile>();
        bool loaded = file->Load(name, texturePrint, scale);
        ReadXmlFloatAttribute(elem, file->track, "track");
        ReadXmlIntAttribute(elem, file->spaceSize, "spaceSize");
        if (loaded) {
            TheRenderDevice().AddFont(*file);
            fontFiles.push_back(file.release());
        }
        LoadingProgressStep();
    });
}

}  // namespace

ResourceManagerImpl::ResourceManagerImpl()
    : _textureTable(&UploadTexture, &ReleaseTexture),
      _texture2DTable(&UploadRectangleTexture, &ReleaseRectangleTexture, &DeferRectangleTexture),
      _frameAnimationTable(&UploadSequence, &ReleaseSequence),
      _animationTable(nullptr, nullptr),
      _bigTextureTable(&UploadBigTexture, &ReleaseBigTexture) {}

ResourceManagerImpl::~ResourceManagerImpl() = default;

template <class F>
void ResourceManagerImpl::ForEachPictureTable(F&& visit) {
    visit(_textureTable);
    visit(_texture2DTable);
    visit(_frameAnimationTable);
    visit(_bigTextureTable);
}

void ResourceManagerImpl::LoadResourceFile(const std::string& fileName) {
    Xml::TiXmlDocument doc;
    // A file that is missing or broken is told once by its name; its resources are then missing.
    if (!LoadDataXml(fileName, doc)) return;
    const Xml::TiXmlElement* root = doc.FirstChildElement("Resources");

    ReadFonts(root, _fontFiles);

    ReadPictureSection(
        _textureTable, fileName, root, "Textures", "texture",
        [](const Xml::TiXmlElement* elem, const std::string&) { return Texture::CreateFromXml(elem); }, false, false);
    ReadPictureSection(
        _texture2DTable, fileName, root, "Textures2D", "texture2D",
        [](const Xml::TiXmlElement* elem, const std::string& id) {
            RectangleTexture* texture = RectangleTexture::CreateFromXml(elem);
            if (texture) texture->name = id;
            return texture;
        },
        true, false, true);
    ReadPictureSection(
        _bigTextureTable, fileName, root, "BigTextures", "bigtexture",
        [](const Xml::TiXmlElement* elem, const std::string&) { return BigTexture::CreateFromXml(elem).release(); },
        false, true);
    Sound::soundSystem.AddResources(root);
    ReadAnimations(fileName, root);
    // Each frame is a file of its own; the first one outside the game folder refuses the sequence.
    ReadPictureSection(
        _frameAnimationTable, fileName, root, "FrameAnimations", "animation",
        [&fileName](const Xml::TiXmlElement* elem, const std::string& id) -> TextureSequence* {
            std::unique_ptr<TextureSequence> sequence = TextureSequence::CreateFromXml(elem);
            for (int i = 0; sequence && i < sequence->Count(); ++i)
                if (!NamedPathInGameFolder(fileName, id, sequence->FileName(i))) return nullptr;
            return sequence.release();
        },
        false, true);
}

// Sprite-sheet animations keep no path or group of their own: their sheets are rectangle textures or
// pictures they load themselves.
void ResourceManagerImpl::ReadAnimations(const std::string& fileName, const Xml::TiXmlElement* root) {
    ForEachItem(root, "Animations", "animation", [this, &fileName](const Xml::TiXmlElement* elem) {
        std::string id;
        if (!ReadXmlStringAttribute(elem, id, "id")) return;
        // A sheet named without "#" is a picture file the animation reads itself.
        const std::string sheet = StringAttribute(elem, "texture", "");
        if (!sheet.empty() && sheet[0] != '#' && !NamedPathInGameFolder(fileName, id, sheet)) return;
        std::unique_ptr<FrameAnimation> animation =
            FrameAnimation::CreateFromXml(elem, [this](const std::string& name) { return GetTexture(name); });
        if (!animation) return;
        _animationTable.Insert(id, std::move(animation));
        LoadingProgressStep();
    });
}

template <class T>
T* ResourceManagerImpl::FindResource(const Table<T>& table, const std::string& id) {
    if (T* resource = table.Find(id)) return resource;
    Log::ErrorOnce("resource", id, "Ошибка ResourceManager", "Ресурс " + id + " не найден!");
    return nullptr;
}

RectangleTexture* ResourceManagerImpl::GetTexture(const std::string& id) {
    AssertOnce(!id.empty() && id[0] == '#', "resource", id);
    if (id.empty()) {
        // Its own kind: the assertion above already spent the "resource" report for the empty name.
        Log::ErrorOnce("resource without a name", "", "Ошибка ResourceManager",
                       "A resource without a name was asked for");
        return nullptr;
    }
    return FindResource(_texture2DTable, id.substr(1));
}

FrameAnimation* ResourceManagerImpl::FindAnimation(const std::string& id) { return FindResource(_animationTable, id); }

TextureSequence* ResourceManagerImpl::FindFrameAnimation(const std::string& id) {
    return FindResource(_frameAnimationTable, id);
}

RectangleTexture* ResourceManagerImpl::GetTextureMarked(const std::string& id) {
    RectangleTexture* texture = GetTexture(id);
    if (texture) {
        texture->_filter = 1;
        texture->_addressMode = 1;
    }
    return texture;
}

void ResourceManagerImpl::UploadGroup(const std::string& name) {
    TimerPause pause(_timer);
    ForEachPictureTable([&name](auto& table) { table.UploadGroup(name); });
}

void ResourceManagerImpl::ReleaseGroup(const std::string& name) {
    TimerPause pause(_timer);
    ForEachPictureTable([&name](auto& table) { table.ReleaseGroup(name); });
}

void ResourceManagerImpl::UploadResource(const std::string& id) {
    TimerPause pause(_timer);
    ForEachPictureTable([&id](auto& table) { table.Upload(id); });
}

void ResourceManagerImpl::ReleaseResource(const std::string& id) {
    TimerPause pause(_timer);
    ForEachPictureTable([&id](auto& table) { table.Release(id); });
}

void ResourceManagerImpl::UploadPending(const Texture& texture) {
    TimerPause pause(_timer);
    if (const auto* rectangle = dynamic_cast<const RectangleTexture*>(&texture)) {
        _texture2DTable.UploadPending(*rectangle);
        return;
    }
    LoadPendingFontPage(texture);
}

void ResourceManagerImpl::WriteInfo() {
    Log::Write("", "Black");
    Log::Write("", "Black");
    Log::Write("Uploaded resources:", "Black");
    Log::Write("", "Black");
    auto listUploaded = [](const std::string& id, const auto& entry) {
        if (entry.uploaded) Log::Write(id, "Black");
    };
    _texture2DTable.ForEach(listUploaded);
    _textureTable.ForEach(listUploaded);
    Log::Write(std::string(69, '-'), "Black");
    Log::Write("", "Black");
}

void ResourceManagerImpl::Release() {
    // The device's fonts draw with the pages of these records.
    Render::FontSet::Instance().Clear();
    for (FontFile* file : _fontFiles) delete file;
    _fontFiles.clear();
    ForEachPictureTable([](auto& table) { table.Clear(); });
    _animationTable.Clear();
}

std::vector<std::string> ResourceManagerImpl::UploadedTextureGroups() const {
    std::set<std::string> groups;
    _texture2DTable.ForEach([&groups](const std::string&, const Table<RectangleTexture>::Entry& entry) {
        if (entry.uploaded) groups.insert(entry.group);
        if (entry.uploaded2) groups.insert(entry.group2);
    });
    return std::vector<std::string>(groups.begin(), groups.end());
}

}  // namespace Core
