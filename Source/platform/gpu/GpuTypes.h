#pragma once

#include <cstdint>
#include <cstring>

// The values of the device model the game draws through. The numbers follow
// the Direct3D 8 ones the game's code was written with, so that a value can
// be read in a log the same way.
namespace platform {
namespace gpu {

enum class Format : std::uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,  // in memory B, G, R, A
    X8R8G8B8 = 22,  // as A8R8G8B8 with the alpha byte ignored (reads as opaque)
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    D16 = 80,
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    Format format = Format::Unknown;
};

enum class SwapEffect : std::uint32_t { Discard = 1, Flip = 2, Copy = 3, CopyVsync = 4 };
enum class PresentInterval : std::uint32_t { Default = 0, One = 1, Immediate = 0x80000000u };

struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    int backBufferCount = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    // Full screen only: One waits for the display, Immediate does not.
    PresentInterval fullScreenPresentationInterval = PresentInterval::Default;
};

struct DeviceCaps {
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
};

enum class Result { Ok, DeviceLost, DeviceNotReset, InvalidCall };

enum ClearFlags : std::uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

enum class TransformState { World, View, Projection, Texture0 };

// Y counts down from the top edge of the back buffer.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

enum class RenderState : std::uint32_t {
    ZEnable = 7,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,  // float bits (FloatState)
    FogEnd = 37,    // float bits
    Lighting = 137,
};

enum Blend : std::uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10,
};

enum Cull : std::uint32_t { CullNone = 1, CullCW = 2, CullCCW = 3 };

enum Compare : std::uint32_t {
    CmpNever = 1,
    CmpLess = 2,
    CmpEqual = 3,
    CmpLessEqual = 4,
    CmpGreater = 5,
    CmpNotEqual = 6,
    CmpGreaterEqual = 7,
    CmpAlways = 8,
};

enum FogMode : std::uint32_t { FogNone = 0, FogExp = 1, FogExp2 = 2, FogLinear = 3 };

inline std::uint32_t FloatState(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float StateFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

enum class TextureStageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    AddressU = 13,
    AddressV = 14,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    TextureTransformFlags = 24,
};

enum TextureOp : std::uint32_t {
    OpDisable = 1,
    OpSelectArg1 = 2,
    OpSelectArg2 = 3,
    OpModulate = 4,
    OpAdd = 7,
};

// For stage 0 "current" is the vertex colour.
enum TextureArg : std::uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };

enum TextureAddress : std::uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };

enum TextureFilter : std::uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };

// Count2: the texture transform applies to (u, v); its third row is the 2-D translation.
enum TextureTransform : std::uint32_t { TransformDisable = 0, TransformCount2 = 2 };

enum class PrimitiveType : std::uint32_t { TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

// Flexible vertex format bits: position always, then an optional colour and texture coordinates.
enum VertexFormat : std::uint32_t { FvfXyz = 0x002, FvfDiffuse = 0x040, FvfTex1 = 0x100 };

}  // namespace gpu
}  // namespace platform
