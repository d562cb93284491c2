#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/RectangleTexture.h"
#include "ui/TextureLookup.h"

namespace testing_support {

// A texture lookup that finds the test's own pictures by id and nothing else; the map must outlive it.
inline TextureLookupFunc LookupIn(std::map<std::string, std::unique_ptr<RectangleTexture>>& pictures) {
    return [&pictures](const std::string& id) -> RectangleTexture* {
        auto it = pictures.find(id);
        return it == pictures.end() ? nullptr : it->second.get();
    };
}

// A picture of that size, never uploaded: for code that reads only its sizes (hit areas, layouts).
inline std::unique_ptr<RectangleTexture> SizedPicture(int width, int height, int textureWidth, int textureHeight) {
    std::unique_ptr<RectangleTexture> picture(new RectangleTexture());
    picture->_imageWidth = width;
    picture->_imageHeight = height;
    picture->_textureWidth = textureWidth;
    picture->_textureHeight = textureHeight;
    return picture;
}

}  // namespace testing_support
