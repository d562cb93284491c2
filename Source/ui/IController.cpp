/*
 * Names a controller, falling back to "noname" when none is given.
 */
#include "ui/IController.h"

IController::IController() : _name("noname") {}

IController::IController(const std::string& name) : _name(name) {}

IController::~IController() = default;
