#include "ui/UiHooks.h"

namespace Ui {

namespace {
CommonConstantReader g_constantReader = nullptr;
PausedQuery g_pausedQuery = nullptr;
}  // namespace

void SetCommonConstantReader(CommonConstantReader reader) { g_constantReader = reader; }

float CommonConstant(const std::string& name, float fallback) {
    return g_constantReader ? g_constantReader(name, fallback) : fallback;
}

void SetPausedQuery(PausedQuery query) { g_pausedQuery = query; }

bool GamePaused() { return g_pausedQuery && g_pausedQuery(); }

bool PausedQueryInstalled() { return g_pausedQuery != nullptr; }

bool CommonConstantReaderInstalled() { return g_constantReader != nullptr; }

}  // namespace Ui
