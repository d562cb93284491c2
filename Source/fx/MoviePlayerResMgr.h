#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fx/MoviePlayerAnimation.h"
#include "fx/ParticleEffect.h"

class MoviePlayerTextResource;
class RectangleTexture;
class TiXmlElement;

// The resources of the movie a cut-scene player has loaded, by the ids its objects name: textures, particle
// effects, animations and the texts of the text files it lists. Filled from the movie's "Resources" element
// and emptied (all but the texts) when the movie unloads. Every fault is reported and skipped; a lookup of an
// id the table does not have is reported and gives nothing (null, or an effect without emitters).
class MoviePlayerResMgr {
public:
    MoviePlayerResMgr() = default;
    ~MoviePlayerResMgr();
    MoviePlayerResMgr(const MoviePlayerResMgr&) = delete;
    MoviePlayerResMgr& operator=(const MoviePlayerResMgr&) = delete;

    void Load(const TiXmlElement* root);

    RectangleTexture* GetTexture(const std::string& textureId);
    // Whether every texel of that texture's picture (not its padding) is opaque.
    bool IsOpaque(const RectangleTexture* texture) const { return _opaqueTextures.count(texture) > 0; }
    MovieAnimationPtr GetAnimation(const std::string& animationId);
    std::shared_ptr<MoviePlayerTextResource> GetText(const std::string& textId);
    void GetEffect(const std::string& effectId, ParticleEffect& effect);

    // Frees the textures, effects and animations; the texts stay, and their files are not read again.
    void Release();

    size_t TextureCount() const { return _textures.size(); }
    size_t EffectCount() const { return _effects.size(); }
    size_t AnimationCount() const { return _animations.size(); }
    size_t TextCount() const { return _texts.size(); }
    bool HasText(const std::string& id) const { return _texts.count(id) > 0; }

private:
    void LoadTextFiles(const std::vector<std::string>& paths);

    std::map<std::string, std::shared_ptr<MoviePlayerTextResource>> _texts;
    std::set<std::string> _loadedTextFiles;
    std::map<std::string, int> _nextSuffix;  // the last number tried for a repeated text id
    std::map<std::string, std::unique_ptr<RectangleTexture>> _textures;
    std::set<const RectangleTexture*> _opaqueTextures;
    std::map<std::string, ParticleEffect> _effects;
    std::map<std::string, MovieAnimationPtr> _animations;
};

// A movie's "texture" resource: the picture at "path", smooth, clamped and uploaded. Null, after the report,
// when there is no path or no picture there. With opaque, whether every texel of the picture is opaque.
RectangleTexture* LoadMovieTexture(const TiXmlElement* root, bool* opaque = nullptr);

// An "Effect" resource: its "ParticleSystem" children as complete emitters.
ParticleEffect LoadMovieEffect(const TiXmlElement* element);
